#pragma once
#include "editor/EditorWidget.h"

// An embedded object: Ctrl+F opens it in the panel and gives it the focus.
class EditorSubObjectRow : public EditorWidget {
  public:
    static constexpr char16_t SYMBOL = u'\x81';

    explicit EditorSubObjectRow(Property* property);

    bool handleEvent(Event& event) override;
};
