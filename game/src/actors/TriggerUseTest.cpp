/*
 * Answers whether a trigger can be used now, by one of two routes chosen from the input mode, and
 * holds the small helpers about Santa and touch input that triggers share. The key route relies on
 * bHeroInside, so its answer is as fresh as the trigger's last zone test. In both routes priority
 * and distance are written only when the answer is true; callers must not read them otherwise.
 */
#include "actors/TriggerUseTest.h"

#include "actors/Santa.h"
#include "actors/Trigger.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "language/StringIds.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "text/FloatingText.h"
#include "text/TextTable.h"

bool TriggerUseTest::query(bool bCondition, V3 point, int* priority, float* distance) const {
    if (!bCondition) {
        return false;
    }
    return isTouchInputMode() ? queryByTouch(point, priority, distance) : queryByKeys(priority, distance);
}

bool TriggerUseTest::queryByTouch(V3 point, int* priority, float* distance) const {
    const float d = point.distance(trigger.boundsCentre);
    const float tapReach = reach.tap * trigger.triggerRadius;
    // The tap is tested before Santa's distance, so a tap elsewhere in the level does not raise
    // the message. A tap exactly at the reach is refused.
    if (!(d < tapReach)) {
        return false;
    }
    const Renderable* hero = requireGameController(u"TriggerUseTest::query")->findHero();
    const V3 offset = hero->position - trigger.position;
    const float heroReach = reach.hero * trigger.triggerRadius;
    // Squares are compared, which spares the root. With a hero reach of 5 and a radius of 50 the
    // limit is 250, or 62500 squared.
    if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z < heroReach * heroReach) {
        *priority = PRIORITY;
        *distance = d;
        return true;
    }
    // Reached only when the tap hit the trigger but Santa stands too far off.
    showTooFarAway();
    return false;
}

bool TriggerUseTest::queryByKeys(int* priority, float* distance) const {
    if (!trigger.bHeroInside) {
        return false;
    }
    const Renderable* hero = requireGameController(u"TriggerUseTest::query")->findHero();
    *priority = PRIORITY;
    *distance = hero->position.distance(trigger.boundsCentre);
    return true;
}

void TriggerUseTest::showTooFarAway() const {
    GameController* GC = requireGameController(u"TriggerUseTest::query");
    // The message is only feedback, so it is dropped when the fonts, the texts or the effects list
    // are not there.
    if (!global || !ryx->pLanguage || !GC->fgEffectsList) {
        return;
    }
    const V3 c = trigger.boundsCentre;
    GC->fgEffectsList->addChild(new FloatingText(global->fontSmallOutline, c.x, c.y, c.z,
                                                 ryx->pLanguage->getText(StringId::IOS_TOOFARAWAY),
                                                 TOO_FAR_COLOUR, 0.0f, TOO_FAR_RISE, 0.0f, TOO_FAR_DURATION));
}

bool isTouchInputMode() {
    return ryx->pRyxInput && ryx->pRyxInput->inputMode == RyxInput::INPUT_MODE_TOUCH;
}

Santa* findSanta(const char16_t* function) {
    return dynamic_cast<Santa*>(requireGameController(function)->findHero());
}

// Takes null, so the result of findSanta can be passed straight in.
bool isSantaReady(const Santa* santa) {
    return santa && santa->state == Santa::STATE_ALIVE && santa->stunTime == 0.0;
}
