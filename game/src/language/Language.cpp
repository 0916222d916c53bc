/*
 * Keeps the texts of all languages in one flat table, row after row, and looks them up by id or
 * identifier. The constructor registers the identifiers, copies the rows and then checks them for
 * gaps. setLanguage picks the row that getText reads and refreshes what depends on it.
 */
#include "language/Language.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"

#include <algorithm>

namespace {
const std::u16string TOUCH_PREFIX = u"IOS_";
const std::u16string RIGHT_TO_LEFT = u"RTL";
} // namespace

// Views the single English array as a span of one row.
Language::Language() : Language(std::span<const Row, NUM_LANGUAGES>(&ENGLISH_TEXTS, NUM_LANGUAGES)) {}

Language::Language(std::span<const Row> rows) {
    strings.assign(rows.size() * NUM_STRING_IDS, nullptr);
    registerStringIds();
    fillTexts(rows);
    checkCompleteness();
}

void Language::registerStringIds() {
    for (int id = 0; id < NUM_STRING_IDS; ++id) {
        if (const char16_t* identifier = STRING_IDENTIFIERS[id]) {
            // emplace keeps the first id if an identifier occurs twice.
            nameToId.emplace(identifier, id);
        }
    }
}

void Language::fillTexts(std::span<const Row> rows) {
    for (size_t row = 0; row < rows.size(); ++row) {
        // Row 1 would start at entry 859, straight after the last id of row 0.
        std::copy(rows[row].begin(), rows[row].end(),
                  strings.begin() + static_cast<ptrdiff_t>(row * NUM_STRING_IDS));
    }
}

void Language::checkCompleteness() const {
    for (int row = 0; row < languageCount(); ++row) {
        for (int id = 0; id < NUM_STRING_IDS; ++id) {
            if (!strings[row * NUM_STRING_IDS + id]) {
                // Row 0's text names the gap in the message; if row 0 lacks it too, the name is
                // empty.
                const char16_t* english = strings[id] ? strings[id] : u"";
                RYX_ERROR_AS(u"Language::Language", u"String %d ('%s') is missing from language %d.", id,
                             std::u16string(english), row);
            }
        }
    }
}

const char16_t* Language::getText(int id) const {
    if (id < 0 || id >= NUM_STRING_IDS) {
        RYX_LOG(u"String id %d is out of range.", id);
        return u"";
    }
    return strings[textRow() * NUM_STRING_IDS + id];
}

const char16_t* Language::getTextByString(std::u16string_view name, bool reportError) const {
    const auto found = nameToId.find(std::u16string(name));
    if (found != nameToId.end()) {
        return getText(found->second);
    }
    if (reportError) {
        RYX_ERROR(u"Unknown string identifier '%s'", std::u16string(name));
    }
    return u"";
}

bool Language::hasString(std::u16string_view name) const {
    return nameToId.contains(std::u16string(name));
}

const char16_t* Language::getTextForInputMode(std::u16string_view name, int inputMode) const {
    const std::u16string touchName = TOUCH_PREFIX + std::u16string(name);
    // The variant is looked up first because asking for an unknown name with error reporting on is
    // fatal.
    if (inputMode == RyxInput::INPUT_MODE_TOUCH && hasString(touchName)) {
        return getTextByString(touchName, true);
    }
    return getTextByString(name, false);
}

const char16_t* Language::getIsoCode(int row) const {
    return row >= 0 && row < languageCount() ? strings[row * NUM_STRING_IDS + LANGUAGEISOCODE] : u"";
}

void Language::setLanguage(int index) {
    // Must be set before the reading order is fetched, since getText reads the selected row.
    currentLanguage = index;
    if (index < 0 || index >= languageCount() || !isLanguageEnabled(index)) {
        currentLanguage = 0;
    }
    bRightToLeft = 0;
    // RIGHT_TO_LEFT is a string object, so this compares characters, not addresses.
    if (getText(LANGUAGEREADINGORDER) == RIGHT_TO_LEFT) {
        bRightToLeft = 1;
    }
    updateInputCodeNames();
}

// An empty mask allows every row. With the mask "101" rows 0 and 2 are allowed, row 1 is not, nor
// is any row past the end; the unsigned cast turns a negative index into a huge one that fails the
// size test.
bool Language::isLanguageEnabled(int index) {
    const std::u16string mask = ryx ? ryx->languageMask : std::u16string();
    if (mask.empty()) {
        return true;
    }
    return static_cast<unsigned>(index) < mask.size() && mask[static_cast<unsigned>(index)] == u'1';
}

void Language::updateInputCodeNames() {
    if (ryx && ryx->pRyxInput) {
        ryx->pRyxInput->fillInputCodeNames(*this);
    }
}

// Null when there is no engine, the slot is empty or it holds another kind of text table.
Language* getLanguage() {
    return ryx ? dynamic_cast<Language*>(ryx->pLanguage.get()) : nullptr;
}
