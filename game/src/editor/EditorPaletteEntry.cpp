/*
 * Draws a resource's sprite and tests at each tick whether the pointer lies on it. A hidden
 * sprite, or having no current context, means no hover.
 */
#include "editor/EditorPaletteEntry.h"

#include "core/Context.h"
#include "core/Ryx.h"

EditorPaletteEntry::EditorPaletteEntry(std::u16string resourceName) : resourceName(std::move(resourceName)) {
    sprite.bHasInvXform = true;
}

void EditorPaletteEntry::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    const Context* context = ryx->pCurrentContext;
    bHover = context && !sprite.bHidden && sprite.isPointInside(context->mousePosition);
}

void EditorPaletteEntry::render() {
    RyxBase::render();
    sprite.render();
}
