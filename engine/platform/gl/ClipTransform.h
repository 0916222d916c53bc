#pragma once
#include "ryx/platform/D3DTypes.h"
#include "ryx/platform/D3DXMath.h"

namespace platform {

struct ClipPosition {
    float x, y, z, w;
};

// World, view and projection, and the point they take a vertex to in clip space (row vector times
// world times view times projection, in single precision).
class ClipTransform {
  public:
    ClipTransform();

    bool isValidType(D3DTRANSFORMSTATETYPE type) const;
    void set(D3DTRANSFORMSTATETYPE type, const D3DXMATRIX& matrix);
    const D3DXMATRIX& get(D3DTRANSFORMSTATETYPE type) const;
    ClipPosition apply(float x, float y, float z);

  private:
    D3DXMATRIX& slot(D3DTRANSFORMSTATETYPE type);

    D3DXMATRIX world;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXMATRIX combined;
    bool bCombinedStale = true;
};

} // namespace platform
