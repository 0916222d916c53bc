/*
 * Opens a text box under the row when it gains the focus and closes it when the box reports a
 * changed value, passing the text to the property. bEditing pairs beginEditing with endEditing, so
 * the row height is doubled and halved exactly once per edit.
 */
#include "editor/EditorValueRow.h"

#include "core/Ryx.h"
#include "menus/GUIeditBox.h"
#include "menus/GUItheme.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "object/Property.h"

EditorValueRow::EditorValueRow(Property* property) : EditorWidget(property), editBox(new GUIeditBox(theme)) {
    editBox->bSkip = true;
    attachChild(editBox);
}

void EditorValueRow::layout(V3& cursor, float width) {
    EditorWidget::layout(cursor, width);
    // Positions are centres, so this aligns the box with the right edge: a row 200 wide and a box
    // 120 wide give x 40, and the box ends at 100.
    const float x = (width - static_cast<float>(editBox->width)) / 2.0f;
    editBox->setPosition(x, -static_cast<float>(theme->defaultHeight) / 2.0f, 0.0f);
    editBox->update();
}

bool EditorValueRow::handleEvent(Event& event) {
    if (event.type == Event::FOCUS_GAINED) {
        beginEditing();
        return true;
    }
    return EditorWidget::handleEvent(event);
}

bool EditorValueRow::handlePostEvent(Event& event) {
    // The row sends the same event type itself, so the sender test keeps its own announcements
    // from ending the edit.
    if (event.type == EVENT_VALUE_CHANGED && event.pSender == editBox) {
        endEditing();
        return true;
    }
    return EditorWidget::handlePostEvent(event);
}

void EditorValueRow::beginEditing() {
    if (isReadOnly() || bEditing) {
        return;
    }
    bEditing = true;
    editBox->bSkip = false;
    // Starting empty means that a commit without typing leaves the property's value alone.
    editBox->text.clear();
    rowHeight *= 2;
    ryx->pEventDispatcher->setFocus(editBox);
    dispatchValueChanged();
}

void EditorValueRow::endEditing() {
    if (isReadOnly() || !bEditing) {
        return;
    }
    bEditing = false;
    editBox->bSkip = true;
    commitText(*property, editBox->text);
    rowHeight /= 2;
    dispatchValueChanged();
}

void EditorValueRow::commitText(Property& property, const std::u16string& text) {
    if (text == std::u16string(1, GUIeditBox::CLEAR_MARKER)) {
        property.fromString(u"");
    } else if (!text.empty()) {
        property.fromString(text);
    }
}
