/*
 * Writes its character through targetKey on a click, after the base handling. The target is not
 * owned and must outlive the key; a second click before it is read replaces the first character.
 */
#include "menus/TypewriterKey.h"

TypewriterKey::TypewriterKey(float x, float y, float z, char16_t* targetKey, char16_t character,
                             const std::u16string& caption, const std::u16string& description)
    : MenuButton(V3(x, y, z), caption, description), character(character), targetKey(targetKey) {
    setWidth(KEY_WIDTH);
}

void TypewriterKey::onClick() {
    MenuButton::onClick();
    *targetKey = character;
}
