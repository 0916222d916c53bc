#pragma once
#include "render/Skin.h"

#include <cstdint>
#include <vector>

class Quad;

// The frame of a split image: one sub-quad per piece texture the frame overlaps, drawn piece by piece
// as one skin of the frame's full size. The sub-quads belong to the pieces.
class TiledTextureMesh : public Skin {
  public:
    TiledTextureMesh(int32_t cols, int32_t rows);

    // Vertex 0 carries the owner's tint for every piece.
    void draw(Renderable* owner) override;
    // Size and vertices from the sub-quads, rows from the top; then uploads.
    void build();

    int32_t cols = 0;
    int32_t rows = 0;
    int32_t count = 0;
    // Row by row from the top left.
    std::vector<Quad*> quads;
};
