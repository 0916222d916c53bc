/*
 * Puts a language and an application object under the stage and offers shortcuts that write
 * Santa's position, the use candidate and the input mode straight into the game's state. Both
 * small fonts of the application are the one font owned by triggerImages.
 */
#include "support/TriggerTest.h"

#include "actors/Santa.h"
#include "app/MyGlobal.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "language/Language.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "text/FloatingText.h"
#include "world/ZynObject.h"

TriggerStageTest::TriggerStageTest() {
    Ryx& engine = *ryx;
    engine.pLanguage = std::make_unique<Language>();
    static_cast<Language&>(*engine.pLanguage).setLanguage(0);
    application = std::make_unique<MyGlobal>();
    global = application.get();
    global->fontSmall = triggerImages.font();
    global->fontSmallOutline = triggerImages.font();
}

TriggerStageTest::~TriggerStageTest() {
    // The application goes here, before the member triggerImages, so the font it points to
    // outlives it.
    global = nullptr;
    application.reset();
}

void TriggerStageTest::putSantaAt(V3 position) {
    santa->position = position;
    // Old and present point are set alike, so the jump leaves no displacement between them.
    santa->physPoint.position = santa->physPoint.oldPosition = position - santa->physPointOffset;
    santa->update();
}

void TriggerStageTest::chooseToUse(ZynObject* object) {
    GameController* GC = stage.controller();
    GC->useCandidate.link(object);
    GC->useCandidatePriority = object ? 2 : 0;
}

void TriggerStageTest::setTouchMode(bool bTouch) {
    input().inputMode = bTouch ? RyxInput::INPUT_MODE_TOUCH : RyxInput::INPUT_MODE_MOUSE;
}

std::u16string TriggerStageTest::floatingTexts() const {
    std::u16string texts;
    for (ChildIterator it(stage.controller()->fgEffectsList, 0); !it.bDone; it.next()) {
        if (auto* text = dynamic_cast<FloatingText*>(static_cast<RyxBase*>(it.current))) {
            // Each text ends with a semicolon: "a" and "b" give "a;b;".
            texts += text->text + u";";
        }
    }
    return texts;
}
