/*
 * Parsing is one pass over the text: readFile loads the whole file and hands it to parse, which
 * cuts comments, takes the first word of a line as the statement and lets readInt and readCell
 * pull the arguments from the same stream. Faults within a line throw with a "file:line: " prefix
 * built once per line. Checks that depend on several statements wait until the last line is read,
 * so statements may come in any order, and a repeated one overwrites the earlier value.
 */
#include "FontRecipe.h"

#include "ContentError.h"

#include <fstream>
#include <sstream>

namespace {

constexpr int MAX_CELL = 0xFFFF;

std::string facePath(const std::string& name) {
    return name.starts_with("/") ? name : std::string(FontRecipe::SYSTEM_FONT_FOLDER) + name;
}

// Base 0 lets the prefix choose the number system, so "0x1F" reads as 31 and "010" as 8. Both
// bounds are inclusive.
int readInt(std::istringstream& in, const std::string& where, int low, int high) {
    std::string field;
    if (!(in >> field)) {
        throw ContentError(where + "a number is missing");
    }
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(field, &used, 0);
    } catch (const std::exception&) {
        // A failed conversion leaves no character used. As a field read with >> is never empty,
        // the size comparison below then rejects it together with trailing text such as "12px".
        used = 0;
    }
    if (used != field.size() || value < low || value > high) {
        throw ContentError(where + "'" + field + "' is not a number from " + std::to_string(low) + " to " +
                           std::to_string(high));
    }
    return value;
}

FontRecipe::CellOverride readCell(std::istringstream& in, const std::string& where) {
    std::string what;
    in >> what;
    FontRecipe::CellOverride cell;
    if (what == "blank") {
        cell.blankWidth = readInt(in, where, 1, 64);
    } else if (what == "bar") {
        cell.barWidth = readInt(in, where, 1, 64);
    } else if (what.starts_with("U+") && what.size() > 2) {
        size_t used = 0;
        try {
            cell.codePoint = char32_t(std::stoul(what.substr(2), &used, 16));
        } catch (const std::exception&) {
            used = 0;
        }
        // All text after "U+" must be hexadecimal: "U+2714" has 6 characters and uses 4, which
        // matches 6 - 2.
        if (used != what.size() - 2) {
            throw ContentError(where + "'" + what + "' is not a code point");
        }
    } else {
        throw ContentError(where + "expected U+XXXX, blank WIDTH or bar WIDTH");
    }
    return cell;
}

} // namespace

FontRecipe FontRecipe::parse(const std::string& text, const std::string& fileName) {
    FontRecipe recipe;
    std::istringstream lines(text);
    std::string line;
    for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
        const size_t hash = line.find('#');
        std::istringstream in(hash == std::string::npos ? line : line.substr(0, hash));
        const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
        std::string statement;
        if (!(in >> statement)) {
            continue;
        }
        if (statement == "face" || statement == "symbols") {
            std::string name;
            if (!(in >> name)) {
                throw ContentError(where + "a face file is missing");
            }
            (statement == "face" ? recipe.face : recipe.symbolFace) = facePath(name);
        } else if (statement == "size") {
            recipe.pixelSize = readInt(in, where, 4, 200);
        } else if (statement == "capitals") {
            recipe.capitalsRow = readInt(in, where, 0, 100);
        } else if (statement == "lowercase") {
            recipe.lowercaseRow = readInt(in, where, 0, 100);
        } else if (statement == "outline") {
            recipe.outline = readInt(in, where, 0, 4);
        } else if (statement == "cells") {
            recipe.firstCell = readInt(in, where, 0, MAX_CELL);
            // The first cell just read is the lower bound here, so the range holds at least one
            // cell and never runs backwards.
            recipe.lastCell = readInt(in, where, recipe.firstCell, MAX_CELL);
        } else if (statement == "identity") {
            recipe.bIdentity = true;
        } else if (statement == "pages") {
            recipe.pages = readInt(in, where, 1, 16);
        } else if (statement == "cell") {
            const int symbol = readInt(in, where, 0, MAX_CELL);
            recipe.overrides[symbol] = readCell(in, where);
        } else {
            throw ContentError(where + "unknown statement '" + statement + "'");
        }
    }
    // The size statement accepts nothing below 4, so a size of 0 can only mean that the statement
    // was absent.
    if (recipe.face.empty() || recipe.pixelSize == 0) {
        throw ContentError(fileName + ": a face and a size are needed");
    }
    if (recipe.symbolFace.empty()) {
        recipe.symbolFace = recipe.face;
    }
    // This has to wait for the end of the text, because the identity statement may follow the
    // cells statement.
    if (!recipe.bIdentity && recipe.lastCell > 255) {
        throw ContentError(fileName + ": code page cells end at 255");
    }
    return recipe;
}

FontRecipe FontRecipe::readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ContentError(path + ": cannot be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path);
}
