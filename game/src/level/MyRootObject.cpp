/*
 * Runs the top of a level's object tree and decides whether the level or an overlay gets each tick
 * and render. An overlay arrives through showOverlay, whose call ends in local_showOverlay, and
 * stays in contextOverlay until it sets bCloseRequested or local_closeOverlay is called. Both ways
 * of closing, and replacing one overlay by another, go through closeShownOverlay. On the server
 * the tick also watches for a pause request, which is ignored while an overlay is up.
 */
#include "level/MyRootObject.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "input/TouchContact.h"
#include "level/ContextHud.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "level/Overlay.h"
#include "level/RpcShowOverlay.h"
#include "menus/RadialFader.h"
#include "net/NetRole.h"
#include "net/SpawnGuard.h"
#include "object/ChildIterator.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"
#include "render/Renderable.h"

namespace {

BasicLink* createMyRootObject() {
    return new MyRootObject;
}

constexpr const char16_t* START_FUNCTION = u"MyRootObject::start";
constexpr const char16_t* ROOT_TICK_FUNCTION = u"MyRootObject::tick";
// The pause menu is opened by class id, so its type is not needed here.
constexpr uint32_t PAUSE_CLASS_ID = 0x058a88f5u;

// The context stack's fader opens the view.
void openFader() {
    if (global && global->contextManager && global->contextManager->pRadialFader) {
        global->contextManager->pRadialFader->target = 0.0f;
    }
}

} // namespace

RuntimeClass MyRootObject::classRecord(0xa0bbd901u, &RootObject::classRecord, createMyRootObject);

MyRootObject::~MyRootObject() {
    contextOverlay = nullptr;
}

void MyRootObject::addPropertiesTo(PropertyContainer* list) {
    RootObject::addPropertiesTo(list);
    // The property writes through a RyxBase pointer, so the cast relies on the RyxBase part lying
    // at the start of the object. The same holds for contextOverlay below.
    list->addChild(new PropertyPointer(u"gameController", 0, reinterpret_cast<RyxBase**>(&gameController),
                                       &GameController::classRecord));
    list->addChild(new PropertyPointer(u"playerInfoList", 0, &playerInfoList, &RyxBase::classRecord));
    list->addChild(new PropertyPointer(u"contextOverlay", 0, reinterpret_cast<RyxBase**>(&contextOverlay),
                                       &Overlay::classRecord));
}

// Both objects are registered before they are attached. The controller joins the tree last, after
// construct() and its two post-replicate calls, so it is not attached half built.
void MyRootObject::start() {
    playerInfoList = new RyxBase;
    registerNewObject(playerInfoList, START_FUNCTION);
    rpcAddChild(playerInfoList);
    gameController = new GameController;
    registerNewObject(gameController, START_FUNCTION);
    gameController->construct();
    gameController->rpcNetPostReplicate();
    gameController->rpcNetPostReplicateGlobal();
    rpcAddChild(gameController);
}

void MyRootObject::tick(double time, double dt) {
    if (contextOverlay) {
        tickOverlay(time, dt);
    } else {
        RyxBase::tick(time, dt);
    }
    NetRole* role = currentNetRole();
    if (!role || !role->isServer()) {
        return;
    }
    SpawnGuard spawns;
    // The overlay test also keeps the Escape that closes an overlay from opening the pause menu in
    // the same tick, since that overlay is still shown then.
    if (isPauseWanted() && !contextOverlay) {
        openPauseMenu();
    }
}

// The overlay is drawn instead of the tree, so one that wants the level visible behind it has to
// draw the level itself.
void MyRootObject::render() {
    if (contextOverlay) {
        contextOverlay->renderWrapper();
    } else {
        RyxBase::render();
    }
}

void MyRootObject::tickOverlay(double time, double dt) {
    if (playerInfoList) {
        playerInfoList->tick(time, dt);
    }
    // An overlay sets bCloseRequested during its own tick and is closed here on a later one, so it
    // is not destroyed while its tick is still running.
    if (contextOverlay->bCloseRequested) {
        closeShownOverlay();
    } else {
        contextOverlay->tickWrapper(time, dt);
    }
}

// Needs a shown overlay. The pointer is cleared before onDeactivate and destroy, so code they
// reach no longer finds the closing overlay through this root.
void MyRootObject::closeShownOverlay() {
    openFader();
    Overlay* overlay = contextOverlay;
    contextOverlay = nullptr;
    overlay->onDeactivate(true);
    overlay->destroy();
}

bool MyRootObject::isPauseWanted() const {
    const RyxInput& input = *ryx->pRyxInput;
    if (input.isKeyHit(KEY_ESCAPE) || input.isKeyHit(KEY_PAUSE)) {
        return true;
    }
    if (!gameController || !gameController->contextHUD) {
        return false;
    }
    const ContextHud& hud = *gameController->contextHUD;
    const Renderable* icon = hud.pauseIcon;
    // A hidden icon takes no taps; the keys tested above work regardless.
    if (icon->bHidden) {
        return false;
    }
    for (ChildIterator it(const_cast<RyxBase*>(&input.contacts), 0); !it.bDone; it.next()) {
        const auto* contact = static_cast<const TouchContact*>(it.current);
        // Contact and icon must be in the same space, so the contact is converted to the HUD's
        // layer first. A press exactly 35 units away no longer counts.
        const V3 point = GameController::screenToLayer(hud, contact->position);
        if (contact->bPressed && icon->position.distance(point) < PAUSE_ICON_RADIUS) {
            return true;
        }
    }
    return false;
}

void MyRootObject::openPauseMenu() {
    openOverlay(PAUSE_CLASS_ID, ROOT_TICK_FUNCTION, nullptr, false);
}

void MyRootObject::showOverlay(Overlay* overlay) {
    RpcShowOverlay(this, overlay).invoke();
}

void MyRootObject::local_showOverlay(RyxBase* overlay) {
    if (!overlay || !overlay->getClass()->isKindOf(&Overlay::classRecord)) {
        RYX_LOG(u"Ignored an overlay that is not one.");
        return;
    }
    // Showing the overlay that is already up must stop here, or the close below would destroy the
    // very object about to be shown.
    if (contextOverlay == overlay) {
        return;
    }
    if (contextOverlay) {
        closeShownOverlay();
    }
    openFader();
    contextOverlay = static_cast<Overlay*>(overlay);
    contextOverlay->onActivate(true);
}

void MyRootObject::local_closeOverlay() {
    if (!contextOverlay) {
        RYX_LOG(u"No overlay to close.");
        return;
    }
    closeShownOverlay();
}

void MyRootObject::local_addSystemMessage(const std::u16string& text, bool) {
    RYX_LOG(u"Ignored a system message: %s", text);
}
