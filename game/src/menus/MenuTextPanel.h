#pragma once
#include "render/Renderable.h"

#include <string>

// A framed panel with a title: the background of message boxes and in-game panels.
class MenuTextPanel : public Renderable {
  public:
    static constexpr int BORDER = 36;

    MenuTextPanel(V3 position, float width, float height, bool bOpaque, const std::u16string& caption);
    void render() override;

    std::u16string caption;
};
