#pragma once

// Row-vector 4x4 matrices and vectors in the layout of the D3DX utility library: a point is a row
// vector multiplied from the left, the translation is the fourth row (_41, _42, _43).
struct D3DXVECTOR3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct D3DXMATRIX {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
// Left-handed perspective projection of a view volume w by h at the near plane zn, far plane zf.
D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float w, float h, float zn, float zf);
// Left-handed view matrix from the eye towards the target with the given up direction.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
// The inverse of m, or null (out untouched) when the determinant is exactly 0.
// The determinant is stored through determinant when that is not null.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m);
// Roll about z, then pitch about x, then yaw about y.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
// a then b: out = a × b; out may be a or b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
// The point (x, y, z, 1) × m, divided by its w; out may be v.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
