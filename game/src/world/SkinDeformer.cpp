/*
 * Keeps the settings of an image bent along a path and feeds them to a generated mesh.
 * netPostReplicate makes the mesh; netPostReplicateGlobal and editorChanged then push the settings
 * into it through applySkinSettings, which returns at once while there is no mesh.
 */
#include "world/SkinDeformer.h"

#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertyRPC.h"
#include "render/Quad.h"
#include "world/DeformedSkinMesh.h"
#include "world/RpcSkinDeformerConstruct.h"

namespace {
BasicLink* createSkinDeformer() {
    return new SkinDeformer;
}
} // namespace

RuntimeClass SkinDeformer::classRecord(0x13c96f1eu, &BezierPath::classRecord, createSkinDeformer);

SkinDeformer::SkinDeformer() {
    bOwnsSkin = true;
}

void SkinDeformer::addPropertiesTo(PropertyContainer* list) {
    BezierPath::addPropertiesTo(list);
    list->addChild(new PropertyPointer(u"pRefQuad", Property::RESOURCE,
                                       reinterpret_cast<RyxBase**>(&pRefQuad), &Quad::classRecord));
    list->addChild(new PropertyInt(u"deformSegments", 0, &deformSegments));
    list->addChild(new PropertyBool(u"bSkinMap1to1", 0, &bSkinMap1to1));
    list->addChild(new PropertyFloat(u"skinThicknessScale", 0, &skinThicknessScale));
    list->addChild(new PropertyFloat(u"skinBulge", 0, &skinBulge));
    list->addChild(new PropertyFloat(u"skinOffcenter", 0, &skinOffcenter));
    list->addChild(new PropertyRPC<RpcSkinDeformerConstruct>(u"construct", Property::CONSTRUCTOR, this));
}

void SkinDeformer::construct(Quad* refQuad) {
    RpcSkinDeformerConstruct call(this, refQuad);
    call.invoke();
}

void SkinDeformer::local_construct(Quad* refQuad) {
    EditorObject::local_construct();
    pRefQuad = refQuad;
    // Without an image both points fall on the centre; an image 200 wide puts them at -100 and
    // 100.
    const float w = pRefQuad ? pRefQuad->width : 0.0f;
    addPoint(-w / 2, 0, 0);
    addPoint(w / 2, 0, 0);
}

void SkinDeformer::netPostReplicate() {
    ZynObject::netPostReplicate();
    if (pSkin) {
        // pSkin is cleared before the old mesh is destroyed, so the object does not point at it
        // meanwhile.
        Skin* old = pSkin;
        pSkin = nullptr;
        old->destroy();
    }
    pSkin = new DeformedSkinMesh(this);
    update();
}

void SkinDeformer::netPostReplicateGlobal() {
    BezierPath::netPostReplicateGlobal();
    applySkinSettings();
}

void SkinDeformer::editorChanged() {
    BezierPath::editorChanged();
    applySkinSettings();
}

Skin** SkinDeformer::getSkinField(RuntimeClass** outClass) {
    *outClass = &Quad::classRecord;
    // Hands out the address of pRefQuad rather than of pSkin, which holds the generated mesh, so a
    // caller that writes through it changes the image.
    return reinterpret_cast<Skin**>(&pRefQuad);
}

DeformedSkinMesh* SkinDeformer::getMesh() const {
    return static_cast<DeformedSkinMesh*>(pSkin);
}

void SkinDeformer::applySkinSettings() {
    DeformedSkinMesh* mesh = getMesh();
    if (!mesh) {
        return;
    }
    SECTION_LIMIT.reportOutside(*this, deformSegments);
    // The mesh gets the clamped count while deformSegments keeps its own value: 5000 is reported
    // and 4096 used.
    mesh->setSegments(SECTION_LIMIT.clampCount(deformSegments));
    // Each rebuild sees the settings copied so far and the old values of the rest; the last one
    // sees them all.
    mesh->rebuild();
    mesh->bSkinMap1to1 = bSkinMap1to1;
    mesh->rebuild();
    mesh->setRefQuad(pRefQuad);
    mesh->rebuild();
    mesh->skinThicknessScale = skinThicknessScale;
    mesh->rebuild();
    mesh->skinBulge = skinBulge;
    mesh->rebuild();
    mesh->skinOffcenter = skinOffcenter;
    mesh->rebuild();
    update();
}
