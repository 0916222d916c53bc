#pragma once
#include "menus/GUIitem.h"

#include <cstdint>
#include <string>

// The text entry field of the GUI items: editing starts when the box gets the focus and ends when it
// loses it or with Return, keypad Enter or Tab, which write the text to the bound string and send a
// value-changed event.
class GUIeditBox : public GUIitem {
  public:
    static constexpr int DEFAULT_WIDTH = 100;
    // The text Delete leaves, which the editor's value widgets turn into an empty value.
    static constexpr char16_t CLEAR_MARKER = u'\x08';
    // The two glyphs of the GUI symbol font the cursor blinks between.
    static constexpr char16_t CURSOR_ON = u'\x01';
    static constexpr char16_t CURSOR_OFF = u'\x02';

    explicit GUIeditBox(GUItheme* theme);

    void tick(double time, double dt) override;
    bool handleEvent(Event& event) override;
    // Ends editing, writes the bound string and sends the value-changed event.
    void commit();

    // Owned elsewhere; null when the box edits nothing.
    std::u16string* boundString = nullptr;
    bool bEditing = false;
    std::u16string text;
    int32_t cursor = 0;

  private:
    void handleKey(int key, char16_t typed);
    std::u16string displayWithCursor(double time) const;
};
