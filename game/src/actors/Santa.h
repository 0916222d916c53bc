#pragma once
#include "actors/SantaBody.h"
#include "object/ObjectLink.h"
#include "util/V3.h"

#include <cstdint>
#include <string>

class Area;
class Camera;
class Cargo;
class GameController;
class HullSegment;
class Pocket;
class Xsect;

// The player's figure: one per level, first in the level controller's santaList. His tick reads the
// controls, walks, jumps, brakes and falls by his own integration, resolves the move against the
// level's hulls with the swept query, carries cargo in three pockets, collects sweets, dies in deadly
// zones or below the level and reappears at his respawn point.
class Santa : public SantaBody {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float BODY_RADIUS = 40.0f;
    static constexpr int STATE_ALIVE = 1;
    static constexpr int STATE_DYING = 2;
    static constexpr int STATE_AWAITING_RESPAWN = 3;
    static constexpr int STATE_RESPAWNING = 4;

    // Movement by the zone Santa is in.
    struct Movement {
        float acceleration;
        float topSpeed;
        float braking;
        float jumpSpeed;
        float gravity;
    };
    static constexpr Movement NORMAL_MOVEMENT{3000.0f, 384.0f, 2500.0f, 768.0f, -2048.0f};
    static constexpr Movement AREA1_MOVEMENT{375.0f, 384.0f, 312.5f, 768.0f, -2048.0f};
    static constexpr Movement WATER_MOVEMENT{375.0f, 192.0f, 2500.0f, 384.0f, -1024.0f};
    static constexpr Movement MUD_MOVEMENT{187.5f, 96.0f, 2500.0f, 192.0f, -512.0f};
    static constexpr double JUMP_WINDOW = 0.25;
    static constexpr float MAX_JUMP_SPEED = 1536.0f;
    static constexpr float WALL_ANGLE = 0.7853982f;
    static constexpr float IMPACT_SPEED = 500.0f;
    static constexpr float FOOTSTEP_SPEED = 100.0f;
    static constexpr float IMPACT_SOUND_SPEED = 1000.0f;
    static constexpr double WALK_AIR_TIME = 0.1;
    static constexpr double SWEET_STREAK_TIME = 0.5;
    static constexpr int LAUGH_STREAK = 5;
    static constexpr int USE_PRIORITY = 1;
    static constexpr float DEATH_PUSH_SPEED = 512.0f;
    static constexpr double DYING_TIME = 3.0;
    static constexpr double RESPAWN_CAMERA_TIME = 1.0;
    static constexpr double RESPAWN_BLINK_TIME = 1.06;
    static constexpr float RESPAWN_CAMERA_DEPTH = -0.65f;
    static constexpr float MUSIC_DIM_VOLUME = 0.01f;
    static constexpr double MUSIC_DIM_TIME = 0.25;
    static constexpr double MUSIC_RESTORE_TIME = 1.0;

    // Neither deletable nor duplicable in the editor; keeps its inverse transform.
    Santa();

    // The 18 steps of a frame: controls, integration, collision, posing, zone, timers, hazards.
    void tick(double time, double dt) override;
    // ZynObject's; the pockets; santaList as the level list; outside edit mode alive at once, where he
    // stands becoming the first respawn point.
    void netPostReplicate() override;
    // The entry actions of dying, the respawn camera and the respawn.
    void onStateChange() override;
    // Priority 1 while he carries something (in touch mode: a tap on a carried cargo).
    bool queryUsable(float x, float y, float z, int* priority, float* distance) override;

    void raiseStunTimer(double seconds);
    // Picks up the use candidate when it is a present that can be picked up; false otherwise.
    bool tryPickup();
    void pickupCargo(Cargo* cargo);
    // Releases everything carried; whether anything was released.
    bool dropAll();
    void dropCargo(Cargo* cargo);
    // Whether the object's position lies strictly within the radius of Santa or of his head.
    bool isNear(const Renderable* object, float radius);
    // Whether the object collides with Santa's body or his head.
    bool touches(Renderable* object);
    bool isVulnerable();
    void checkDangerArea();
    void checkFallOut();
    void collectSweets();
    Area* getCurrentArea() const;

    float bodyRadius = BODY_RADIUS;
    ObjectLink currentArea{this};
    V3 lastVelocity;
    V3 prevVelocity;
    int32_t jumpCount = 0;
    double airTime = 0.0;
    double laughTime = -1.0;
    int32_t sweetStreak = 0;
    bool bControllable = true;
    double stunTime = 0.0;
    V3 respawnPoint;

  private:
    // What one tick learns on its way.
    struct TickNotes {
        Movement movement = NORMAL_MOVEMENT;
        V3 walkDirection{1.0f, 0.0f, 0.0f};
        HullSegment* groundAtStart = nullptr;
        bool bForward = false;
        bool bJumped = false;
        float lastDn = 0.0f;
        int walls = 0;
        int grounds = 0;
        int hits = 0;
    };
    struct TouchButtons {
        bool bLeft = false;
        bool bRight = false;
        bool bJump = false;
    };

    static Movement movementFor(const Area* area);
    static TouchButtons readTouchButtons(GameController& GC);
    void rideGround(TickNotes& notes);
    void readControls(GameController& GC, TickNotes& notes, double dt);
    void jump(TickNotes& notes, double dt);
    void useOrDrop(GameController& GC);
    void brake(const TickNotes& notes, double dt);
    void resolveCollisions(TickNotes& notes);
    void respondToHit(Xsect& query, TickNotes& notes);
    void touchGround(const TickNotes& notes);
    void runTimers(double dt);
    void startDying();
    void moveCameraToRespawnPoint();
    void respawn();
    void playForced(const std::u16string& name);
    // A view appended to the game layer's waypoint camera.
    void addCameraView(Camera* view);
    // The controller's foreground effects list at high detail, else null (no effect is made).
    RyxBase* effectsList();
    void armRule();
    Pocket* choosePocket(Cargo* cargo);
};
