/*
 * Rewards the first entry into a hidden area and ignores later ones through bFound. The entry
 * handler plays the sound, shows the message, updates the run's statistics and then tells the
 * trigger watch, if there is one, the new total.
 */
#include "actors/SecretArea.h"

#include "actors/TriggerWatch.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "language/StringIds.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "render/Skin.h"

#include <algorithm>

namespace {
BasicLink* createSecretArea() {
    return new SecretArea;
}
} // namespace

RuntimeClass SecretArea::classRecord(0x4f47049au, &Trigger::classRecord, createSecretArea);

SecretArea::SecretArea() {
    editorSkin = FIND_RESOURCE(Skin, u"editor_icons:3");
}

void SecretArea::netPostReplicate() {
    ZynObject::netPostReplicate();
    pLevelList = requireGameController(u"SecretArea::netPostReplicate")->secretList;
}

void SecretArea::onTriggerEnter() {
    if (bFound) {
        return;
    }
    FIND_RESOURCE(Sound, u"secretArea")->play();
    GameController* GC = requireGameController(u"SecretArea::onTriggerEnter");
    // Only the message depends on the HUD; the secret and its points count without one.
    if (GC->contextHUD) {
        GC->local_setMessage(GameController::MESSAGE_LINE_1, StringId::SECRETAREA, MESSAGE_TIME, u"");
    }
    GC->runStats.secretsFound += 1;
    // The total can't stay negative: -7000 plus 5000 is stored as 0.
    GC->runStats.points = std::max(0, GC->runStats.points + POINTS);
    bFound = true;
    if (TriggerWatch* watch = triggerWatch()) {
        watch->onSecret(*this, GC->runStats.points);
    }
}
