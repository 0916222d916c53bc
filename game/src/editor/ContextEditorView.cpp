/*
 * Lets the user choose a resource for an object's field from a grid of thumbnails. pickResource
 * stores the object, its field and the current role, and builds the entries when the class
 * changes. Each tick updates the entries' hover, steers the camera, acts on a press and lastly
 * takes typing into the filter, which hides entries by name. A press writes the hovered resource
 * into the field and sends the value-changed event. Drawing reads the same hover flags and field,
 * so it follows the latest tick.
 */
#include "editor/ContextEditorView.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "editor/EditorPaletteEntry.h"
#include "editor/EditorViewSteering.h"
#include "editor/EditorWidget.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/LevelAccess.h"
#include "net/NetRole.h"
#include "net/RoleScope.h"
#include "object/ChildIterator.h"
#include "object/EventDispatcher.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "text/FontQuad.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float HALF_VIEW_WIDTH = RyxGraphics::FOV_WIDTH / 2.0f;
constexpr float HALF_VIEW_HEIGHT = RyxGraphics::FOV_HEIGHT / 2.0f;
constexpr char16_t TYPED_BACKSPACE = 8;
// Skins at least this big are scaled down to a thumbnail; smaller ones are halved.
constexpr float LARGE_SKIN = 80.0f;

template <class F> void forEachEntry(RyxBase* palette, F action) {
    for (ChildIterator it(palette, ChildIterator::INCLUDE_SKIPPED); !it.bDone; it.next()) {
        if (auto* entry = dynamic_cast<EditorPaletteEntry*>(static_cast<RyxBase*>(it.current))) {
            action(*entry);
        }
    }
}

} // namespace

ContextEditorView::ContextEditorView() {
    clearColour = BACKGROUND_COLOUR;
}

ContextEditorView::~ContextEditorView() {
    targetObject.link(nullptr);
    roleLink.link(nullptr);
}

// Both cases give 0.5 at a largest side of 80, so the size does not jump there. A 160 by 80 skin
// gets 40 / 160 = 0.25 and shows as 40 by 20; a 60 by 30 one is halved to 30 by 15.
float ContextEditorView::thumbnailScale(float width, float height) {
    const float largest = std::max(width, height);
    return largest >= LARGE_SKIN ? THUMBNAIL_SIZE / largest : SMALL_SKIN_SCALE;
}

// Clearing the filter is enough to bring hidden thumbnails back, because the next tick applies it
// again. The field is a bare pointer, so the link to the object is what tells whether it may still
// be written.
void ContextEditorView::pickResource(RyxBase* target, RyxBase** field, RuntimeClass* resourceClass) {
    filter.clear();
    targetObject.link(target);
    targetField = field;
    roleLink.link(currentNetRole());
    // The grid belongs to requiredClass: opened again for the same class, the palette keeps its
    // entries and the place it was panned to.
    if (resourceClass != requiredClass) {
        requiredClass = resourceClass;
        rebuildEntries();
        pCamera->eye.x = pCamera->eye.y = 0.0f;
        pCamera->lookAt.x = pCamera->lookAt.y = 0.0f;
    }
    pCamera->eye.z = -HALF_VIEW_WIDTH;
}

void ContextEditorView::rebuildEntries() {
    deleteChildren();
    std::vector<std::pair<std::u16string, RyxBase*>> resources;
    for (const auto& [name, resource] : ryx->pResourceManager->resourceByName) {
        if (requiredClass && resource && resource->getClass()->isKindOf(requiredClass)) {
            resources.emplace_back(name, resource);
        }
    }
    // Names with a common beginning stand together, in code unit order, so capitals come before
    // small letters.
    std::sort(resources.begin(), resources.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, resource] : resources) {
        auto* entry = new EditorPaletteEntry(name);
        // layOutEntries reads each entry's skin without a check, so a resource that is not a skin
        // gets the generic icon here.
        auto* skin = dynamic_cast<Skin*>(resource);
        entry->sprite.setSkin(skin ? skin : FIND_RESOURCE(Skin, GENERIC_ICON));
        addChild(entry);
    }
    layOutEntries();
}

// Fills rows from the top left, with y falling by the tallest thumbnail of the row. Filtered
// entries keep their places, since only a rebuild runs this.
void ContextEditorView::layOutEntries() {
    const float left = -HALF_VIEW_WIDTH + GRID_MARGIN;
    const float right = HALF_VIEW_WIDTH - GRID_MARGIN;
    float x = left;
    float y = HALF_VIEW_HEIGHT - GRID_MARGIN;
    float rowHeight = 0.0f;
    forEachEntry(this, [&](EditorPaletteEntry& entry) {
        Renderable& sprite = entry.sprite;
        const Skin& skin = *sprite.pSkin;
        const float s = thumbnailScale(skin.width, skin.height);
        sprite.setScale(s, s, 1.0f);
        // The cursor is the cell's top left corner, but the sprite is placed by its middle: a
        // thumbnail of 40 by 20 goes 20 to the right and 10 down, then moves by the skin's anchor.
        sprite.setPosition(x + skin.width * s / 2.0f + skin.anchor.x,
                           y - skin.height * s / 2.0f + skin.anchor.y, 0.0f);
        sprite.update();
        x += skin.width * s;
        rowHeight = std::max(rowHeight, skin.height * s);
        // The wrap comes after the thumbnail that crosses the margin, so that one still stays in
        // its row.
        if (x > right) {
            x = left;
            y -= rowHeight;
            rowHeight = 0.0f;
        }
    });
}

