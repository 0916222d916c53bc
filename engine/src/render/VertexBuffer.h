#pragma once
#include "object/RyxBase.h"
#include "render/Vertex.h"

#include <ryx/platform/Direct3DVertexBuffer.h>

#include <cstdint>
#include <memory>
#include <span>

class Texture;

// A small array of vertices mirrored in a device vertex buffer; every draw call of the program goes
// through one. Owners write vertexData and then upload; the device buffer is made at the first draw
// with the vertices as last uploaded, so vertices never drawn cost no device memory. Without a
// graphics device (a headless engine) the vertices stay in memory only and nothing is drawn.
class VertexBuffer : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    explicit VertexBuffer(int n = 0);
    ~VertexBuffer() override;

    // A different size discards the contents and the device buffer.
    void setSize(int n);
    void createDXobject();
    // Copies the vertices to the device buffer, discarding what it held.
    void upload();
    // Vertex 0's colour, which is what draws show; with all, every vertex's colour, uploaded.
    void setColor(D3DCOLOR color, bool all);
    // Draws count vertices from first (all from first on when count is negative), tinted by vertex 0's
    // colour; the texture may be null.
    void draw(Texture* texture, int primitiveType, int first, int count);
    // Draws the vertices once, untextured, from a temporary buffer at world identity: coordinates are
    // world coordinates of the current view. Stage 0 modulates for the draw, so the shape shows its
    // colour whatever the last object drawn left there.
    static void drawUntexturedOnce(std::span<const Vertex> vertices, int primitiveType);

    std::unique_ptr<Vertex[]> vertexData;
    int32_t vertices = 0;
    std::unique_ptr<platform::Direct3DVertexBuffer> dxVBuffer;

  private:
    // The vertices as last uploaded: vertex 0's colour may change after without an upload.
    void copyToDevice();
    void drawPrimitives(int primitiveType, int first, int count);
    void drawDebugOverlays(int primitiveType, int first, int count);

    bool bUploaded = false;
    D3DCOLOR uploadedFirstColor = 0;
};
