#pragma once
#include "core/Context.h"
#include "object/ObjectLink.h"

#include <string>

class EditorPaletteEntry;
class RuntimeClass;

// The editor's resource palette: every registered resource of a class as a grid of thumbnails over a
// dark purple screen, filtered by typing, zoomed and panned like the editor's view. A press picks the
// hovered thumbnail into the field it was opened for, tells the object, and closes the palette.
class ContextEditorView : public Context {
  public:
    static constexpr uint32_t BACKGROUND_COLOUR = 0xFF400040u;
    static constexpr float GRID_MARGIN = 20.0f;
    // Thumbnails are at most this big.
    static constexpr float THUMBNAIL_SIZE = 40.0f;
    static constexpr float SMALL_SKIN_SCALE = 0.5f;
    static constexpr int BLINK_FRAMES = 8;
    static constexpr uint32_t NAME_COLOUR = 0xFFFFFFFFu;
    static constexpr int NAME_FLAGS = 3;
    static constexpr float NAME_OFFSET_X = 10.0f;
    static constexpr float NAME_OFFSET_Y = -10.0f;
    static constexpr const char16_t* GENERIC_ICON = u"editor_icons:0";
    static constexpr const char16_t* CURRENT_MARK = u"editor_circle:0";

    ContextEditorView();
    ~ContextEditorView() override;

    // Opens the palette for the object's field: a new class rebuilds the grid and centres the view;
    // every call resets the zoom. The caller pushes the palette.
    void pickResource(RyxBase* target, RyxBase** field, RuntimeClass* resourceClass);
    // The scale that keeps a skin of that size within a thumbnail.
    static float thumbnailScale(float width, float height);

    void tickContents(double time, double dt) override;
    void renderContents() override;
    // The palette covers the screens below it: a press on it focuses nothing behind it.
    RyxBase* pick(int& n) override;

    std::u16string filter;
    ObjectLink targetObject{this};
    RyxBase** targetField = nullptr;
    RuntimeClass* requiredClass = nullptr;
    // The role the pick's event runs under: the one current when the palette was opened.
    ObjectLink roleLink{this};

  private:
    void rebuildEntries();
    void layOutEntries();
    void steerView();
    void pickHovered();
    void applyTypedCharacter();
    void applyFilter();
    void drawCurrentMark();
    void drawHoveredNames();
};
