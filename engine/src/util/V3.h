#pragma once

// A point or direction in world space.
struct V3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    V3() = default;
    V3(float x, float y, float z) : x(x), y(y), z(z) {}

    V3 operator+(const V3& other) const { return {x + other.x, y + other.y, z + other.z}; }
    V3 operator-(const V3& other) const { return {x - other.x, y - other.y, z - other.z}; }
    V3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    bool operator==(const V3& other) const = default;

    float squaredLength() const { return x * x + y * y + z * z; }
    float length() const;
    float distance(const V3& other) const;
    // Strictly inside: a point exactly radius away is outside.
    bool isWithinRadius(const V3& other, float radius) const;
    // A unit vector in the same direction; the zero vector stays zero.
    V3 normalize() const;

    // Blends each component along an easing curve; t is clamped to 0 to 1 first.
    static V3 interpolate(const V3& a, const V3& b, float t, int type);
    // The cubic Bezier curve from p0 to p1 with control points p0 + tangent0 and p1 - tangent1.
    static V3 bezier(const V3& p0, const V3& tangent0, const V3& p1, const V3& tangent1, float t);

  private:
    float squaredDistance(const V3& other) const;
};
