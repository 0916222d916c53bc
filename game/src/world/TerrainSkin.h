#pragma once
#include "render/Skin.h"
#include "util/V3.h"

class Quad;
class Terrain;
class TerrainDeco;

// The generated mesh of a decoration strip: 2S vertices for S strip columns (vertex 2i on the row,
// 2i + 1 at the band's outer edge), drawn as a triangle strip with the strip's reference image. Only
// the columns in view, with four to spare on each side, are drawn. A strip without terrain or image,
// or without columns, has no mesh: it draws and hits nothing.
class TerrainSkin : public Skin {
  public:
    static constexpr int SPARE_COLUMNS = 4;
    static constexpr int TRIANGLE_STRIP = 4;
    static constexpr float EXTENT_START = 99999.0f;

    explicit TerrainSkin(TerrainDeco* owner);

    // Rebuilds the mesh from the terrain's heights and normals at the strip's columns.
    void refresh();
    // Empties the mesh.
    void clear();
    bool hasMesh() const { return vertexBuffer.vertices > 0; }
    void draw(Renderable* owner) override;
    // Inside the mesh's rectangle and between the band's two edges at x.
    bool isPointInside(float x, float y, float z) override;
    // The y of the near and far edge at a skin x, interpolated between the two columns around it.
    void sampleEdges(float x, float* nearY, float* farY) const;
    // The first vertex and the vertex count of the columns in view between two world x.
    bool drawRange(float left, float right, int& first, int& count) const;
    // The taper and ramp factor of strip column i.
    float columnFactor(int i) const;

    TerrainDeco* pTerrainDeco;
    V3 firstPoint;
};
