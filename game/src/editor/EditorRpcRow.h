#pragma once
#include "editor/EditorContainerRow.h"

// A remote call with its arguments below it: Ctrl+X runs the call here.
class EditorRpcRow : public EditorContainerRow {
  public:
    static constexpr char16_t SYMBOL = u'\x82';
    static constexpr uint32_t COLOUR = 0xFFFFC0C0u;

    explicit EditorRpcRow(Property* property);

    bool handleEvent(Event& event) override;

  private:
    // A call on an object no role knows (the constructor of a class row's instance) is not run.
    bool isRunnable() const;
};
