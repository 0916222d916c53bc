/*
 * Moves the texture of a deformed mesh by adding the same step to the u of each vertex in every
 * tick, then uploading the buffer.
 */
#include "world/ScrollingSkinDeformer.h"

#include "level/LevelAccess.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "world/DeformedSkinMesh.h"

namespace {
BasicLink* createScrollingSkinDeformer() {
    return new ScrollingSkinDeformer;
}
} // namespace

RuntimeClass ScrollingSkinDeformer::classRecord(0x550fdd6du, &SkinDeformer::classRecord,
                                                createScrollingSkinDeformer);

void ScrollingSkinDeformer::addPropertiesTo(PropertyContainer* list) {
    SkinDeformer::addPropertiesTo(list);
    list->addChild(new PropertyFloat(u"scrollSpeed", 0, &scrollSpeed));
}

void ScrollingSkinDeformer::tick(double time, double dt) {
    ZynObject::tick(time, dt);
    DeformedSkinMesh* mesh = getMesh();
    // The vertex count is tested because v[0] is read below, before the loop.
    if (isEditMode() || !bVisible || !mesh || mesh->vertexBuffer.vertices < 1) {
        return;
    }
    float delta = static_cast<float>(dt) * scrollSpeed;
    // The first vertex decides for the whole strip, so the spacing between vertices stays. With u
    // at 1.05 and a step of 0.01, delta becomes -0.99 and u 0.06.
    Vertex* v = mesh->vertexBuffer.vertexData.get();
    // Whole units keep the coordinates small while the repeating texture moves on smoothly.
    if (v[0].u > 1.0f) {
        delta -= 1.0f;
    } else if (v[0].u < -1.0f) {
        delta += 1.0f;
    }
    for (int i = 0; i < mesh->vertexBuffer.vertices; ++i) {
        v[i].u += delta;
    }
    mesh->vertexBuffer.upload();
}
