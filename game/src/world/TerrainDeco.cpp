/*
 * Lays a strip of an image along part of a terrain and lets the editor adjust it by keys. The
 * settings live in the object, and editorChanged turns them into geometry: it finds the column
 * under the object, centres the strip there, refreshes the skin and shifts its anchor.
 * netPostReplicate supplies the skin that this step fills; until then editorChanged only updates
 * the object. Losing the terrain link marks the object for deletion, after which editorChanged
 * does nothing.
 */
#include "world/TerrainDeco.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "input/RyxInput.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertyRPC.h"
#include "object/PropertyReference.h"
#include "render/Quad.h"
#include "world/RpcTerrainDecoConstruct.h"
#include "world/Terrain.h"
#include "world/TerrainSkin.h"

namespace {

BasicLink* createTerrainDeco() {
    return new TerrainDeco;
}

// Exposes x and y in a nested container under the vector's name; z is left out. The cast relies on
// addChild returning the container it was given.
void addPlaneVector(PropertyContainer* list, const char16_t* name, V3* vector) {
    auto* container = static_cast<PropertyContainer*>(list->addChild(new PropertyContainer(name, 0)));
    container->addChild(new PropertyFloat(u"x", 0, &vector->x));
    container->addChild(new PropertyFloat(u"y", 0, &vector->y));
}

} // namespace

RuntimeClass TerrainDeco::classRecord(0x96fe1530u, &ZynObject::classRecord, createTerrainDeco);

TerrainDeco::TerrainDeco() {
    bOwnsSkin = true;
    bHasInvXform = true;
}

Terrain* TerrainDeco::getTerrain() const {
    return static_cast<Terrain*>(pTerrain.target);
}

TerrainSkin* TerrainDeco::getTerrainSkin() const {
    return static_cast<TerrainSkin*>(pSkin);
}

void TerrainDeco::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertyReference<Terrain>(u"pTerrain", Property::RAW_POINTER, &pTerrain));
    list->addChild(new PropertyPointer(u"pSkinRefQuad", Property::RESOURCE,
                                       reinterpret_cast<RyxBase**>(&pSkinRefQuad), &Quad::classRecord));
    addPlaneVector(list, u"skinNudge", &skinNudge);
    addPlaneVector(list, u"skinNudgeAbs", &skinNudgeAbs);
    addPlaneVector(list, u"skinTexScale", &skinTexScale);
    list->addChild(new PropertyInt(u"skinFlags", 0, &skinFlags));
    list->addChild(new PropertyInt(u"skinStartingSegment", 0, &skinStartingSegment));
    list->addChild(new PropertyInt(u"skinSegments", 0, &skinSegments));
    list->addChild(new PropertyRPC<RpcTerrainDecoConstruct>(u"construct", Property::CONSTRUCTOR, this));
}

void TerrainDeco::construct(Terrain* terrain, Quad* quad, int32_t segments, int32_t flags) {
    RpcTerrainDecoConstruct call(this, terrain, quad, segments, flags);
    call.invoke();
}

void TerrainDeco::local_construct(Terrain* terrain, Quad* quad, int32_t segments, int32_t flags) {
    EditorObject::local_construct();
    // Only the settings are stored here; the strip itself is built by a later editorChanged.
    pTerrain.link(terrain);
    pSkinRefQuad = quad;
    RYX_ASSERT(pSkinRefQuad != NULL);
    skinSegments = segments;
    RYX_ASSERT(skinSegments > 0);
    skinFlags = flags;
}

void TerrainDeco::netPostReplicate() {
    ZynObject::netPostReplicate();
    // The old skin is detached before it is destroyed, so pSkin does not refer to it while the new
    // one is made.
    Skin* old = pSkin;
    pSkin = nullptr;
    if (old) {
        old->destroy();
    }
    setSkin(new TerrainSkin(this));
}

void TerrainDeco::netPostReplicateGlobal() {
    SEGMENT_LIMIT.reportOutside(*this, skinSegments);
    editorChanged();
}

void TerrainDeco::editorChanged() {
    if (bPendingDelete) {
        return;
    }
    Terrain* terrain = getTerrain();
    TerrainSkin* skin = getTerrainSkin();
    if (!skin) {
        update();
        return;
    }
    // With any of these missing the strip is emptied rather than left showing its previous shape.
    if (!terrain || !terrain->isIndexed() || !pSkinRefQuad || !pSkinRefQuad->pTexture || segmentCount() < 1) {
        skin->clear();
        update();
        return;
    }
    // Adding the terrain's x makes position.x count from the terrain's centre, as long as the
    // terrain is neither rotated nor scaled.
    const int column = terrain->columnAtWorldX(position.x + terrain->position.x);
    // Centres the strip on the column: column 10 with 5 segments starts at 8. Near the left end
    // the start can be negative, which getPoint accepts by continuing the spacing at the end
    // height.
    skinStartingSegment = column - segmentCount() / 2;
    skin->refresh();
    // Read after refresh, so that the first point belongs to the new starting segment. The anchor
    // then takes up the difference between that point and the terrain's own, both in world
    // coordinates.
    const V3 a = local2world(skin->firstPoint);
    const V3 b = terrain->local2world(terrain->getPoint(row(), skinStartingSegment));
    skin->anchor = skin->anchor + (a - b);
    update();
}

