#pragma once
#include "world/ZynObject.h"

#include <cstdint>

class GameController;
class Texture;

// An owl on a branch that follows Santa with its eyes and hoots now and then. Touched by a vulnerable
// Santa or a loose present, it attacks for a second: flaps, screeches, sheds feathers (at high detail)
// and kills Santa or ruins the present. Off the view it only hoots.
class Owl : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    enum OwlState { STATE_SITTING = 1, STATE_ATTACKING = 2 };
    static constexpr int SITTING_FRAME = 0;
    static constexpr int PUPILS_FRAME = 1;
    static constexpr int ATTACK_FRAME = 2;
    static constexpr float COLLISION_SENSITIVITY = 0.6f;
    static constexpr double ATTACK_TIME = 1.0;
    static constexpr int FEATHER_COUNT = 5;
    static constexpr float MIN_FEATHER_SPEED = 50.0f;
    static constexpr float FEATHER_SPEED_SPREAD = 150.0f;
    // How far the pupils move from the eyes' centre, which is this far below the owl's origin.
    static constexpr float PUPIL_REACH = 3.0f;
    static constexpr float PUPIL_DROP = 3.0f;
    static constexpr double MIN_HOOT_INTERVAL = 5.0;
    static constexpr double HOOT_INTERVAL_SPREAD = 5.0;
    static constexpr uint32_t HOOT_SOUNDS = 2;

    // Sitting skin and pupils from "owl".
    Owl();

    // ZynObject's; while sitting: in view the eyes, Santa and the presents; anywhere the hoots.
    void tick(double time, double dt) override;
    // ZynObject's; outside edit mode sitting at once.
    void netPostReplicate() override;
    // ZynObject's; the pupils take the owl's world matrix as their parent.
    void update() override;
    // ZynObject's, then the pupils.
    void renderObject() override;
    // Sitting, or the attack: flap, sound, feathers, back to sitting after a second.
    void onStateChange() override;

    Texture* image;
    Renderable pupils;
    double nextHootTime = 0.0;

  private:
    void followWithEyes(const Renderable& hero);
    void attackHero(GameController& GC);
    void attackPresents(GameController& GC);
    void hoot(double time);
    void shedFeathers(GameController& GC);
};

// Puts a sitting creature (owl or reindeer) in state 1 after loading, unless in edit mode or already
// on its way there.
void sitDownAfterLoading(ZynObject& creature);
