/*
 * Collects vertices in memory and sends them to GL as one draw call. create fixes the vertex
 * layout once; after that accepts tells whether more vertices may join, begin sets the mode,
 * noteSetup merges the draw's needs into the batch, and the vertices follow. draw uploads and
 * empties the queue. An empty queue is what marks the start of a new batch.
 */
#include "DrawBatch.h"

#include "GlFunctions.h"
#include "StageShader.h"

#include <cstddef>

namespace platform {
namespace {

GLenum glModeOf(BatchMode mode) {
    switch (mode) {
    case BatchMode::Points:
        return GL_POINTS;
    case BatchMode::Lines:
        return GL_LINES;
    case BatchMode::LineStrip:
        return GL_LINE_STRIP;
    default:
        return GL_TRIANGLES;
    }
}

// With a buffer bound to GL_ARRAY_BUFFER, GL takes the attribute pointer as a byte offset into
// that buffer.
const void* offsetOf(size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

} // namespace

DrawBatch::~DrawBatch() {
    // A batch whose create never ran has nothing to delete. Otherwise the GL context must still be
    // current here.
    if (vertexArray != 0) {
        gl.DeleteBuffers(1, &buffer);
        gl.DeleteVertexArrays(1, &vertexArray);
    }
}

void DrawBatch::create() {
    gl.GenVertexArrays(1, &vertexArray);
    gl.BindVertexArray(vertexArray);
    gl.GenBuffers(1, &buffer);
    // The buffer must be bound before the attribute pointers are set, since each one records the
    // buffer bound at that moment.
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    constexpr GLsizei stride = sizeof(BatchVertex);
    gl.VertexAttribPointer(StageShader::POSITION, 4, GL_FLOAT, GL_FALSE, stride,
                           offsetOf(offsetof(BatchVertex, x)));
    gl.VertexAttribPointer(StageShader::TEXCOORD, 2, GL_FLOAT, GL_FALSE, stride,
                           offsetOf(offsetof(BatchVertex, u)));
    // GL_BGRA as the size reads the bytes B, G, R, A of a little-endian 0xAARRGGBB as (r, g, b, a).
    gl.VertexAttribPointer(StageShader::DIFFUSE, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           offsetOf(offsetof(BatchVertex, diffuse)));
    gl.VertexAttribPointer(StageShader::FACTOR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           offsetOf(offsetof(BatchVertex, factor)));
    // The integer variant hands the bytes to the shader as whole numbers, whereas the colours
    // above are normalised to the range 0 to 1.
    gl.VertexAttribIPointer(StageShader::COLOR_STAGE, 4, GL_UNSIGNED_BYTE, stride,
                            offsetOf(offsetof(BatchVertex, colorStage)));
    gl.VertexAttribIPointer(StageShader::ALPHA_STAGE, 4, GL_UNSIGNED_BYTE, stride,
                            offsetOf(offsetof(BatchVertex, alphaStage)));
    // Relies on the attribute locations being consecutive from POSITION to ALPHA_STAGE.
    for (GLuint attribute = StageShader::POSITION; attribute <= StageShader::ALPHA_STAGE; ++attribute) {
        gl.EnableVertexAttribArray(attribute);
    }
}

// An empty batch takes any mode. Line strips can't be joined, as GL would connect the end of one
// to the start of the next. The limit looks only at what is already queued: with 511 vertices
// another triangle is still accepted, which makes 514.
bool DrawBatch::accepts(BatchMode newMode) const {
    return vertices.empty() ||
           (newMode == mode && mode != BatchMode::LineStrip && vertices.size() < MAX_VERTICES);
}

void DrawBatch::begin(BatchMode newMode) {
    mode = newMode;
}

// Must run before the draw's vertices are added, because an empty queue identifies the first draw,
// whose values replace those of the last batch. Afterwards one draw that needs the alpha test
// turns it on for all, while one draw that isn't texel-exact or screen-aligned turns that property
// off for all.
void DrawBatch::noteSetup(StageSetup drawSetup, bool bDrawNeedsAlphaTest, bool bDrawTexelExact,
                          bool bDrawScreenAligned) {
    const bool bFirst = vertices.empty();
    batchSetup = bFirst ? drawSetup : StageShader::combined(batchSetup, drawSetup);
    bAlphaTest = bDrawNeedsAlphaTest || (!bFirst && bAlphaTest);
    bTexelExact = bDrawTexelExact && (bFirst || bTexelExact);
    bScreenAligned = bDrawScreenAligned && (bFirst || bScreenAligned);
}

void DrawBatch::draw() {
    if (vertices.empty()) {
        return;
    }
    gl.BindVertexArray(vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    // Gives the buffer a new store of the exact size, so GL needn't wait for an earlier draw that
    // still reads the old one.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BatchVertex)),
                  vertices.data(), GL_STREAM_DRAW);
    gl.DrawArrays(glModeOf(mode), 0, static_cast<GLsizei>(vertices.size()));
    ++drawCalls;
    // clear keeps the capacity for the next batch. The merged setup stays readable until noteSetup
    // starts afresh.
    vertices.clear();
}

void DrawBatch::drop() {
    vertices.clear();
}

} // namespace platform
