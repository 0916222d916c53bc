#pragma once
#include "core/Context.h"
#include "object/ObjectLink.h"
#include "util/V3.h"

#include <memory>
#include <string>

class ContextEditorView;

// The level editor layer, as far as the level objects and the level file use it: the object it edits,
// the overlay switches, the editor's view, the level's name, the position saved when an object gains
// the focus and the clean-view flag. The panel, the class list and the view controls come with the
// editor itself.
class ContextEditor : public Context {
    RYX_DECLARE_CLASS()

  public:
    ContextEditor();
    ~ContextEditor() override;

    // The base object's properties, then "bShowHulls", "bShowBezierPaths", "bShowTriggerAreas",
    // "editorCamera" (x, y, z) and "levelName".
    void addPropertiesTo(PropertyContainer* list) override;
    // In edit mode the view starts where it was stored; in play with the debug lock closed the overlay
    // switches are turned off.
    void netPostReplicate() override;
    // Stores the editor's view and moves the game layer's camera there at once.
    void setCamera(float x, float y, float z);

    // Makes the object (or none) the edited one.
    void editObject(RyxBase* object);
    RyxBase* getEditedObject() const { return editedObject.target; }

    std::u16string levelName = u"none";
    bool bShowHulls = true;
    bool bShowBezierPaths = true;
    bool bShowTriggerAreas = true;
    // Hides the editor icons and labels.
    bool bCleanView = false;
    // The focused object's position when it gained the focus, for ctrl+Z.
    V3 savedPosition;
    // Top-centre of the property panel: its home and where it is now.
    V3 panelHome{300.0f, 230.0f, 0.0f};
    V3 panelPosition;
    // The editor's view position, stored in the level file.
    V3 editorCamera{0.0f, 0.0f, -400.0f};
    std::unique_ptr<ContextEditorView> palette;
    ObjectLink editedObject{this};
};
