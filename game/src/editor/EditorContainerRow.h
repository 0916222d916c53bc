#pragma once
#include "editor/EditorWidget.h"

// A row for a group of properties: a click expands or collapses it; expanded, its child rows follow
// below it, indented.
class EditorContainerRow : public EditorWidget {
  public:
    static constexpr char16_t SYMBOL = u'\x80';
    static constexpr uint32_t COLOUR = 0x800000FFu;
    // The children's indent on the left.
    static constexpr float INDENT = 10.0f;

    EditorContainerRow(Property* property, char16_t symbolCharacter, uint32_t frameColour,
                       bool bExpandedAtFirst);

    void layout(V3& cursor, float width) override;
    bool handleEvent(Event& event) override;

    bool bExpanded;
};
