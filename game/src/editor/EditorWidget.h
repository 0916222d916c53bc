#pragma once
#include "menus/GUIitem.h"
#include "util/V3.h"

#include <cstdint>
#include <string>

class ContextEditor;
class Property;

// One row of the editor's property panel: the property's name on the left, its text value on the
// right, in the minimal theme. The plain row shows a property it cannot edit; the other rows derive
// from it.
class EditorWidget : public GUIitem {
  public:
    static constexpr int32_t ROW_HEIGHT = 10;
    static constexpr int STYLE_BUTTON = 8;
    static constexpr uint32_t FRAME_COLOUR = 0xFF000000u;
    static constexpr uint32_t TEXT_COLOUR = 0xFFFFFFFFu;
    static constexpr float TEXT_INSET = 2.0f;
    // The value-changed event.
    static constexpr int EVENT_VALUE_CHANGED = 8;
    // The Ctrl key commands of the rows.
    static constexpr int KEY_X = 45;
    static constexpr int KEY_F = 33;
    static constexpr int KEY_G = 34;
    static constexpr int KEY_B = 48;

    explicit EditorWidget(Property* property);

    // Places the row (and what belongs to it) with its top at the cursor, width wide, and moves the
    // cursor below it.
    virtual void layout(V3& cursor, float width);
    void render() override;

    Property* property;
    std::u16string symbol;
    int32_t rowHeight = ROW_HEIGHT;

  protected:
    // The value-changed event from this row: the parent's preview, the row's own handler, the post
    // phase upwards.
    void dispatchValueChanged();
    // The editor whose panel holds the row, or null.
    ContextEditor* owningEditor() const;
    bool isReadOnly() const;
    // The key was hit in this frame with exactly the Ctrl modifier.
    static bool isCtrlKeyHit(int code);

  private:
    void drawTexts();
};
