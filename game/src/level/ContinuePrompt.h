#pragma once
#include <string>

// "Press %s to continue" with the display name of the input code, or "Tap to continue" in touch mode.
std::u16string continuePromptText(int inputCode);
