/*
 * Gives overlays their shared closing rules. Each tick gathers close input into bClosePending, and
 * a network tick turns that, or bFinished, into bCloseRequested, which the level's root acts on.
 * Derived overlays choose the keys and whether a touch closes them.
 */
#include "level/Overlay.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "net/NetRole.h"

namespace {
BasicLink* createOverlay() {
    return new Overlay;
}
} // namespace

RuntimeClass Overlay::classRecord(0x7ecaa5e7u, &ContextMenu::classRecord, createOverlay);

Overlay::~Overlay() {
    if (ryx && ryx->pRyxInput) {
        ryx->pRyxInput->setContactHandler(this);
    }
}

void Overlay::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    // A key hit lasts one frame and may fall between network ticks, so it is kept until the next
    // one.
    if (isCloseAsked()) {
        bClosePending = true;
    }
    if (!isNetworkTick()) {
        return;
    }
    // Early requests are dropped, not delayed: with 0.1, a key hit at 0.05 is forgotten by a
    // network tick at 0.08.
    if (timeInState <= minOpenTime) {
        bClosePending = false;
        bFinished = false;
    } else if (bFinished || bClosePending) {
        bCloseRequested = true;
    }
}

bool Overlay::isCloseAsked() const {
    const RyxInput& input = *ryx->pRyxInput;
    // A close key of 0 means none is set.
    return input.isKeyHit(ESCAPE_CODE) || (closeKey1 != 0 && input.isKeyHit(closeKey1)) ||
           (closeKey2 != 0 && input.isKeyHit(closeKey2)) || (bCloseOnTouch && input.isAnyContactPressed()) ||
           (timeInState > minOpenTime && isFireHit());
}

bool Overlay::isFireHit() {
    const KeyBinding& fire = global->configuration.keyBindings[GameConfiguration::FIRE];
    const RyxInput& input = *ryx->pRyxInput;
    return input.isKeyHit(fire.primary) || input.isKeyHit(fire.alternative);
}

bool Overlay::isNetworkTick() {
    const NetRole* role = currentNetRole();
    return role && role->bNetworkTick;
}

void Overlay::renderLevelBehind() {
    if (GameController* controller = findGameController()) {
        controller->renderWrapper();
    }
}
