#pragma once
#include "audio/SoundChannel.h"
#include "core/Context.h"
#include "object/InterpolatedVector.h"
#include "util/UColor.h"

#include <cstdint>
#include <string>

class Propeller;
class RadialFader;
class Renderable;
class SantaFigure;
class SpriteText;

// The sleigh rig the cut-scenes share: Santa seated in the flying sleigh with its propeller, clouds
// drifting behind and in front, a looping propeller sound, all timed by the screen's own clock. The scene
// opens with the radial fade and ends on Escape, FIRE or a pointer press.
class ContextCutScene : public Context {
  public:
    static constexpr float SLEIGH_Y = -50.0f;
    static constexpr float OFF_SCREEN_MARGIN = 300.0f;
    static constexpr float BOB_HEIGHT = 5.0f;
    static constexpr float BOB_RATE = 4.0f;
    static constexpr int32_t EASE_LINEAR = 1;
    static constexpr int32_t EASE_ACCELERATING = 2;
    static constexpr int32_t EASE_SMOOTH = 6;
    static constexpr int32_t PATH_EASING = EASE_SMOOTH;
    static constexpr float PATH_SPEED = 0.1f;
    static constexpr double CLOUD_INTERVAL = 0.7;
    static constexpr double FLY_IN_SECONDS = 10.0;
    static constexpr float PROPELLER_ROTATION = -1.5707963f;
    static constexpr float PROPELLER_X = -87.0f;
    static constexpr float PROPELLER_Y = 56.0f;
    static constexpr float SEAT_X = 25.0f;
    static constexpr float SEAT_Y = -30.0f;
    static constexpr float CLOUD_FRONT_FROM = 0.5f;
    static constexpr UColor PLAIN_CLOUD_COLOUR = 0xFFFFFFFFu;

    ~ContextCutScene() override;

    // The stack's iris starts closed and stays closed until the stack opens it for the new top.
    void onActivate(bool bFirst) override;
    void onDeactivate(bool bFinal) override;

    // The view's size in the scene's units.
    static float viewWidth();
    static float viewHeight();
    // The sleigh's way from the left, off screen, to the middle and on to the right.
    static V3 leftOffScreen();
    static V3 rightOffScreen();

    Renderable* background = nullptr;
    RyxBase* backClouds = nullptr;
    SantaFigure* santa = nullptr;
    Renderable* sleigh = nullptr;
    Renderable* sleighFront = nullptr;
    Propeller* propeller = nullptr;
    RyxBase* frontClouds = nullptr;
    InterpolatedVector sleighPath{PATH_EASING, PATH_SPEED};
    double cloudTimer = 0.0;
    double cloudInterval = CLOUD_INTERVAL;
    SoundChannel propellerSound;
    // Every cloud made so far, gone or not.
    int cloudsCreated = 0;

  protected:
    ContextCutScene();

    // The background of the skin, the back clouds and the sleigh.
    void addBackAndSleigh(const std::u16string& backgroundSkin);
    // Santa, the sleigh's front and the propeller on the sleigh, and the front clouds.
    void addRiders();
    // A caption line of the large font with its baseline centred at y.
    SpriteText* addCaption(float y);

    // Whether the event at `at` falls in this frame: the first frame whose clock reaches it.
    bool isDue(double at) const;
    // A new cloud of u, behind the sleigh for u below one half, else in front.
    void addCloud(float u, UColor colour);
    // The propeller sound fades in from the left over the sleigh's flight.
    void startPropellerSound();
    // The sleigh path and Santa's posing.
    void advanceRig(double t, double dt);
    // The sleigh on its path with its bob, turned by the rotation; the riders follow it.
    void placeSleigh(double t, float rotation);
    // The screen stack's iris; none without the game's screen stack.
    static RadialFader* fader();
    // The anchor offset of the sleigh's skin, origin of everything attached to it.
    V3 sleighAnchor() const;

  private:
    void stopPropellerSound();
};
