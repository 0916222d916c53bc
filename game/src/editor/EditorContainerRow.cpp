/*
 * Lays out a group's header and, while it is expanded, its child rows, nested groups included. A
 * tap only flips the flag and announces it; the rows move at the next layout.
 */
#include "editor/EditorContainerRow.h"

#include "object/ChildIterator.h"
#include "object/Event.h"

EditorContainerRow::EditorContainerRow(Property* property, char16_t symbolCharacter, uint32_t frameColour,
                                       bool bExpandedAtFirst)
    : EditorWidget(property), bExpanded(bExpandedAtFirst) {
    symbol = std::u16string(1, symbolCharacter);
    color = frameColour;
}

void EditorContainerRow::layout(V3& cursor, float width) {
    EditorWidget::layout(cursor, width);
    // Must come before the loop, whose iterator passes over skipped children.
    setChildrenSkipped(!bExpanded);
    if (!bExpanded) {
        return;
    }
    const float top = -static_cast<float>(rowHeight) / 2.0f;
    V3 childCursor(INDENT / 2.0f, top, 0.0f);
    for (ChildIterator it(this, 0); !it.bDone; it.next()) {
        if (auto* row = dynamic_cast<EditorWidget*>(static_cast<RyxBase*>(it.current))) {
            row->layout(childCursor, width - INDENT);
        }
    }
    // Moves the caller's cursor past the children. With a row height of 20, top is -10; if the
    // children bring their cursor to -50, the caller's goes down by another 40.
    cursor.y -= top - childCursor.y;
    update();
}

bool EditorContainerRow::handleEvent(Event& event) {
    if (event.type == Event::TAP) {
        bExpanded = !bExpanded;
        dispatchValueChanged();
        return true;
    }
    return EditorWidget::handleEvent(event);
}
