#include "editor/ContextEditorView.h"

void ContextEditorView::pickResource(RyxBase* object, Skin** field, RuntimeClass* resourceClass) {
    pickObject = object;
    pickField = field;
    pickClass = resourceClass;
}
