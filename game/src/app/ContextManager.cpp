/*
 * Runs the screen stack: each tick drops finished screens, activates a new top, ticks it with the
 * overlay layers, then handles closing input and the answer to the quit question. Pushing or
 * finishing a screen only changes the stack or a flag; activation and removal wait for the next
 * tick. pPreviousTop is compared with the top to detect a change, and pCurrentTop is the screen
 * that was ticked and is drawn.
 */
#include "app/ContextManager.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "input/RyxInput.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "menus/ContextMessageBox.h"
#include "menus/MousePointer.h"
#include "menus/RadialFader.h"
#include "object/EventDispatcher.h"
#include "render/RyxGraphics.h"
#include "text/FontQuad.h"
#include "text/TextFlags.h"

RuntimeClass ContextManager::classRecord(u"ContextManager", &Context::classRecord, nullptr);

namespace {

constexpr int ESCAPE = 1;
constexpr uint32_t FRAME_RATE_COLOUR = 0xFFFFFFFFu;
// Right-aligned, drawn glyph by glyph.
constexpr int FRAME_RATE_TEXT_FLAGS = 0x108;
constexpr float FRAME_RATE_MARGIN = 2.0f;

// The event dispatcher must not keep its focus on something in a screen that has left the top.
void resetFocus() {
    if (ryx->pEventDispatcher) {
        ryx->pEventDispatcher->setFocus(nullptr);
    }
}

} // namespace

ContextManager::ContextManager()
    : pPointerLayer(std::make_unique<Context>()), pFaderLayer(std::make_unique<Context>()) {
    pMousePointer = new MousePointer;
    pPointerLayer->addChild(pMousePointer);
    pRadialFader = new RadialFader;
    pFaderLayer->addChild(pRadialFader);
}

ContextManager::~ContextManager() {
    quitAsker.link(nullptr);
    pPointerLayer.reset();
    pFaderLayer.reset();
}

// Clears bFinished so that a screen used before can be pushed again; otherwise the next tick would
// remove it at once.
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
    tickTop(time, dt);
    // The any-input rule is checked in there too, so bFinishOnAnyInput has an effect only on a
    // screen that also has bEscapeFinishes set.
    if (pCurrentTop->bEscapeFinishes) {
        closeTopOnInput();
    }
    applyQuitAnswer();
}

void ContextManager::popFinishedScreens() {
    // Goes on until an unfinished screen is on top. If the message box and the screen that asked
    // are both finished, they leave in the same tick and the asker is not activated in between.
    while (Context* top = topScreen()) {
        if (!top->bFinished) {
            return;
        }
        removeChild(top);
        top->onDeactivate(true);
        resetFocus();
        // Makes activateTop treat the uncovered screen as new, and keeps it from calling
        // onDeactivate on the screen just removed.
        pPreviousTop = nullptr;
        // The screen may be destroyed below, so the pointer must not stay behind for the renderer.
        if (pCurrentTop == top) {
            pCurrentTop = nullptr;
        }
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
    // This screen is covered, not removed, hence false; popFinishedScreens passes true.
    if (pPreviousTop) {
        pPreviousTop->onDeactivate(false);
    }
    resetFocus();
    pCurrentTop->onActivate(pCurrentTop->bFirstActivation);
    pCurrentTop->bFirstActivation = false;
    // Set after onActivate, so a target that the screen chose there is overridden, while a fader
    // value it set remains.
    pRadialFader->target = 0;
    pPreviousTop = pCurrentTop;
}

void ContextManager::tickTop(double time, double dt) {
    if (pCurrentTop->pCustomPointer) {
        pCurrentTop->pCustomPointer->tick(time, dt);
    }
    pPointerLayer->tickWrapper(time, dt);
    pFaderLayer->tickWrapper(time, dt);
    pCurrentTop->tickWrapper(time, dt);
}

// Works on the screen that was just ticked, even if that screen pushed another one during its
// tick.
void ContextManager::closeTopOnInput() {
    const RyxInput& input = *ryx->pRyxInput;
    if (input.isKeyHit(ESCAPE)) {
        if (pCurrentTop->bConfirmEscape) {
            askQuitQuestion();
        } else {
            pCurrentTop->bFinished = true;
        }
    }
    if (pCurrentTop->bFinishOnAnyInput && (isFireHit() || input.isAnyContactPressed())) {
        pCurrentTop->bFinished = true;
    }
}

bool ContextManager::isFireHit() const {
    const KeyBinding& fire = global->configuration.keyBindings[GameConfiguration::FIRE];
    const RyxInput& input = *ryx->pRyxInput;
    return input.isKeyHit(fire.primary) || input.isKeyHit(fire.alternative);
}

void ContextManager::askQuitQuestion() {
    const TextTable& texts = *ryx->pLanguage;
    auto* box = new ContextMessageBox;
    box->question = texts.getText(StringId::CONFIRM);
    box->firstCaption = texts.getText(StringId::YES);
    box->secondCaption = texts.getText(StringId::NO);
    // The box gets the address of quitAnswer, and applyQuitAnswer polls that field every tick.
    box->result = &quitAnswer;
    box->layout();
    // Remembers who asked, because by the time the answer comes the box is the current top.
    quitAsker.link(pCurrentTop);
    pushContext(box);
}

void ContextManager::applyQuitAnswer() {
    // The first caption, YES, stands for answer 0. Any other value leaves the asker open.
    if (quitAnswer != ANSWER_QUIT) {
        return;
    }
    if (auto* asker = static_cast<Context*>(quitAsker.target)) {
        asker->bFinished = true;
    }
    quitAsker.link(nullptr);
    // Without the reset the old answer would count again for the next screen that asks.
    quitAnswer = NO_ANSWER;
}

void ContextManager::renderContents() {
    // pCurrentTop is null before the first tick and after the last screen has gone.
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
    // Drawn after the screen and the pointer so that a fade covers both.
    pFaderLayer->renderWrapper();
    if (!pCurrentTop->bHideFrameRate && global->configuration.bShowFps) {
        drawFrameRate();
    }
}

void ContextManager::drawFrameRate() {
    const double now = ryx->pTimeKeeper->getTime();
    // The figure is sampled at most eight times a second to stay readable; it is still drawn each
    // frame.
    if (now > nextFpsUpdate) {
        nextFpsUpdate = now + FPS_REFRESH_PERIOD;
        fps = static_cast<float>(ryx->fps);
    }
    global->fontSmall->drawText(static_cast<float>(RyxGraphics::FOV_WIDTH / 2) - FRAME_RATE_MARGIN,
                                static_cast<float>(RyxGraphics::FOV_HEIGHT / 2) - FRAME_RATE_MARGIN, 0.0f,
                                FRAME_RATE_COLOUR, FRAME_RATE_TEXT_FLAGS, frameRateText());
}

std::u16string ContextManager::frameRateText() const {
    return formatString(u"%.1lf", static_cast<double>(fps));
}

RyxBase* ContextManager::pick(int& n) {
    // Screens below the top cannot be picked.
    return lastChild ? topScreen()->pick(n) : nullptr;
}
