/*
 * Edits a pointer property from what lies under the mouse, from the palette or by the typed text
 * inherited from the value row, and draws a guide to the object it points at. Key events reach
 * handleKeys from both the preview and the ordinary handler, ahead of the value row's own
 * handling. grabbable applies the property's class filter and supplies both the frame colour in
 * tick and the object that grabHovered stores.
 */
#include "editor/EditorPointerRow.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "editor/ContextEditorView.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "object/PropertyPointer.h"
#include "render/RectF.h"
#include "render/Renderable.h"
#include "render/Skin.h"

#include <cmath>
#include <numbers>

EditorPointerRow::EditorPointerRow(Property* property) : EditorValueRow(property) {}

// The cast is unchecked, so the row must be built on a PropertyPointer.
PropertyPointer* EditorPointerRow::pointerProperty() const {
    return static_cast<PropertyPointer*>(property);
}

bool EditorPointerRow::isResourcePointer() const {
    return (property->flags & Property::RESOURCE) != 0;
}

// A null class filter accepts any non-null object. For a resource pointer the filter is applied to
// the renderable's skin, not to the renderable; a skin the renderable owns is refused.
RyxBase* EditorPointerRow::grabbable(RyxBase* object) const {
    const RuntimeClass* required = pointerProperty()->pClassFilter;
    const auto fits = [required](const RyxBase* candidate) {
        return candidate && (!required || candidate->getClass()->isKindOf(required));
    };
    if (!isResourcePointer()) {
        return fits(object) ? object : nullptr;
    }
    auto* renderable = dynamic_cast<Renderable*>(object);
    if (!renderable || renderable->bOwnsSkin || !fits(renderable->pSkin)) {
        return nullptr;
    }
    return renderable->pSkin;
}

// Climbs from the focused link to the root, so focus in the row's child edit box counts as focus
// on the row.
bool EditorPointerRow::holdsFocus() const {
    for (const BasicLink* node = ryx->pEventDispatcher->getFocus(); node; node = node->parent) {
        if (node == this) {
            return true;
        }
    }
    return false;
}

void EditorPointerRow::tick(double time, double dt) {
    EditorValueRow::tick(time, dt);
    // Runs after the base tick and sets the colour anew each time, so the frame returns to normal
    // once focus or the hovered object is gone.
    RyxBase* hovered = ryx->pEventDispatcher->hoverLink.target;
    if (holdsFocus() && hovered) {
        color = grabbable(hovered) ? ACCEPT_COLOUR : REFUSE_COLOUR;
    } else {
        color = FRAME_COLOUR;
    }
}

// While the edit box has the focus, the preview phase lets the row take its Ctrl commands before
// the box does; handleEvent covers the case where the row itself is the target.
bool EditorPointerRow::handlePreviewEvent(Event& event) {
    if (event.type == Event::KEY && handleKeys()) {
        return true;
    }
    return EditorValueRow::handlePreviewEvent(event);
}

bool EditorPointerRow::handleEvent(Event& event) {
    if (event.type == Event::KEY && handleKeys()) {
        return true;
    }
    return EditorValueRow::handleEvent(event);
}

bool EditorPointerRow::handleKeys() {
    if (isCtrlKeyHit(KEY_B)) {
        // The key is consumed even for a pointer that is no resource, so it goes no further.
        if (isResourcePointer()) {
            openPalette();
        }
        return true;
    }
    if (isCtrlKeyHit(KEY_G)) {
        grabHovered();
        return true;
    }
    if (isCtrlKeyHit(KEY_F)) {
        followPointer();
        return true;
    }
    return false;
}

void EditorPointerRow::openPalette() {
    ContextEditor* editor = owningEditor();
    if (!editor || !global || !global->contextManager) {
        return;
    }
    PropertyPointer& pointer = *pointerProperty();
    // The palette gets the address of the pointer member together with the filter, and is set up
    // before its context is pushed.
    editor->palette->pickResource(editor->getEditedObject(), pointer.pMember, pointer.pClassFilter);
    global->contextManager->pushContext(editor->palette.get());
}

void EditorPointerRow::grabHovered() {
    if (isReadOnly()) {
        return;
    }
    // A null result stores nothing, so Ctrl+G over empty space or an unfit object leaves the old
    // pointer in place.
    if (RyxBase* taken = grabbable(ryx->pEventDispatcher->hoverLink.target)) {
        pointerProperty()->set(taken);
        dispatchValueChanged();
    }
}

void EditorPointerRow::followPointer() {
    const RuntimeClass* required = pointerProperty()->pClassFilter;
    RyxBase* object = *pointerProperty()->pMember;
    ContextEditor* editor = owningEditor();
    // A filter outside the RyxBase family stops the command; a null filter lets it through.
    if (!object || !editor || (required && !required->isKindOf(&RyxBase::classRecord))) {
        return;
    }
    // Nothing after this call reads the row's members: the object was copied to a local first.
    // Keep it so, since the panel is being switched to another object.
    editor->editObject(object);
    ryx->pEventDispatcher->setFocus(object);
}

void EditorPointerRow::render() {
    EditorValueRow::render();
    if (!bHidden) {
        drawGuide();
    }
}

// A line from the pointed object to the row and, unless the object is always drawn, a circle around
// it, both in the panel's space.
void EditorPointerRow::drawGuide() {
    const RuntimeClass* required = pointerProperty()->pClassFilter;
    auto* object = dynamic_cast<Renderable*>(*pointerProperty()->pMember);
    Context* panelContext = findContextOrNull();
    // Unlike followPointer, this needs a class filter, and one derived from Renderable.
    if (!object || !required || !required->isKindOf(&Renderable::classRecord) || !panelContext ||
        isResourcePointer()) {
        return;
    }
    Context* objectContext = object->findContextOrNull();
    if (!objectContext) {
        return;
    }
    const V3 centre = object->boundsCentre;
    V3 from;
    panelContext->convertFromContext(from, *objectContext, centre.x, centre.y, centre.z);
    const V3 to = local2world(V3());
    RectF{from.x, from.y, to.x, to.y}.drawLine(GUIDE_COLOUR, GUIDE_END_COLOUR);
    if (object->bSkipVisibility) {
        return;
    }
    // The radius is found by converting a second point, one bounding radius along x, so it picks
    // up the scale between the contexts. With the centre at x 10 and the rim at 35 it is 25; fabs
    // covers a mirrored x.
    V3 rim;
    panelContext->convertFromContext(rim, *objectContext, centre.x + object->boundsRadius, centre.y,
                                     centre.z);
    const float radius = std::fabs(rim.x - from.x);
    // Each of the 64 chords spans 5.625 degrees. Chord 0 starts at angle 0 and chord 63 ends at 2
    // pi, which closes the ring.
    for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / CIRCLE_SEGMENTS;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / CIRCLE_SEGMENTS;
        RectF{from.x + radius * std::cos(a0), from.y + radius * std::sin(a0), from.x + radius * std::cos(a1),
              from.y + radius * std::sin(a1)}
            .drawLine(GUIDE_COLOUR, GUIDE_COLOUR);
    }
}
