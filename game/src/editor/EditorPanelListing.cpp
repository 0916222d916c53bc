/*
 * Writes the property panel as text, one line per row, with a parent before its children. The
 * columns are split by tabs: depth, kind, name, value, x, y, width and height, then "ro" for
 * read-only properties. Without an open panel the list is empty, and the children of a collapsed
 * group are left out because the iterator passes over skipped ones.
 */
#include "editor/EditorPanelListing.h"

#include "editor/ContextEditor.h"
#include "editor/EditorClassRow.h"
#include "editor/EditorContainerRow.h"
#include "editor/EditorPointerRow.h"
#include "editor/EditorRpcRow.h"
#include "editor/EditorSubObjectRow.h"
#include "editor/EditorSwitchRow.h"
#include "editor/EditorValueRow.h"
#include "object/ChildIterator.h"
#include "object/Property.h"
#include "util/StringUtils.h"

#include <cstdio>

namespace {
constexpr char16_t LISTING_FIRST_PRINTABLE = 0x20;
} // namespace

std::vector<std::string> EditorPanelListing::list(const ContextEditor& editor) {
    std::vector<std::string> lines;
    if (const EditorWidget* top = editor.panel()) {
        listRow(*top, 0, lines);
    }
    return lines;
}

// The first match wins, so a derived row must be tested before its base: EditorClassRow is also an
// EditorContainerRow and would otherwise be listed as "container".
const char* EditorPanelListing::kindOf(const EditorWidget& row) {
    if (dynamic_cast<const EditorClassRow*>(&row)) {
        return "class";
    }
    if (dynamic_cast<const EditorRpcRow*>(&row)) {
        return "rpc";
    }
    if (dynamic_cast<const EditorContainerRow*>(&row)) {
        return "container";
    }
    if (dynamic_cast<const EditorSwitchRow*>(&row)) {
        return "switch";
    }
    if (dynamic_cast<const EditorSubObjectRow*>(&row)) {
        return "subobject";
    }
    if (dynamic_cast<const EditorPointerRow*>(&row)) {
        return "pointer";
    }
    if (dynamic_cast<const EditorValueRow*>(&row)) {
        return "value";
    }
    return "plain";
}

void EditorPanelListing::listRow(const EditorWidget& row, int depth, std::vector<std::string>& lines) {
    const Property& property = *row.property;
    const float x = row.xform._41;
    const float y = row.xform._42;
    char place[96];
    std::snprintf(place, sizeof place, "%.1f\t%.1f\t%d\t%d", static_cast<double>(x), static_cast<double>(y),
                  row.width, row.rowHeight);
    std::string line = std::to_string(depth) + "\t" + kindOf(row) + "\t" +
                       escapeControls(property.getName()) + "\t" + escapeControls(property.toString()) +
                       "\t" + place;
    if (property.flags & Property::READ_ONLY) {
        line += "\tro";
    }
    lines.push_back(line);
    // The iterator wants a mutable object, hence the cast; the walk itself changes no row.
    for (ChildIterator it(const_cast<EditorWidget*>(&row), 0); !it.bDone; it.next()) {
        if (const auto* child = dynamic_cast<const EditorWidget*>(static_cast<RyxBase*>(it.current))) {
            listRow(*child, depth + 1, lines);
        }
    }
}

std::string EditorPanelListing::escapeControls(const std::u16string& text) {
    std::u16string escaped;
    for (char16_t c : text) {
        if (c < LISTING_FIRST_PRINTABLE) {
            // Six characters and the closing zero fit, as values below 0x20 never need more than
            // the four digits.
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
            escaped += utf8ToWide(code);
        } else {
            escaped.push_back(c);
        }
    }
    return wideToUtf8(escaped);
}
