#pragma once
#include "object/RyxBase.h"
#include "render/Camera.h"
#include "util/V3.h"

#include <cstdint>
#include <memory>

// A screen or layer: an engine object with its own clock and camera, ticked and rendered by the screen
// stack through its wrappers. While it ticks or renders, the engine's pCurrentContext points to it.
class Context : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    Context();
    ~Context() override;

    // The context's own clock step, then its camera and contents; the arguments are not used.
    void tick(double time, double dt) override;
    // Clear colour, camera and contents, with the view transform kept for whatever draws next.
    void render() override;
    virtual void tickWrapper(double time, double dt) { tick(time, dt); }
    virtual void renderWrapper() { render(); }
    // The context came on top of the screen stack; bFirst the first time.
    virtual void onActivate(bool /*bFirst*/) {}
    // Another context covered it (false), or it was popped (true).
    virtual void onDeactivate(bool /*bFinal*/) {}
    virtual void tickContents(double time, double dt);
    virtual void renderContents();

    // The input system's pointer projected into this context's world at depth 0, with the previous
    // position and the move since.
    void updateMousePosition();
    // A point given in other's world at depth z, in this context's world at the same depth, through
    // the screen.
    void convertFromContext(V3& out, const Context& other, float x, float y, float z) const;
    // A screen point (fov units over the viewport, y upward) in this context's world at depth z.
    V3 screenToWorld(float x, float y, float z) const;
    // The screen point showing a world point at depth z.
    V3 worldToScreen(float x, float y, float z) const;

    bool bFinished = false;
    bool bDeleteWhenFinished = false;
    bool bEscapeFinishes = true;
    bool bFinishOnAnyInput = false;
    bool bConfirmEscape = false;
    bool bShowPointer = true;
    bool bHideFrameRate = false;
    double duration = 0;
    uint32_t clearColour = 0;
    RyxBase* pPreHook = nullptr;
    RyxBase* pPostHook = nullptr;
    RyxBase* pCustomPointer = nullptr;
    double time = 0;
    double frameTime = 0;
    double timeScale = 1.0;
    V3 mousePosition;
    V3 previousMousePosition;
    V3 mouseDelta;
    std::unique_ptr<Camera> pCamera;
    bool bFirstActivation = true;

  private:
    void advanceClock();
};
