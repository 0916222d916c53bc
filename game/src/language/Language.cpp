#include "language/Language.h"

#include <cstddef>

Language::Language() {
    strings.fill(u"");
    strings[LANGUAGECODEPAGE] = u"1252";
    strings[LANGUAGEREADINGORDER] = u"LTR";
    strings[LANGUAGECOMPOSITECHARS] = u"Yes";
    strings[ERRORSERVERISFULL] = u"Server is full.";
    strings[ERRORINCOMPATIBLEGAME] = u"Incompatible game.";
    strings[ERRORMINVERSIONCLIENT] = u"You need at least version %s of the game (you have %.2lf).";
    strings[ERRORMINVERSIONSERVER] = u"Server must be at least version %s of the game (it's %.2lf).";
}

const char16_t* Language::getText(int id) const {
    return id >= 0 && id < NUM_STRING_IDS ? strings[static_cast<size_t>(id)] : u"";
}
