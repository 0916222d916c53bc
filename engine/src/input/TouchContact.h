#pragma once
#include "object/RyxBase.h"
#include "util/V3.h"

// One pointer contact: a press of the left mouse button or one finger. The window messages store
// window positions and the frame numbers from which they count; each frame's tick turns them into a
// screen position, a velocity and the states new, pressed, held and released.
class TouchContact : public RyxBase {
  public:
    static constexpr int STATE_NEW = 0;
    static constexpr int STATE_PRESSED = 1;
    static constexpr int STATE_HELD = 2;
    static constexpr int STATE_RELEASED = 3;
    static constexpr int SOURCE_MOUSE = 0;
    static constexpr int SOURCE_NONE = -1;
    // Window pixels a contact must move from where it went down to count as dragged.
    static constexpr float DRAG_DISTANCE = 20.0f;
    // Screen units per second below which a contact counts as still.
    static constexpr float MINIMUM_SPEED = 10.0f;
    // Frames without movement after which the velocity reads 0.
    static constexpr int VELOCITY_HOLD_FRAMES = 10;

    // Goes down at a window point from the frame on; all three window positions start there and
    // both event times at now.
    TouchContact(const V3& windowPoint, double now, int sourceId, int pressFrame);

    void tick(double time, double dt) override;
    void onStateChange() override;

    // One move message counted in the frame; the first of a frame's batch keeps the position and
    // time it replaces as the previous ones.
    void moveTo(float x, float y, double now, int frame);
    // The release message at a window point, counted in the frame.
    void releaseAt(float x, float y, double now, int frame);
    // Released from the frame on without a message of its own (its source started a new contact).
    void releaseFrom(int frame);

    int serial;
    V3 startWindowPosition;
    V3 windowPosition;
    V3 previousWindowPosition;
    V3 startPosition;
    V3 position;
    V3 delta;
    V3 velocity;
    double eventTime;
    double previousEventTime;
    RyxBase* pHandler = nullptr;
    int usage = 0;
    int sourceId;
    int pressFrame;
    int releaseFrame = -1;
    int moveFrame = -1;
    bool bPressed = false;
    bool bReleased = false;
    bool bDown = false;
    bool bTapped = false;
    bool bDragged = false;

  private:
    void updatePosition();
    void updateVelocity(int frame);
    void stepState(int frame);
    // A frame number that is set and not later than the frame.
    static bool hasCome(int frameNumber, int frame) { return frameNumber >= 0 && frameNumber <= frame; }
};
