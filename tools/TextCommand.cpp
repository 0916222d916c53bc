// ryxtool text: the built-in English texts and the input-code names, with the data file's escapes.

#include "RyxToolCommands.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ByteBuffer.h"
#include "io/MemoryIniFile.h"
#include "language/Language.h"
#include "language/TextEscapes.h"
#include "object/EventDispatcher.h"
#include "util/StringUtils.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void printStringText(const Language& language, int id) {
    const char16_t* identifier = STRING_IDENTIFIERS[id];
    // An id without an identifier keeps its tab, leaving the middle column empty, so the text is
    // still the third column.
    std::printf("%d\t%s\t%s\n", id, identifier ? wideToUtf8(identifier).c_str() : "",
                escapeText(language.getText(id)).c_str());
}

// The string id that the argument names, by number or identifier; -1 for none.
int findId(const Language& language, const std::string& argument) {
    // At most four digits are read as a number, which keeps stoi within int. A longer run of
    // digits, such as "12345", is looked up as an identifier instead.
    if (!argument.empty() && argument.find_first_not_of("0123456789") == std::string::npos &&
        argument.size() <= 4) {
        const int id = std::stoi(argument);
        return id < Language::NUM_STRING_IDS ? id : -1;
    }
    const auto found = language.nameToId.find(utf8ToWide(argument));
    return found == language.nameToId.end() ? -1 : found->second;
}

// The objects are installed in the global ryx, config and dispatcher first, then input and
// language. The names are read after the language is set.
int printInputNames() {
    ryx->pConfig = std::make_unique<MemoryIniFile>(ByteBuffer());
    ryx->pEventDispatcher = std::make_unique<EventDispatcher>();
    ryx->pRyxInput = std::make_unique<RyxInput>();
    ryx->pLanguage = std::make_unique<Language>();
    getLanguage()->setLanguage(0);
    for (int code = 0; code < RyxInput::INPUT_CODE_COUNT; ++code) {
        std::printf("%d\t%s\n", code, escapeText(ryx->pRyxInput->inputCodeNames[code]).c_str());
    }
    return EXIT_SUCCESS;
}

} // namespace

int runTextCommand(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        return RYXTOOL_EXIT_USAGE;
    }
    if (args.size() == 1 && args[0] == "--input-names") {
        return printInputNames();
    }
    // This path works with a Language of its own and does not touch the global objects that
    // printInputNames() sets up.
    Language language;
    language.setLanguage(0);
    if (args.empty()) {
        for (int id = 0; id < Language::NUM_STRING_IDS; ++id) {
            printStringText(language, id);
        }
        return EXIT_SUCCESS;
    }
    const int id = findId(language, args[0]);
    // An id past the end and an unknown identifier both arrive as -1 and give the fault code,
    // while too many arguments give the usage code.
    if (id < 0) {
        std::fprintf(stderr, "ryxtool: text: no string id or identifier '%s'.\n", args[0].c_str());
        return RYXTOOL_EXIT_FAULT;
    }
    printStringText(language, id);
    return EXIT_SUCCESS;
}