Skin** TerrainDeco::getSkinField(RuntimeClass** outClass) {
    *outClass = &Quad::classRecord;
    return reinterpret_cast<Skin**>(&pSkinRefQuad);
}

bool TerrainDeco::onKey() {
    RyxInput& input = *ryx->pRyxInput;
    if (input.isKeyHitWithModifiers(KEY_Z, RyxInput::MODIFIERS_NONE)) {
        const int taper = skinFlags & (TAPER_IN | TAPER_OUT);
        // Steps through no taper, in, out, both and back to none, leaving the other flags alone.
        const int next = taper == 0           ? TAPER_IN
                         : taper == TAPER_IN  ? TAPER_OUT
                         : taper == TAPER_OUT ? TAPER_IN | TAPER_OUT
                                              : 0;
        skinFlags = (skinFlags & ~(TAPER_IN | TAPER_OUT)) | next;
    } else if (input.isKeyHitWithModifiers(KEY_X, RyxInput::MODIFIERS_NONE)) {
        skinFlags ^= STRAIGHT_UP;
    } else if (input.isKeyHitWithModifiers(KEY_C, RyxInput::MODIFIERS_NONE)) {
        const int pair = skinFlags & (FLIP | BOTTOM_ROW);
        // Runs through 0, 3, 2, 1 and back to 0. The plain numbers work only while FLIP and
        // BOTTOM_ROW occupy the two lowest bits.
        const int next = pair == 0 ? 3 : pair == 3 ? 2 : pair == 2 ? 1 : 0;
        skinFlags = (skinFlags & ~(FLIP | BOTTOM_ROW)) | next;
    } else if (input.isKeyHitWithModifiers(KEY_W, RyxInput::MODIFIERS_NONE)) {
        // Without Shift the keys move skinNudgeAbs, with Shift skinNudge, by one unit each time.
        skinNudgeAbs.y += 1.0f;
    } else if (input.isKeyHitWithModifiers(KEY_W, RyxInput::MODIFIERS_SHIFT)) {
        skinNudge.y += 1.0f;
    } else if (input.isKeyHitWithModifiers(KEY_S, RyxInput::MODIFIERS_NONE)) {
        skinNudgeAbs.y -= 1.0f;
    } else if (input.isKeyHitWithModifiers(KEY_S, RyxInput::MODIFIERS_SHIFT)) {
        skinNudge.y -= 1.0f;
    } else if (const int key = input.getKeyPressed(); key == KEY_Q) {
        // Adding 1.0 makes the sum a double, so the test cannot overflow an int. At the limit the
        // count stays, yet the key still counts as handled.
        if (SEGMENT_LIMIT.holds(skinSegments + 1.0)) {
            ++skinSegments;
        }
    } else if (key == KEY_A) {
        if (skinSegments - 1 >= MIN_KEY_SEGMENTS) {
            --skinSegments;
        }
    } else {
        // Reporting false leaves the key to ZynObject and skips the rebuild.
        return false;
    }
    editorChanged();
    return true;
}

bool TerrainDeco::handleEvent(Event& event) {
    // Set before anything else, so that a later editorChanged returns before using the lost
    // terrain. The event still goes on to ZynObject.
    if (event.type == Event::LINK_CUT && event.pLink == &pTerrain) {
        bPendingDelete = true;
    }
    if (event.type == Event::KEY) {
        Terrain* terrain = getTerrain();
        // Control and T pass both the editing and the input focus to the terrain, each only if its
        // receiver exists, and the key ends here.
        if (terrain && ryx->pRyxInput->isKeyHitWithModifiers(KEY_T, RyxInput::MODIFIERS_CONTROL)) {
            if (ContextEditor* editor = requireGameController(u"TerrainDeco::handleEvent")->editor) {
                editor->editObject(terrain);
            }
            if (EventDispatcher* events = ryx->pEventDispatcher.get()) {
                events->setFocus(terrain);
            }
            return true;
        }
        if (onKey()) {
            return true;
        }
    }
    return ZynObject::handleEvent(event);
}
