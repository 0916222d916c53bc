/*
 * Looks up the prompt for the current input mode and fills in the input code's name, using an
 * empty name for a code outside the table.
 */
#include "level/ContinuePrompt.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "language/Language.h"
#include "util/StringUtils.h"

std::u16string continuePromptText(int inputCode) {
    const RyxInput& input = *ryx->pRyxInput;
    const char16_t* format = getLanguage()->getTextForInputMode(u"PRESSXKEYTOCONTINUE", input.inputMode);
    const bool bKnownCode = inputCode >= 0 && inputCode < RyxInput::INPUT_CODE_COUNT;
    return formatString(format, bKnownCode ? input.inputCodeNames[static_cast<size_t>(inputCode)] : u"");
}
