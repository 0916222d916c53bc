#pragma once
#include "core/Context.h"
#include "object/ObjectLink.h"
#include "util/V3.h"

#include <memory>
#include <string>

class ContextEditorView;
class EditorWidget;
class Property;

// The level editor layer of every level. In edit mode (the level has its editor and the role edits)
// the wheel and the middle button steer the view, F1 lists every editable class, F2 and F3 open the
// level's and the editor's settings, and the property panel edits the chosen object in place. The
// editor changes the running level in memory only: it cannot save a level.
class ContextEditor : public Context {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float PANEL_WIDTH = 150.0f;
    // Properties with these flags stay out of the panel: constructors and hidden ones.
    static constexpr int PANEL_EXCLUDED_FLAGS = 0x90;
    static constexpr int KEY_F1 = 59;
    static constexpr int KEY_F2 = 60;
    static constexpr int KEY_F3 = 61;
    static constexpr int KEY_LEFT_SHIFT = 42;
    static constexpr uint32_t PANEL_LINE_COLOUR = 0xFF408080u;
    static constexpr uint32_t PANEL_LINE_END_COLOUR = 0xFF80FFFFu;
    static constexpr uint32_t GRID_COLOUR = 0x20FFFFFFu;
    static constexpr float SHIFT_CIRCLE_RADIUS = 150.0f;
    static constexpr uint32_t SHIFT_CIRCLE_COLOUR = 0xFF0080FFu;

    ContextEditor();
    ~ContextEditor() override;

    // The base object's properties, then "bShowHulls", "bShowBezierPaths", "bShowTriggerAreas",
    // "editorCamera" (x, y, z), "levelName" and the class-list button "showClassConstructors".
    void addPropertiesTo(PropertyContainer* list) override;
    // In edit mode the view starts where it was stored; in play with the debug lock closed the overlay
    // switches are turned off.
    void netPostReplicate() override;
    // Stores the editor's view and moves the game layer's camera there at once; the depth stays
    // between -6400 and -25.
    void setCamera(float x, float y, float z);

    // Shows the object's properties in the panel; null closes it. The old panel is destroyed only after
    // the running event or call has returned.
    void editObject(RyxBase* object);
    RyxBase* getEditedObject() const { return editedObject.target; }
    // The list of every editable class, sorted by name, each ready to be created at the pointer.
    void showClassConstructors();
    // Lays the panel out again at its position.
    void relayout();
    // The row for the property and, for groups, the rows of its children.
    EditorWidget* makeGUI(Property* property);
    // The panel's top row, or null.
    EditorWidget* panel() const;

    // The panel's nodes are the editor's own: level files and packets carry the editor without them.
    void netSerialize(Packet& packet) override;
    void netSerializeCompact(Packet& packet) override;
    void tickContents(double time, double dt) override;
    void renderContents() override;
    bool handleEvent(Event& event) override;
    bool handlePostEvent(Event& event) override;

    std::u16string levelName = u"none";
    bool bShowHulls = true;
    bool bShowBezierPaths = true;
    bool bShowTriggerAreas = true;
    // Hides the editor icons and labels.
    bool bCleanView = false;
    // The focused object's position when it gained the focus, for ctrl+Z.
    V3 savedPosition;
    std::unique_ptr<ContextEditorView> palette;
    ObjectLink editedObject{this};
    // The edited object's property list, and the panel's rows.
    RyxBase* dataRoot;
    RyxBase* panelRoot;
    // Top-centre of the property panel: its home and where it is now.
    V3 panelHome{300.0f, 230.0f, 0.0f};
    V3 panelPosition;
    // The editor's view position, stored in the level file.
    V3 editorCamera{0.0f, 0.0f, -400.0f};

  private:
    // Moves the trees out of the panel, to be destroyed at the next tick.
    void retire(RyxBase* tree);
    void steerView();
    void readFunctionKeys();
    void drawPanelLine();
    void drawGrid() const;
    bool isInsidePanel(const RyxBase* object) const;
    static bool hasTheme();
    // Runs the step with the panel's nodes taken out of the child list, then puts them back.
    template <class Step> void withoutOwnNodes(Step step);

    // Old panels, neither ticked nor drawn, until the next tick.
    RyxBase* retiredRoot;
    // Cut when something else (the screen stack) destroyed the palette.
    ObjectLink paletteLink{this};
};
