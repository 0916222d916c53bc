#pragma once
#include "editor/EditorWidget.h"

#include <string>

class GUIeditBox;

// A value typed as text: when the row gains the focus it grows a second line with an edit box; what is
// committed there is parsed into the property (empty leaves the value, the Delete marker clears it).
class EditorValueRow : public EditorWidget {
  public:
    explicit EditorValueRow(Property* property);

    void layout(V3& cursor, float width) override;
    bool handleEvent(Event& event) override;
    bool handlePostEvent(Event& event) override;
    // What a commit does with the box's text: the Delete marker clears the value, nothing leaves it,
    // anything else is parsed by the property.
    static void commitText(Property& property, const std::u16string& text);

    GUIeditBox* editBox;
    bool bEditing = false;

  private:
    void beginEditing();
    void endEditing();
};
