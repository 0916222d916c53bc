/*
 * Polls the input codes each tick, stores a new press through the caller's pointer and finishes on
 * a later tick.
 */
#include "menus/ContextPressKey.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"

ContextPressKey::ContextPressKey(int32_t* result, const std::u16string& title, const std::u16string& question)
    : pResult(result) {
    bShowPointer = false;
    this->title = title;
    this->question = question;
    firstCaption.clear();
    layout();
    *pResult = 0;
}

void ContextPressKey::tickContents(double time, double dt) {
    ContextMessageBox::tickContents(time, dt);
    const int32_t code = findNewlyPressedCode();
    if (code != 0) {
        *pResult = code;
        return;
    }
    // Reached only when nothing new went down in this tick; another press in the tick after the
    // first replaces the stored code and puts off closing.
    if (*pResult != 0) {
        bFinished = true;
    }
}

int32_t ContextPressKey::findNewlyPressedCode() {
    const RyxInput& input = *ryx->pRyxInput;
    for (int32_t code = 0; code < RyxInput::INPUT_CODE_COUNT; ++code) {
        if (input.isKeyHit(code)) {
            return code;
        }
    }
    return 0;
}
