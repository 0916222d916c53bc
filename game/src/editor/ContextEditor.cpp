#include "editor/ContextEditor.h"

#include "core/Ryx.h"
#include "editor/ContextEditorView.h"
#include "level/ContextBlender.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "level/WaypointCamera.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyUString.h"

namespace {
BasicLink* createContextEditor() {
    return new ContextEditor;
}
} // namespace

RuntimeClass ContextEditor::classRecord(0xa84115c7u, &Context::classRecord, createContextEditor);

ContextEditor::ContextEditor() : palette(std::make_unique<ContextEditorView>()) {}

ContextEditor::~ContextEditor() {
    editedObject.link(nullptr);
}

void ContextEditor::addPropertiesTo(PropertyContainer* list) {
    Context::addPropertiesTo(list);
    list->addChild(new PropertyBool(u"bShowHulls", 0, &bShowHulls));
    list->addChild(new PropertyBool(u"bShowBezierPaths", 0, &bShowBezierPaths));
    list->addChild(new PropertyBool(u"bShowTriggerAreas", 0, &bShowTriggerAreas));
    list->addVector(u"editorCamera", 0, &editorCamera);
    list->addChild(new PropertyUString(u"levelName", 0, &levelName));
}

void ContextEditor::netPostReplicate() {
    Context::netPostReplicate();
    if (isEditMode()) {
        setCamera(editorCamera.x, editorCamera.y, editorCamera.z);
        return;
    }
    if (ryx->bDebugLocked) {
        bShowHulls = false;
        bShowBezierPaths = false;
        bShowTriggerAreas = false;
    }
}

void ContextEditor::setCamera(float x, float y, float z) {
    editorCamera = V3(x, y, z);
    GameController* controller = findGameController();
    if (controller && controller->contextGame) {
        static_cast<WaypointCamera*>(controller->contextGame->pCamera.get())->jumpTo(x, y, z);
    }
}

void ContextEditor::editObject(RyxBase* object) {
    editedObject.link(object);
}
