#pragma once
#include "PrimitiveAssembly.h"
#include "StageShader.h"

#include <GL/glcorearb.h>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// One vertex as the shader takes it: the clip position, the texture coordinates, the diffuse colour
// and, for its draw, the texture factor and the stage's colour and alpha settings
// (operation, argument 1, argument 2).
struct BatchVertex {
    float x, y, z, w;
    float u, v;
    uint32_t diffuse; // 0xAARRGGBB
    uint32_t factor;  // 0xAARRGGBB
    uint8_t colorStage[4];
    uint8_t alphaStage[4];
};
static_assert(sizeof(BatchVertex) == 40);

// Vertices queued for one GL draw call.
class DrawBatch {
  public:
    // A batch is drawn once it holds this many vertices: the software rasteriser allocates working
    // memory by the size of a draw, and batches of this size keep reusing it instead of touching fresh
    // memory on every frame.
    static constexpr size_t MAX_VERTICES = 512;

    DrawBatch() = default;
    ~DrawBatch();
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    // Creates the vertex array and the stream buffer; needs the current context.
    void create();
    bool isEmpty() const { return vertices.empty(); }
    // Whether vertices of this mode may join the queued ones (not once the batch is full).
    bool accepts(BatchMode mode) const;
    void begin(BatchMode mode);
    void add(const BatchVertex& vertex) { vertices.push_back(vertex); }
    // Notes the stage setup of the draw whose vertices follow, whether its pixels need the alpha test,
    // whether its texels lie one to one on pixel centres and whether its triangles are screen-aligned
    // halves of rectangles; the batch needs one program for all.
    void noteSetup(StageSetup drawSetup, bool bDrawNeedsAlphaTest, bool bDrawTexelExact,
                   bool bDrawScreenAligned);
    StageSetup setup() const { return batchSetup; }
    bool needsAlphaTest() const { return bAlphaTest; }
    // Whether every draw's texels lie one to one on pixel centres, so the nearest texel is what a
    // linear filter would read.
    bool isTexelExact() const { return bTexelExact; }
    // Whether every draw's triangles are screen-aligned halves of rectangles.
    bool isScreenAligned() const { return bScreenAligned; }
    // Draws the queued vertices with the GL state as it is and empties the batch.
    void draw();
    // Empties the batch without drawing.
    void drop();

    uint32_t drawCalls = 0;

  private:
    BatchMode mode = BatchMode::Triangles;
    std::vector<BatchVertex> vertices;
    StageSetup batchSetup = StageSetup::Factor;
    bool bAlphaTest = false;
    bool bTexelExact = false;
    bool bScreenAligned = false;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
};

} // namespace platform
