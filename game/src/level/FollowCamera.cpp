/*
 * Keeps the view on the hero by moving it only as far as the dead zone demands and then clamping
 * it to the playing area. The blend of the base class advances alongside, so the target may move
 * during the glide.
 */
#include "level/FollowCamera.h"

#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "render/Renderable.h"
#include "render/RyxGraphics.h"

#include <algorithm>

namespace {

constexpr float FOV_WIDTH = RyxGraphics::FOV_WIDTH;
constexpr float FOV_HEIGHT = RyxGraphics::FOV_HEIGHT;
constexpr float DEFAULT_DEPTH = RyxGraphics::FOV_WIDTH / -2;
constexpr double DEAD_ZONE_SHARE = 0.1;

const V3& heroPosition(const char16_t* function) {
    return requireGameController(function)->findHero()->position;
}

} // namespace

FollowCamera::FollowCamera() {
    const V3& hero = heroPosition(u"FollowCamera::FollowCamera");
    aimAt(hero.x, hero.y, DEFAULT_DEPTH);
}

void FollowCamera::tick(double time, double dt) {
    FixedCamera::tick(time, dt);
    GameController* controller = requireGameController(u"FollowCamera::tick");
    const V3& hero = controller->findHero()->position;
    const auto deadX = static_cast<float>(DEAD_ZONE_SHARE * FOV_WIDTH);
    const auto deadY = static_cast<float>(DEAD_ZONE_SHARE * FOV_HEIGHT);
    // With a view 800 wide the dead zone is 80 to each side: an eye at 400 and a hero at 500 give
    // 420.
    float x = std::clamp(eye.x, hero.x - deadX, hero.x + deadX);
    float y = std::clamp(eye.y, hero.y - deadY, hero.y + deadY);
    const GameController::PlayingArea& area = controller->playingArea;
    // Clamped last, so the area's edge wins over the dead zone.
    x = std::min(std::max(x, area.left + 0.5f * FOV_WIDTH), area.right - 0.5f * FOV_WIDTH);
    y = std::min(std::max(y, area.bottom + 0.5f * FOV_HEIGHT), area.top - 0.5f * FOV_HEIGHT);
    aimAt(x, y, DEFAULT_DEPTH);
}
