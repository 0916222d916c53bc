#pragma once
#include "menus/Spinner.h"

#include <vector>

// A spinner that shows a text for each value: the text-table entry textIdBase + value, or the element
// of a list of texts; long texts shrink to the frame.
class ChoiceSpinner : public Spinner {
  public:
    ChoiceSpinner(V3 position, int32_t* value, int32_t minValue, int32_t maxValue, int32_t textIdBase,
                  const std::u16string& caption, const std::u16string& description);
    // The list is not owned and must outlive the spinner.
    ChoiceSpinner(V3 position, int32_t* value, int32_t minValue, int32_t maxValue,
                  const std::vector<std::u16string>* texts, const std::u16string& caption,
                  const std::u16string& description);

    void renderValue(float x, float y, float z) override;
    // Empty for a value outside the range or outside the list.
    std::u16string valueText() const override;

    // 0 when the list gives the texts.
    int32_t textIdBase = 0;
    const std::vector<std::u16string>* pTexts = nullptr;
};
