#pragma once
#include "render/Renderable.h"

#include <cstdint>

class Quad;
class Texture;

// The loader's progress bar: a background frame with a bar frame over it, shown from its left end
// up to the progress.
class LoaderProgressItem : public Renderable {
  public:
    // A negative background frame draws no background.
    LoaderProgressItem(Texture* texture, int backgroundFrame, int barFrame);
    // Clamped to 0..1.
    void setProgress(float x);
    void render() override;
    // The bar follows the item's transform.
    void update() override;

    Texture* texture;
    int32_t barFrame;
    float progress = 0;
    Renderable bar;

  private:
    Quad* barQuad() const;
};
