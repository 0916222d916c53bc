#pragma once
#include "object/RyxBase.h"
#include "util/V3.h"

#include <cstdint>

// One cubic Bezier piece of a simple route, with its arc length estimated once from straight chords.
class SimpleBezierSegment : public RyxBase {
  public:
    static constexpr int32_t SAMPLE_COUNT = 8;

    // The curve through p0 and p1 with control points p0 + h0 and p1 - h1.
    SimpleBezierSegment(const V3& p0, const V3& h0, const V3& p1, const V3& h1);
    V3 evaluate(float t) const;

    float length = 0.0f;
    V3 p0;
    V3 h0;
    V3 p1;
    V3 h1;
    int32_t sampleCount = SAMPLE_COUNT;

  private:
    float estimateLength() const;
};
