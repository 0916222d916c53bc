/*
 * Places a property row, draws its name and value, and gives derived rows their shared tools: the
 * change event, the search for the editor and the read-only and key tests. Layout works downwards,
 * each row moving the cursor for the next.
 */
#include "editor/EditorWidget.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "input/RyxInput.h"
#include "menus/GUIthemeMinimal.h"
#include "object/Event.h"
#include "object/Property.h"
#include "text/FontQuad.h"
#include "text/TextFlags.h"

// The minimal theme must exist in global before a row is built.
EditorWidget::EditorWidget(Property* property)
    : GUIitem(global->themeMinimal.get(), STYLE_BUTTON), property(property) {
    color = FRAME_COLOUR;
}

void EditorWidget::layout(V3& cursor, float width) {
    setSize(static_cast<int>(width), rowHeight);
    // The position is the row's centre: from cursor y 0 a row 10 high sits at -5 and leaves the
    // cursor at -10.
    setPosition(cursor.x, cursor.y - static_cast<float>(rowHeight) / 2.0f, cursor.z);
    cursor.y -= static_cast<float>(rowHeight);
    update();
}

void EditorWidget::render() {
    GUIitem::render();
    if (!bHidden) {
        drawTexts();
    }
}

void EditorWidget::drawTexts() {
    if (!font) {
        return;
    }
    // A temporary renderable tied to the row's transform carries both texts, so their positions
    // are in row space.
    Renderable carrier;
    carrier.bSkipVisibility = true;
    carrier.color = TEXT_COLOUR;
    carrier.setMatrixB(&xform);
    // Keeps the text on the top line when the row grows: with a theme height of 10, a height of 10
    // gives y 0 and a height of 20 gives 5.
    const float y = static_cast<float>(rowHeight) / 2.0f - static_cast<float>(theme->defaultHeight) / 2.0f;
    const float halfWidth = static_cast<float>(width) / 2.0f;
    carrier.setPosition(TEXT_INSET - halfWidth, y, 0.0f);
    font->drawTextOn(&carrier, TextFlags::CENTRE_ON_LINE, symbol + property->getName());
    carrier.setPosition(halfWidth - TEXT_INSET, y, 0.0f);
    font->drawTextOn(&carrier, TextFlags::RIGHT | TextFlags::CENTRE_ON_LINE, property->toString());
}

void EditorWidget::dispatchValueChanged() {
    Event event;
    event.type = EVENT_VALUE_CHANGED;
    event.pSender = this;
    event.pTarget = this;
    event.pDispatcher = ryx->pEventDispatcher.get();
    deliverEvent(event);
}

ContextEditor* EditorWidget::owningEditor() const {
    for (BasicLink* node = parent; node; node = node->parent) {
        // The static cast relies on each ancestor link being a RyxBase.
        if (auto* editor = dynamic_cast<ContextEditor*>(static_cast<RyxBase*>(node))) {
            return editor;
        }
    }
    return nullptr;
}

bool EditorWidget::isReadOnly() const {
    return (property->flags & Property::READ_ONLY) != 0;
}

bool EditorWidget::isCtrlKeyHit(int code) {
    return ryx->pRyxInput->isKeyHitWithModifiers(code, RyxInput::MODIFIERS_CONTROL);
}
