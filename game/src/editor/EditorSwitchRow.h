#pragma once
#include "editor/EditorWidget.h"

// A boolean: a click toggles it unless it is read-only.
class EditorSwitchRow : public EditorWidget {
  public:
    using EditorWidget::EditorWidget;

    bool handleEvent(Event& event) override;
};
