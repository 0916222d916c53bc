/*
 * Picks the text a spinner shows for its integer value and draws it scaled to fit. Both
 * constructors fix the step at 1 and set one text source, a text-table base id or a list, and
 * valueText reads that source each time renderValue draws.
 */
#include "menus/ChoiceSpinner.h"

#include "core/Ryx.h"
#include "text/TextTable.h"

ChoiceSpinner::ChoiceSpinner(V3 position, int32_t* value, int32_t minValue, int32_t maxValue,
                             int32_t textIdBase, const std::u16string& caption,
                             const std::u16string& description)
    : Spinner(position, value, minValue, maxValue, 1, caption, description), textIdBase(textIdBase) {}

ChoiceSpinner::ChoiceSpinner(V3 position, int32_t* value, int32_t minValue, int32_t maxValue,
                             const std::vector<std::u16string>* texts, const std::u16string& caption,
                             const std::u16string& description)
    : Spinner(position, value, minValue, maxValue, 1, caption, description), pTexts(texts) {}

std::u16string ChoiceSpinner::valueText() const {
    if (!isValueInRange()) {
        return {};
    }
    // A base other than 0 takes precedence over the list; base 100 with value 2 reads entry 102.
    if (textIdBase != 0) {
        return ryx->pLanguage->getText(textIdBase + *pValue);
    }
    const auto index = static_cast<size_t>(*pValue);
    // The sign is tested too, because a negative value cast to size_t turns into a huge index.
    return *pValue >= 0 && index < pTexts->size() ? (*pTexts)[index] : std::u16string();
}

void ChoiceSpinner::renderValue(float x, float y, float z) {
    const std::u16string text = valueText();
    drawValueText(x, y, z, text, getCaptionFitScale(text));
}
