#pragma once
#include "editor/EditorContainerRow.h"

// An entry of the class list: the class's constructor call with its arguments below it, collapsed;
// Ctrl+X creates the row's fresh instance at the pointer. A row whose class has no factory, or whose
// instance was created already, does nothing.
class EditorClassRow : public EditorContainerRow {
  public:
    explicit EditorClassRow(Property* property);

    bool handleEvent(Event& event) override;

  private:
    void createInstance();
};
