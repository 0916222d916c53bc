/*
 * Builds a fixed view and a follow view, stuns Santa for the whole excursion and queues both views
 * on the waypoint camera in playing order.
 */
#include "actors/LookAway.h"

#include "actors/Santa.h"
#include "actors/Trigger.h"
#include "actors/TriggerWatch.h"
#include "level/ContextBlender.h"
#include "level/FixedCamera.h"
#include "level/FollowCamera.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "level/WaypointCamera.h"

#include <memory>

void lookAway(Trigger& trigger, Santa& santa, V3 point, double transition, double view,
              const char16_t* function) {
    auto fixed = std::make_unique<FixedCamera>(point.x, point.y, point.z);
    fixed->duration = transition;
    auto follow = std::make_unique<FollowCamera>();
    follow->duration = transition;
    follow->delay = view + transition;
    // With transition 1 and view 3, the follow view waits 4 seconds and the stun lasts 5, until
    // the glide back ends.
    santa.raiseStunTimer(follow->delay + transition);
    GameController* GC = requireGameController(function);
    if (TriggerWatch* watch = triggerWatch()) {
        watch->onCamera(trigger, *fixed);
        watch->onCamera(trigger, *follow);
    }
    // Ownership is released only when a camera can take the views; otherwise both are freed on
    // return.
    if (GC->contextGame && GC->contextGame->waypointCamera()) {
        GC->contextGame->waypointCamera()->addChild(fixed.release());
        GC->contextGame->waypointCamera()->addChild(follow.release());
    }
}