void ContextEditorView::tickContents(double time, double dt) {
    RyxBase::tick(time, dt);
    steerView();
    // A press ends the palette even with nothing hovered; the field then keeps its value. The pick
    // runs before the typing, so a character typed in the same tick cannot hide the thumbnail
    // first.
    if (ryx->pRyxInput->isContactPressed(0)) {
        pickHovered();
        bFinished = true;
    }
    applyTypedCharacter();
    applyFilter();
}

void ContextEditorView::steerView() {
    const V3 eye = EditorViewSteering::steer(pCamera->eye, mousePosition, *ryx->pRyxInput);
    pCamera->eye = eye;
    // The look-at point follows the eye in x and y, so panning shifts the view without turning it.
    pCamera->lookAt.x = eye.x;
    pCamera->lookAt.y = eye.y;
}

// The hovered thumbnail's resource into the field, and the value-changed event to the object under the
// level's role; nothing when the object died meanwhile.
void ContextEditorView::pickHovered() {
    RyxBase* target = targetObject.target;
    if (!target || !targetField) {
        return;
    }
    forEachEntry(this, [&](EditorPaletteEntry& entry) {
        if (!entry.bHover) {
            return;
        }
        *targetField = ryx->pResourceManager->find(true, entry.resourceName);
        // The field already holds the new resource here, so handlers of the event read the new
        // value. The scope ends with this call of the action.
        RoleScope scope(static_cast<NetRole*>(roleLink.target), ReplicationRole::current());
        ryx->pEventDispatcher->dispatchEvent(EditorWidget::EVENT_VALUE_CHANGED, target, target);
    });
}

void ContextEditorView::applyTypedCharacter() {
    const char16_t typed = ryx->pRyxInput->typedCharacter;
    // Backspace drops the whole filter, not just its last character; zero means nothing was typed.
    if (typed == TYPED_BACKSPACE) {
        filter.clear();
    } else if (typed != 0) {
        filter.push_back(typed);
    }
}

void ContextEditorView::applyFilter() {
    forEachEntry(this, [&](EditorPaletteEntry& entry) {
        // The match is on the beginning of the name and minds case: "ed" keeps "editor_icons:0"
        // and would hide "Editor". An empty filter shows all entries.
        entry.sprite.bHidden = !filter.empty() && !entry.resourceName.starts_with(filter);
        // The hover was set earlier in this tick, under the old filter; left alone, a thumbnail
        // just hidden would still have its name drawn.
        if (entry.sprite.bHidden) {
            entry.bHover = false;
        }
    });
}

RyxBase* ContextEditorView::pick(int& n) {
    // Counts n down by one and answers only when it was 0: with n at 2 the call returns null and
    // leaves 1. The thumbnails are not offered.
    return n-- == 0 ? this : nullptr;
}

void ContextEditorView::renderContents() {
    RyxBase::render();
    drawCurrentMark();
    drawHoveredNames();
}

void ContextEditorView::drawCurrentMark() {
    // Blinks by whole blocks of 8 frames: drawn in frames 0 to 7, left out in 8 to 15, drawn again
    // from 16.
    if (!targetObject.target || !targetField || (ryx->frameCounter / BLINK_FRAMES) % 2 != 0) {
        return;
    }
    forEachEntry(this, [&](EditorPaletteEntry& entry) {
        // An empty field marks nothing, since the entries all have a skin.
        if (entry.sprite.pSkin != *targetField) {
            return;
        }
        Renderable mark;
        mark.bSkipVisibility = true;
        mark.setSkin(FIND_RESOURCE(Skin, CURRENT_MARK));
        mark.setPosition(entry.sprite.position.x, entry.sprite.position.y, 0.0f);
        mark.update();
        mark.render();
    });
}

void ContextEditorView::drawHoveredNames() {
    if (!global || !global->fontMedium) {
        return;
    }
    forEachEntry(this, [&](EditorPaletteEntry& entry) {
        if (entry.bHover) {
            global->fontMedium->drawText(mousePosition.x + NAME_OFFSET_X, mousePosition.y + NAME_OFFSET_Y,
                                         0.0f, NAME_COLOUR, NAME_FLAGS, entry.resourceName);
        }
    });
}
