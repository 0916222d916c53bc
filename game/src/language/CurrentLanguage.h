#pragma once

class Language;

// The program's language (the engine's language slot holds the game's Language).
Language& gameLanguage();
// The current language's text of a string id.
const char16_t* gameText(int id);
// Whether the current language reads from right to left; false before a language is loaded.
bool isLanguageRightToLeft();
