/*
 * Samples a path at even distances to place stakes, spans each neighbouring pair with a stretched
 * crossbeam, and draws the resulting pieces. Both the bounding radius and the layout get their
 * points from stakeAt, so they agree on where the stakes stand. The radius is renewed in
 * editorChanged and read when drawing, so a change to the path or the stake count has to pass
 * through editorChanged before the view test can take it into account.
 */
#include "world/Fence.h"

#include "core/Context.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyEnum.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyRPC.h"
#include "render/Camera.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "world/RpcFenceConstruct.h"

#include <algorithm>
#include <cmath>

namespace {

BasicLink* createFence() {
    return new Fence;
}

// Extra beam length by fence type. A beam is placed midway between its stakes, so type 0 reaches
// 16 past each of them.
constexpr float CROSSBEAM_OVERLAPS[Fence::TYPE_COUNT] = {32.0f, 0.0f, 16.0f, 48.0f};

} // namespace

RuntimeClass Fence::classRecord(0x052bf6a1u, &BezierPath::classRecord, createFence);

Fence::Fence() : pFenceImage(FIND_RESOURCE(Texture, u"fence")) {}

void Fence::addPropertiesTo(PropertyContainer* list) {
    BezierPath::addPropertiesTo(list);
    list->addChild(new PropertyFloat(u"boundingRadius", Property::READ_ONLY, &boundingRadius));
    list->addChild(new PropertyEnum<int32_t>(u"fenceType", 0, &fenceType, TYPE_COUNT, nullptr));
    list->addChild(new PropertyInt(u"stakeCount", 0, &stakeCount));
    list->addChild(new PropertyBool(u"bCrossbeams", 0, &bCrossbeams));
    list->addChild(new PropertyRPC<RpcFenceConstruct>(u"construct", Property::CONSTRUCTOR, this));
}

void Fence::construct() {
    RpcFenceConstruct call(this);
    call.invoke();
}

void Fence::local_construct() {
    EditorObject::local_construct();
    addPoint(-NEW_HALF_LENGTH, 0, 0);
    addPoint(NEW_HALF_LENGTH, 0, 0);
}

float Fence::crossbeamOverlap(int type) {
    return type >= 0 && type < TYPE_COUNT ? CROSSBEAM_OVERLAPS[type] : 0.0f;
}

V3 Fence::stakeAt(int i, float* angle) {
    const int32_t count = stakes();
    // A single stake stands at the start, which also avoids dividing by 0. Five stakes get t = 0,
    // 0.25, 0.5, 0.75 and 1.
    const float t = count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1);
    V3 p;
    return evaluateL(p, t * totalLength, angle);
}

void Fence::editorChanged() {
    BezierPath::editorChanged();
    if (!hasSegment()) {
        return;
    }
    // Distances are taken from the local origin because isOffView tests around position. A
    // farthest stake 128 away gives a radius of 128 + 128 = 256.
    float farthest = 0.0f;
    for (int i = 0; i < stakes(); ++i) {
        farthest = std::max(farthest, stakeAt(i, nullptr).squaredLength());
    }
    boundingRadius = std::sqrt(farthest) + BOUNDS_MARGIN;
}

void Fence::netPostReplicateGlobal() {
    BezierPath::netPostReplicateGlobal();
    STAKE_LIMIT.reportOutside(*this, stakeCount);
}

Skin* Fence::skinAt(int index) const {
    if (!pFenceImage || index < 0 || index >= static_cast<int>(pFenceImage->skins.size())) {
        return nullptr;
    }
    return pFenceImage->skins[static_cast<size_t>(index)];
}

std::vector<Fence::Piece> Fence::layout() {
    std::vector<Piece> pieces;
    const int32_t count = stakes();
    if (!hasSegment() || count < 1) {
        return pieces;
    }
    // Beams go into the list first, so the stakes are drawn over their ends.
    if (bCrossbeams) {
        Skin* beam = skinAt(CROSSBEAM_SKIN_OFFSET + fenceType);
        const float overlap = crossbeamOverlap(fenceType);
        V3 previous = stakeAt(0, nullptr);
        for (int i = 1; i < count; ++i) {
            const V3 p = stakeAt(i, nullptr);
            const V3 d = p - previous;
            const float beamWidth = beam ? beam->width : 0.0f;
            // Stakes 100 apart with an overlap of 32 and a beam skin 66 wide give (100 + 32) / 66
            // = 2. A missing or zero-width skin leaves the scale at 1.
            const float scaleX =
                beamWidth != 0.0f ? (std::sqrt(d.squaredLength()) + overlap) / beamWidth : 1.0f;
            pieces.push_back({beam, (previous + p) * 0.5f, std::atan2(d.y, d.x), scaleX});
            previous = p;
        }
    }
    Skin* stake = skinAt(fenceType);
    for (int i = 0; i < count; ++i) {
        float angle = 0.0f;
        const V3 p = stakeAt(i, &angle);
        pieces.push_back({stake, p, angle, 1.0f});
    }
    return pieces;
}

bool Fence::isOffView() const {
    const Context* context = ryx->pCurrentContext;
    if (!context || !context->pCamera) {
        // Without a camera there is nothing to test against, so the fence counts as in view.
        return false;
    }
    const RectF view = context->pCamera->getViewRect(position.z);
    const float r = boundingRadius;
    return view.left > position.x + r || position.x - r > view.right || position.y - r > view.top ||
           view.bottom > position.y + r;
}

void Fence::renderObject() {
    if (!isOffView()) {
        Renderable piece;
        piece.matrixB = xform;
        for (const Piece& p : layout()) {
            if (p.skin) {
                piece.pSkin = p.skin;
            }
            piece.position = p.position;
            piece.rotation = {0.0f, 0.0f, p.angle};
            piece.scale = {p.scaleX, 1.0f, 1.0f};
            piece.update();
            piece.render();
        }
        // The skin belongs to the image, so the temporary lets go of it before it is destroyed.
        piece.pSkin = nullptr;
    }
    BezierPath::renderObject();
}
