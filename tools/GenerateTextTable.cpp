// Turns the English text table (content/texts/english.tsv) and the key-code table beside it into
// C++ constants: the texts as UTF-16 literals, the identifiers, and the string ids by identifier.
// Usage: generate_text_table TEXTS.tsv KEYCODES.tsv OUTPUT_FOLDER

#include "language/TextEscapes.h"
#include "util/StringUtils.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int STRING_ID_COUNT = 859;
// With 144 keys from id 11 on, the key names occupy string ids 11 to 154.
constexpr int FIRST_KEY_ID = 11;
constexpr int KEY_COUNT = 144;
// The largest value that fits the uint8_t elements of the generated key-code array.
constexpr int LAST_KEY_CODE = 255;

struct TextRow {
    std::string identifier;
    std::u16string text;
};

std::string sourceName;
int sourceLine = 0;

// Ends the process, so callers carry on as if each check had passed and need no error results.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "generate_text_table: %s:%d: %s\n", sourceName.c_str(), sourceLine, message.c_str());
    std::exit(1);
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) {
        fields.push_back(field);
    }
    // std::getline yields no field after a final tab, so the empty last one is added here. A row
    // of an id and two tabs thus counts as three fields, as rows without identifier and text need.
    if (!line.empty() && line.back() == '\t') {
        fields.emplace_back();
    }
    return fields;
}

