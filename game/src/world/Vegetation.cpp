/*
 * Keeps a still sprite seated on a terrain. netPostReplicate() makes the object's own Quad, and
 * refreshSkin() fills it from the reference image through cutRect(). The seat is held as two
 * offsets, terrainHoverY and terrainDeltaX: editorSetPosition() derives them from a position, and
 * editorChanged() derives the position from them. With a terrain linked, a position written
 * without new offsets is therefore lost at the next editorChanged().
 */
#include "world/Vegetation.h"

#include "core/ErrorManager.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "object/PropertyPointer.h"
#include "object/PropertyRPC.h"
#include "object/PropertyReference.h"
#include "render/Quad.h"
#include "world/RpcVegetationConstruct.h"
#include "world/Terrain.h"

namespace {

BasicLink* createVegetation() {
    return new Vegetation;
}

float plantGroundHeight(const Terrain& terrain, float x) {
    // Starts at 0, which is the result wherever getHeightAt() writes no height.
    float y = 0.0f;
    terrain.getHeightAt(x, &y, nullptr);
    return y;
}

} // namespace

RuntimeClass Vegetation::classRecord(0xd38f1056u, &ZynObject::classRecord, createVegetation);

Vegetation::Vegetation() {
    material = MATERIAL_LEAVES;
    bOwnsSkin = true;
}

void Vegetation::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertyReference<Terrain>(u"pTerrain", Property::RAW_POINTER, &pTerrain));
    list->addChild(new PropertyPointer(u"pRefQuad", Property::RESOURCE,
                                       reinterpret_cast<RyxBase**>(&pRefQuad), &Quad::classRecord));
    auto* shrink = static_cast<PropertyContainer*>(list->addChild(new PropertyContainer(u"rectShrink", 0)));
    shrink->addChild(new PropertyFloat(u"left", 0, &left));
    shrink->addChild(new PropertyFloat(u"top", 0, &top));
    shrink->addChild(new PropertyFloat(u"right", 0, &right));
    shrink->addChild(new PropertyFloat(u"bottom", 0, &bottom));
    list->addChild(new PropertyFloat(u"terrainHoverY", 0, &terrainHoverY));
    list->addChild(new PropertyFloat(u"terrainDeltaX", 0, &terrainDeltaX));
    list->addChild(new PropertyRPC<RpcVegetationConstruct>(u"construct", Property::CONSTRUCTOR, this));
}

void Vegetation::construct(Quad* refQuad) {
    RpcVegetationConstruct call(this, refQuad);
    call.invoke();
}

void Vegetation::local_construct(Quad* refQuad) {
    EditorObject::local_construct();
    pRefQuad = refQuad;
    RYX_ASSERT(pRefQuad != NULL);
}

Terrain* Vegetation::getTerrain() const {
    return static_cast<Terrain*>(pTerrain.target);
}

void Vegetation::netPostReplicate() {
    ZynObject::netPostReplicate();
    if (pSkin) {
        Skin* old = pSkin;
        // Cleared before destroy(), so the object does not point at a skin that is going away.
        pSkin = nullptr;
        old->destroy();
    }
    setSkin(new Quad);
    refreshSkin();
}

void Vegetation::refreshSkin() {
    auto* skin = static_cast<Quad*>(pSkin);
    if (!skin || !pRefQuad || !pRefQuad->pTexture) {
        return;
    }
    skin->pTexture = pRefQuad->pTexture;
    skin->sizeFromTexture();
    const PixelRect cut = cutRect(pRefQuad->sourceRect, left, top, right, bottom);
    // Bottom is passed before right here, unlike in cutRect().
    skin->setSourceRect(cut.left, cut.top, cut.bottom, cut.right);
    skin->setAnchor(ANCHOR_BOTTOM_CENTRE);
    update();
}

// With top 0, bottom 100 and fractions 0.25 and 0.5, cut.top is 25 and cut.bottom is 100 - 75 *
// 0.5 = 62.5, truncated to 62. Zero fractions keep the side where it was.
PixelRect Vegetation::cutRect(const PixelRect& rect, float left, float top, float right, float bottom) {
    PixelRect cut;
    cut.top =
        static_cast<int32_t>(static_cast<float>(rect.top) + static_cast<float>(rect.bottom - rect.top) * top);
    cut.bottom = static_cast<int32_t>(static_cast<float>(rect.bottom) -
                                      static_cast<float>(rect.bottom - cut.top) * bottom);
    cut.left = static_cast<int32_t>(static_cast<float>(rect.left) +
                                    static_cast<float>(rect.right - rect.left) * left);
    cut.right = static_cast<int32_t>(static_cast<float>(rect.right) -
                                     static_cast<float>(rect.right - cut.left) * right);
    return cut;
}

void Vegetation::editorSetPosition(float x, float y, float z) {
    if (const Terrain* terrain = getTerrain()) {
        // Must come before editorChanged(), which would otherwise move the object back to its old
        // seat. Over ground at 40, with the terrain at x 100, a move to (300, 55) stores a hover
        // of 15 and a delta of 200.
        terrainHoverY = y - plantGroundHeight(*terrain, x);
        terrainDeltaX = x - terrain->position.x;
    }
    position = {x, y, z};
    update();
    editorChanged();
}

void Vegetation::editorChanged() {
    update();
    refreshSkin();
    // Without a terrain the seat stays the current position; z is kept in either case.
    V3 seat = position;
    if (const Terrain* terrain = getTerrain()) {
        seat.y = plantGroundHeight(*terrain, position.x) + terrainHoverY;
        seat.x = terrain->position.x + terrainDeltaX;
    }
    position = seat;
    update();
}

Skin** Vegetation::getSkinField(RuntimeClass** outClass) {
    *outClass = &Quad::classRecord;
    // Hands out the reference image, not pSkin: the generated skin is refilled from it by
    // refreshSkin(), so a choice made there would be overwritten.
    return reinterpret_cast<Skin**>(&pRefQuad);
}
