#pragma once
#include "core/Context.h"

class RuntimeClass;
class Skin;

// The editor's resource palette. Until the palette screen exists it records what it was asked to
// pick: the object, the skin field to write and the resource class offered.
class ContextEditorView : public Context {
  public:
    void pickResource(RyxBase* object, Skin** field, RuntimeClass* resourceClass);

    RyxBase* pickObject = nullptr;
    Skin** pickField = nullptr;
    RuntimeClass* pickClass = nullptr;
};
