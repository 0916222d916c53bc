#pragma once
#include <string>
#include <vector>

class ContextEditor;
class EditorWidget;

// The editor's panel as text, one line per shown row in drawing order: depth, kind ("container",
// "rpc", "class", "switch", "subobject", "pointer", "value" or "plain"), name, value (units below
// U+0020 as \uXXXX), centre x and y ("%.1f"), width, height and "ro" when read-only, tab-separated.
class EditorPanelListing {
  public:
    static std::vector<std::string> list(const ContextEditor& editor);
    static const char* kindOf(const EditorWidget& row);

  private:
    static void listRow(const EditorWidget& row, int depth, std::vector<std::string>& lines);
    static std::string escapeControls(const std::u16string& text);
};
