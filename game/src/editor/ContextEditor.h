#pragma once
#include "core/Context.h"
#include "object/ObjectLink.h"
#include "util/V3.h"

#include <memory>

class ContextEditorView;

// The level editor layer, as far as the level objects use it: the object it edits, the overlay
// switches, the position saved when an object gains the focus and the clean-view flag. The panel,
// the class list, the view controls and the editor's file form (with its factory) come with the
// editor itself.
class ContextEditor : public Context {
    RYX_DECLARE_CLASS()

  public:
    ContextEditor();
    ~ContextEditor() override;

    // Makes the object (or none) the edited one.
    void editObject(RyxBase* object);
    RyxBase* getEditedObject() const { return editedObject.target; }

    bool bShowHulls = true;
    bool bShowBezierPaths = true;
    bool bShowTriggerAreas = true;
    // Hides the editor icons and labels.
    bool bCleanView = false;
    // The focused object's position when it gained the focus, for ctrl+Z.
    V3 savedPosition;
    std::unique_ptr<ContextEditorView> palette;
    ObjectLink editedObject{this};
};
