/*
 * Reads the engine's language slot; only the reading-order query copes with an empty slot, so the
 * other two need a language in place.
 */
#include "language/CurrentLanguage.h"

#include "core/Ryx.h"
#include "language/Language.h"

Language& gameLanguage() {
    return *static_cast<Language*>(ryx->pLanguage.get());
}

const char16_t* gameText(int id) {
    return ryx->pLanguage->getText(id);
}

bool isLanguageRightToLeft() {
    return ryx->pLanguage && ryx->pLanguage->bRightToLeft;
}
