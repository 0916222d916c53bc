/*
 * Builds, multiplies, inverts and applies 4x4 matrices in the Direct3D convention: points are row
 * vectors, translation sits in the fourth row, and views are left-handed. Results are returned
 * through the out pointer, which is also the return value so that calls can be nested. The
 * multiplication, inverse and point transform finish their arithmetic in locals before writing, so
 * their output may be one of their inputs.
 */
#include "ryx/platform/D3DXMath.h"

#include <cmath>

namespace {

D3DXVECTOR3 subtract(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The order of operands sets the sign: y cross z gives +x, (0,1,0) with (0,0,1) giving (1,0,0).
D3DXVECTOR3 cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A zero vector stays zero.
D3DXVECTOR3 normalize(const D3DXVECTOR3& v) {
    const float length = std::sqrt(dot(v, v));
    if (length == 0.0f) {
        return {};
    }
    return {v.x / length, v.y / length, v.z / length};
}

D3DXMATRIX zeroMatrix() {
    D3DXMATRIX result;
    for (auto& row : result.m) {
        for (float& element : row) {
            element = 0.0f;
        }
    }
    return result;
}

} // namespace

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = zeroMatrix();
    out->_11 = out->_22 = out->_33 = out->_44 = 1.0f;
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    *out = zeroMatrix();
    // w and h are the view's size on the near plane: x = w / 2 at z = zn becomes zn, and dividing
    // by the resulting w, also zn, gives 1.
    out->_11 = 2.0f * zn / w;
    out->_22 = 2.0f * zn / h;
    // Maps zn to depth 0 and zf to 1 after the division. For zn = 1 and zf = 5 the terms are 1.25
    // and -1.25: z = 5 gives 6.25 - 1.25 = 5, over w = 5.
    out->_33 = zf / (zf - zn);
    // Copies the view-space z into w, which is what makes distant things smaller.
    out->_34 = 1.0f;
    out->_43 = zn * zf / (zn - zf);
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    const D3DXVECTOR3 zAxis = normalize(subtract(*at, *eye));
    // When up is parallel to the viewing direction the cross product is zero, and both x and y
    // axes end up zero.
    const D3DXVECTOR3 xAxis = normalize(cross(*up, zAxis));
    // Needs no normalising, being the product of two perpendicular unit vectors.
    const D3DXVECTOR3 yAxis = cross(zAxis, xAxis);
    *out = zeroMatrix();
    // The axes go into columns, so multiplying a row vector yields its dot product with each axis.
    out->_11 = xAxis.x;
    out->_21 = xAxis.y;
    out->_31 = xAxis.z;
    out->_12 = yAxis.x;
    out->_22 = yAxis.y;
    out->_32 = yAxis.z;
    out->_13 = zAxis.x;
    out->_23 = zAxis.y;
    out->_33 = zAxis.z;
    // Moves the eye to the origin, with the offset measured along the camera's own axes.
    out->_41 = -dot(xAxis, *eye);
    out->_42 = -dot(yAxis, *eye);
    out->_43 = -dot(zAxis, *eye);
    out->_44 = 1.0f;
    return out;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
    const auto& a = m->m;
    // 2x2 minors of the upper two rows (s) and of the lower two rows (c).
    const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    // Expands the determinant by pairs of rows; the same twelve minors serve all sixteen elements
    // below.
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Reported before the singular case is tested, so the caller receives the 0 too.
    if (determinant) {
        *determinant = det;
    }
    if (det == 0.0f) {
        // A singular matrix leaves the output untouched, so the return value has to be checked
        // before using it.
        return nullptr;
    }
    const float inv = 1.0f / det;
    D3DXMATRIX r;
    // Each element is a cofactor, already transposed, divided by the determinant. Collecting them
    // in r keeps a readable while out may be the same matrix.
    r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * inv;
    r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * inv;
    r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * inv;
    r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * inv;
    r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * inv;
    r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * inv;
    r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * inv;
    r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * inv;
    r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * inv;
    r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * inv;
    r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * inv;
    r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * inv;
    r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * inv;
    r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * inv;
    r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * inv;
    r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * inv;
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
    const float sy = std::sin(yaw), cy = std::cos(yaw);
    const float sp = std::sin(pitch), cp = std::cos(pitch);
    const float sr = std::sin(roll), cr = std::cos(roll);
    D3DXMatrixIdentity(out);
    // The angles are in radians, and the product applies roll about z first, then pitch about x,
    // then yaw about y. A yaw of a quarter turn alone takes (0, 0, 1) to (1, 0, 0).
    out->_11 = cr * cy + sr * sp * sy;
    out->_12 = sr * cp;
    out->_13 = sr * sp * cy - cr * sy;
    out->_21 = cr * sp * sy - sr * cy;
    out->_22 = cr * cp;
    out->_23 = sr * sy + cr * sp * cy;
    out->_31 = cp * sy;
    out->_32 = -sp;
    out->_33 = cp * cy;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
    D3DXMatrixIdentity(out);
    out->_11 = sx;
    out->_22 = sy;
    out->_33 = sz;
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    D3DXMatrixIdentity(out);
    out->_41 = x;
    out->_42 = y;
    out->_43 = z;
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    D3DXMATRIX product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // With row vectors the product applies a first and b second, so world times view takes
            // a point through world before view.
            product.m[row][column] = a->m[row][0] * b->m[0][column] + a->m[row][1] * b->m[1][column] +
                                     a->m[row][2] * b->m[2][column] + a->m[row][3] * b->m[3][column];
        }
    }
    *out = product;
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    const float x = v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41;
    const float y = v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42;
    const float z = v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43;
    // For a matrix with a perspective part this w differs from 1, and the division below brings
    // the point back to ordinary coordinates. The matrix must not take the point to w = 0.
    const float w = v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44;
    *out = {x / w, y / w, z / w};
    return out;
}
