#include "app/ContextManager.h"

#include "app/GameClassRecords.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "object/EventDispatcher.h"

RuntimeClass* ContextManager::getClass() const { return &contextManagerClassRecord; }

namespace {
constexpr int ESCAPE = 1;
}  // namespace

ContextManager::ContextManager()
    : pPointerLayer(std::make_unique<Context>()), pFaderLayer(std::make_unique<Context>()) {}

ContextManager::~ContextManager() = default;

Context* ContextManager::pushContext(Context* screen) {
    screen->bFinished = false;
    addChild(screen);
    return screen;
}

void ContextManager::tickContents(double time, double dt) {
    popFinishedScreens();
    if (!lastChild) {
        bQuit = true;
        return;
    }
    activateTop();
    Context* top = pCurrentTop;
    if (top->pCustomPointer) {
        top->pCustomPointer->tick(time, dt);
    }
    pPointerLayer->tickWrapper(time, dt);
    pFaderLayer->tickWrapper(time, dt);
    top->tickWrapper(time, dt);
    closeTopOnInput();
}

void ContextManager::popFinishedScreens() {
    while (Context* top = topScreen()) {
        if (!top->bFinished) {
            return;
        }
        removeChild(top);
        top->onDeactivate(true);
        if (ryx->pEventDispatcher) {
            ryx->pEventDispatcher->setFocus(nullptr);
        }
        pPreviousTop = nullptr;
        if (top->bDeleteWhenFinished) {
            top->destroy();
        }
    }
}

void ContextManager::activateTop() {
    pCurrentTop = topScreen();
    if (pCurrentTop == pPreviousTop) {
        return;
    }
    if (pPreviousTop) {
        pPreviousTop->onDeactivate(false);
    }
    if (ryx->pEventDispatcher) {
        ryx->pEventDispatcher->setFocus(nullptr);
    }
    pCurrentTop->onActivate(pCurrentTop->bFirstActivation);
    pCurrentTop->bFirstActivation = false;
    pPreviousTop = pCurrentTop;
}

void ContextManager::closeTopOnInput() {
    RyxInput* input = ryx->pRyxInput.get();
    if (!input) {
        return;
    }
    if (pCurrentTop->bEscapeFinishes && input->isKeyHit(ESCAPE)) {
        pCurrentTop->bFinished = true;
    }
    if (pCurrentTop->bFinishOnAnyInput && input->isAnyContactPressed()) {
        pCurrentTop->bFinished = true;
    }
}

void ContextManager::renderContents() {
    if (!lastChild || !pCurrentTop) {
        return;
    }
    pCurrentTop->renderWrapper();
    if (pCurrentTop->bShowPointer && ryx->bWindowFocus) {
        if (pCurrentTop->pCustomPointer) {
            pCurrentTop->pCustomPointer->render();
        } else {
            pPointerLayer->renderWrapper();
        }
    }
    pFaderLayer->renderWrapper();
}

RyxBase* ContextManager::pick(int& n) { return lastChild ? topScreen()->pick(n) : nullptr; }
