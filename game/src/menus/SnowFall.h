#pragma once
#include "object/RyxBase.h"
#include "render/Renderable.h"

#include <memory>

class Camera;
class Texture;

// One snowflake: where it would be without its sway, and where it is in its sway.
class SnowFlake : public Renderable {
  public:
    float phase = 0;
    float baseX = 0;
    float baseY = 0;
    float baseZ = 0;
};

// Flakes falling and swaying in a box around a camera's eye, wrapped back into the box whenever they
// leave it, so the snow never ends however the camera moves. The flakes are not children.
class SnowFall : public RyxBase {
  public:
    static constexpr int FLAKES_PER_DENSITY = 128;

    SnowFall(Camera* camera, float areaFactor, float density);
    void tick(double time, double dt) override;
    void render() override;

    // Not owned.
    Camera* camera;
    std::unique_ptr<SnowFlake[]> flakes;
    int32_t count;
    float areaFactor;
    Texture* flakeSkin;

  private:
    void placeFlake(SnowFlake& flake) const;
    void moveFlake(SnowFlake& flake, double dt) const;
    void animateFlake(SnowFlake& flake) const;
};
