#pragma once
#include "menus/MenuButton.h"

#include <cstdint>

// A key of the on-screen keyboard: a click types its character into the typewriter's pending key.
class TypewriterKey : public MenuButton {
  public:
    static constexpr int KEY_WIDTH = 72;

    TypewriterKey(float x, float y, float z, char16_t* targetKey, char16_t character,
                  const std::u16string& caption, const std::u16string& description);
    void onClick() override;

    char16_t character;
    char16_t* targetKey;
};
