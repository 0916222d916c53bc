/*
 * Flips the bool in place on a tap, then announces the change so listeners read the new value; a
 * read-only row swallows the tap.
 */
#include "editor/EditorSwitchRow.h"

#include "object/Event.h"
#include "object/PropertyBool.h"

bool EditorSwitchRow::handleEvent(Event& event) {
    if (event.type == Event::TAP) {
        if (!isReadOnly()) {
            bool* value = static_cast<PropertyBool*>(property)->pMember;
            *value = !*value;
            dispatchValueChanged();
        }
        return true;
    }
    return EditorWidget::handleEvent(event);
}
