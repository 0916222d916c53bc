#pragma once
#include "language/EnglishTexts.h"
#include "text/TextTable.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Every text the game shows, one row per language, addressed by string id (language/StringIds.h)
// or by identifier. Reads no file: the rows are constants of the program.
class Language : public TextTable {
  public:
    static constexpr int NUM_STRING_IDS = 859;
    static constexpr int NUM_LANGUAGES = 1;
    static constexpr int LANGUAGEISOCODE = 2;
    static constexpr int LANGUAGEREADINGORDER = 4;

    // The texts of one language by string id; a null entry is a missing text.
    using Row = std::array<const char16_t*, NUM_STRING_IDS>;

    // The built-in rows.
    Language();
    // The given rows, row 0 first; each must be complete (fatal otherwise).
    explicit Language(std::span<const Row> rows);
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // The text of the id in the selected language (row 0 until one is selected); an id outside
    // 0-858 gives "" and a log line.
    const char16_t* getText(int id) const override;
    // The text of the identifier; an unknown one is fatal when reportError is set, else "".
    const char16_t* getTextByString(std::u16string_view name, bool reportError) const;
    bool hasString(std::u16string_view name) const;
    // The text of the identifier, replaced in touch input mode by its "IOS_" variant where one exists.
    const char16_t* getTextForInputMode(std::u16string_view name, int inputMode) const;
    // LANGUAGEISOCODE of a row, read before any language is selected; "" for a row that does not exist.
    const char16_t* getIsoCode(int row) const;

    // Selects a row (0 when the index is out of range or disabled), the reading order and the
    // input-code names.
    void setLanguage(int index);
    // Whether the engine's languageMask allows the row.
    static bool isLanguageEnabled(int index);
    int languageCount() const { return static_cast<int>(strings.size() / NUM_STRING_IDS); }

    // The text of the id in row l * 859 + id; every entry points at static storage.
    std::vector<const char16_t*> strings;
    std::unordered_map<std::u16string, int> nameToId;
    // -1 until the first setLanguage.
    int currentLanguage = -1;

  private:
    void registerStringIds();
    void fillTexts(std::span<const Row> rows);
    void checkCompleteness() const;
    void updateInputCodeNames();
    int textRow() const { return currentLanguage < 0 ? 0 : currentLanguage; }
};

// The engine's language object, when it is the game's.
Language* getLanguage();
