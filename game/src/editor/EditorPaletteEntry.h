#pragma once
#include "object/RyxBase.h"
#include "render/Renderable.h"

#include <string>

// One thumbnail of the resource palette: the resource's registered name and the sprite that shows it.
class EditorPaletteEntry : public RyxBase {
  public:
    explicit EditorPaletteEntry(std::u16string resourceName);

    // Hovered: the sprite is shown and holds the current context's pointer.
    void tick(double time, double dt) override;
    void render() override;

    Renderable sprite;
    std::u16string resourceName;
    bool bHover = false;
};
