/*
 * Opens the embedded object in the owning editor on Ctrl+F, then moves the focus to it. Without an
 * editor or an object nothing opens, yet the key is still consumed; other events go to the base
 * row.
 */
#include "editor/EditorSubObjectRow.h"

#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "object/PropertySubObject.h"

EditorSubObjectRow::EditorSubObjectRow(Property* property) : EditorWidget(property) {
    symbol = std::u16string(1, SYMBOL);
}

bool EditorSubObjectRow::handleEvent(Event& event) {
    if (event.type == Event::KEY && isCtrlKeyHit(KEY_F)) {
        RyxBase* object = static_cast<PropertySubObject*>(property)->pObject;
        if (ContextEditor* editor = owningEditor(); editor && object) {
            editor->editObject(object);
            ryx->pEventDispatcher->setFocus(object);
        }
        return true;
    }
    return EditorWidget::handleEvent(event);
}