// Accepts a capital letter followed by capitals, digits or underscores, a form that can be written
// out as an enumerator.
bool isIdentifier(const std::string& name) {
    if (name.empty() || !(name[0] >= 'A' && name[0] <= 'Z')) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

int parseNumber(const std::string& field) {
    // Only digits pass, so signs and spaces are refused, and the limit of four keeps std::stoi
    // from overflowing.
    if (field.empty() || field.size() > 4 || field.find_first_not_of("0123456789") != std::string::npos) {
        fail("\"" + field + "\" is not a number");
    }
    return std::stoi(field);
}

std::vector<std::vector<std::string>> readRows(const std::string& path, size_t fieldCount) {
    sourceName = path;
    sourceLine = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        fail("cannot be read");
    }
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(file, line)) {
        ++sourceLine;
        std::vector<std::string> fields = splitTabs(line);
        // An empty line splits into no fields and is refused here too, so each line of the file
        // becomes exactly one row.
        if (fields.size() != fieldCount) {
            fail("expected " + std::to_string(fieldCount) + " tab-separated fields");
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

std::vector<TextRow> readTexts(const std::string& path) {
    std::vector<TextRow> rows;
    std::set<std::string> seen;
    for (const std::vector<std::string>& fields : readRows(path, 3)) {
        // The whole file has been read by now, leaving the line at the last row; it is set back to
        // the row under check so that messages point there.
        sourceLine = static_cast<int>(rows.size()) + 1;
        if (parseNumber(fields[0]) != static_cast<int>(rows.size())) {
            fail("ids must run from 0 upward without gaps");
        }
        const std::string& identifier = fields[1];
        // The identifier is inserted only if it is well formed, and a failed insert reveals a
        // repeat. Empty identifiers skip the test and may occur many times.
        if (!identifier.empty() && (!isIdentifier(identifier) || !seen.insert(identifier).second)) {
            fail("bad or repeated identifier \"" + identifier + "\"");
        }
        // The raw field must survive conversion to UTF-16 and back byte for byte. This precedes
        // unescaping, so escapes are compared as they are written.
        if (wideToUtf8(utf8ToWide(fields[2])) != fields[2]) {
            fail("the text is not UTF-8 of the basic multilingual plane");
        }
        const std::optional<std::u16string> text = unescapeText(fields[2]);
        if (!text) {
            fail("a backslash starts no escape (\\\\ or \\uXXXX)");
        }
        // A row without identifier is a placeholder that keeps the ids after it in step.
        if (identifier.empty() && !text->empty()) {
            fail("an id without identifier holds no text");
        }
        rows.push_back({identifier, *text});
    }
    sourceLine = 0;
    if (rows.size() != STRING_ID_COUNT) {
        fail("expected " + std::to_string(STRING_ID_COUNT) + " rows");
    }
    return rows;
}

std::vector<int> readKeyCodes(const std::string& path, const std::vector<TextRow>& texts) {
    std::vector<int> codes;
    for (const std::vector<std::string>& fields : readRows(path, 3)) {
        sourceLine = static_cast<int>(codes.size()) + 1;
        const int id = FIRST_KEY_ID + static_cast<int>(codes.size());
        // Row 0 must carry id 11 and the identifier of text 11, row 1 id 12, and so on. The bound
        // on id is tested before texts[id] is read, so surplus rows cannot index past the table.
        if (parseNumber(fields[0]) != id || id >= STRING_ID_COUNT || fields[1] != texts[id].identifier) {
            fail("expected the key of id " + std::to_string(id) + " in id order");
        }
        const int code = parseNumber(fields[2]);
        // Each code must exceed the one before, which also rules out duplicates.
        if (code < 1 || code > LAST_KEY_CODE || (!codes.empty() && code <= codes.back())) {
            fail("key codes lie in 1-255 and ascend");
        }
        codes.push_back(code);
    }
    sourceLine = 0;
    if (codes.size() != KEY_COUNT) {
        fail("expected " + std::to_string(KEY_COUNT) + " keys");
    }
    return codes;
}

// A UTF-16 literal: printable ASCII as it is, every other unit as a hex escape closing its piece.
std::string literal(const std::u16string& text) {
    std::string out = "u\"";
    for (char16_t unit : text) {
        if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            char buffer[16];
            // A hex escape in C++ takes in all hex digits that follow it. Closing the literal
            // stops that: U+00E9 before "a" becomes u"\x00E9" u"a", which the compiler joins
            // again, where \x00E9a would be read as one number.
            std::snprintf(buffer, sizeof buffer, "\\x%04X\" u\"", static_cast<unsigned>(unit));
            out += buffer;
        }
    }
    return out + "\"";
}

// C++ cannot name a constant after the NULL macro.
std::string constantName(const std::string& identifier) {
    return identifier == "NULL" ? "NULL_TEXT" : identifier;
}

void writeFile(const std::string& path, const std::string& content) {
    std::ifstream existing(path, std::ios::binary);
    std::stringstream old;
    old << existing.rdbuf();
    // An unchanged file is left alone, so its modification time stays and a build has no reason to
    // recompile what depends on it.
    if (existing && old.str() == content) {
        return;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    // Flushing before the test brings buffered write errors to light while they can still be
    // reported.
    if (!file.flush()) {
        sourceName = path;
        fail("cannot be written");
    }
}

std::string header(const std::vector<TextRow>& texts) {
    std::string out =
        "#pragma once\n// Generated from content/texts/english.tsv: the string ids by identifier.\n\n"
        "namespace StringId {\nenum : int {\n";
    for (size_t id = 0; id < texts.size(); ++id) {
        // Rows without identifier get no constant. Each value is written out explicitly, so the
        // gaps they leave do not shift later ids.
        if (!texts[id].identifier.empty()) {
            out += "    " + constantName(texts[id].identifier) + " = " + std::to_string(id) + ",\n";
        }
    }
    return out + "};\n}  // namespace StringId\n";
}

std::string source(const std::vector<TextRow>& texts, const std::vector<int>& keyCodes) {
    std::string out = "// Generated from content/texts/english.tsv and content/texts/keycodes.tsv.\n"
                      "#include \"language/EnglishTexts.h\"\n\n"
                      "const std::array<const char16_t*, ENGLISH_TEXT_COUNT> ENGLISH_TEXTS = {\n";
    // Both text arrays get one entry per row, which makes the string id their index.
    for (const TextRow& row : texts) {
        out += "    " + literal(row.text) + ",\n";
    }
    out += "};\n\nconst std::array<const char16_t*, ENGLISH_TEXT_COUNT> STRING_IDENTIFIERS = {\n";
    for (const TextRow& row : texts) {
        // The identifier is written as it stands in the table, so NULL keeps its name here and
        // only its constant is renamed. A missing one becomes nullptr, not an empty string.
        out += row.identifier.empty() ? "    nullptr,\n" : "    u\"" + row.identifier + "\",\n";
    }
    out += "};\n\nconst std::array<uint8_t, KEY_CODE_COUNT> KEY_CODES = {\n";
    // Codes follow row order, so entry 0 belongs to string id 11 and entry i to id 11 + i.
    for (int code : keyCodes) {
        out += "    " + std::to_string(code) + ",\n";
    }
    return out + "};\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("Usage: generate_text_table TEXTS.tsv KEYCODES.tsv OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    // The texts come first because the key rows are checked against their identifiers. Both tables
    // are fully checked before the first write, so bad input leaves existing output files as they
    // were.
    const std::vector<TextRow> texts = readTexts(argv[1]);
    const std::vector<int> keyCodes = readKeyCodes(argv[2], texts);
    const std::string folder = argv[3];
    writeFile(folder + "/StringIds.h", header(texts));
    writeFile(folder + "/EnglishTexts.cpp", source(texts, keyCodes));
    return 0;
}
