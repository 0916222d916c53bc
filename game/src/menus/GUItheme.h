#pragma once
#include <array>
#include <cstdint>
#include <string>

class FontQuad;
class GUIitem;

// Metrics, font and per-style skins of the editor's GUI items.
class GUItheme {
  public:
    // The style that leaves an item without frames.
    static constexpr int STYLE_NONE = 0;
    static constexpr int STYLE_EDIT_BOX = 7;

    GUItheme(int32_t defaultHeight, int32_t captionGap, int32_t border, std::array<int32_t, 4> innerRect,
             FontQuad* font);
    GUItheme(const GUItheme&) = delete;
    GUItheme& operator=(const GUItheme&) = delete;
    virtual ~GUItheme() = default;

    // Gives the item the three frames of the style's skin; an unknown style is a fatal error.
    virtual void setStyle(GUIitem* item, int style) = 0;

    int32_t defaultHeight;
    int32_t captionGap;
    int32_t border;
    std::array<int32_t, 4> innerRect;
    FontQuad* font;

  protected:
    // Looks the skin up (a missing one is fatal) and hands it to the item.
    static void applySkin(GUIitem* item, const std::u16string& skinName);
};
