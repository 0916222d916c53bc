#pragma once
#include "editor/EditorValueRow.h"

class PropertyPointer;

// An object or resource pointer: typed like a value, and with Ctrl+F (follow the object), Ctrl+G (take
// the object, or its skin, under the pointer) and Ctrl+B (pick a resource from the palette). While the
// row is focused its frame tells whether Ctrl+G would take what is under the pointer; the object it
// points to is joined to the row by a line.
class EditorPointerRow : public EditorValueRow {
  public:
    static constexpr uint32_t ACCEPT_COLOUR = 0xFF00FF00u;
    static constexpr uint32_t REFUSE_COLOUR = 0xFFFF0000u;
    static constexpr uint32_t GUIDE_COLOUR = 0xFF808080u;
    static constexpr uint32_t GUIDE_END_COLOUR = 0xFFFFFFFFu;
    static constexpr int CIRCLE_SEGMENTS = 64;

    explicit EditorPointerRow(Property* property);

    void tick(double time, double dt) override;
    void render() override;
    bool handleEvent(Event& event) override;
    bool handlePreviewEvent(Event& event) override;

    // What Ctrl+G would store for the object: the object itself, its skin, or null when it does not fit.
    RyxBase* grabbable(RyxBase* object) const;

  private:
    PropertyPointer* pointerProperty() const;
    bool isResourcePointer() const;
    // Ctrl+B, Ctrl+G and Ctrl+F; true when one of them was hit.
    bool handleKeys();
    void openPalette();
    void grabHovered();
    void followPointer();
    bool holdsFocus() const;
    void drawGuide();
};
