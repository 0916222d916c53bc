#include "editor/ContextEditor.h"

#include "app/GameClassRecords.h"
#include "editor/ContextEditorView.h"

RuntimeClass ContextEditor::classRecord(0xa84115c7u, &Context::classRecord, nullptr);

ContextEditor::ContextEditor() : palette(std::make_unique<ContextEditorView>()) {}

ContextEditor::~ContextEditor() {
    editedObject.link(nullptr);
}

void ContextEditor::editObject(RyxBase* object) {
    editedObject.link(object);
}
