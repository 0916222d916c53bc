#include "level/SimpleBezierSegment.h"

SimpleBezierSegment::SimpleBezierSegment(const V3& p0, const V3& h0, const V3& p1, const V3& h1)
    : p0(p0), h0(h0), p1(p1), h1(h1) {
    length = estimateLength();
}

V3 SimpleBezierSegment::evaluate(float t) const {
    return V3::bezier(p0, h0, p1, h1, t);
}

// The chords between the samples at t = k / (n - 1) for k below n - 1, and the end point last.
float SimpleBezierSegment::estimateLength() const {
    const int chords = sampleCount - 1;
    float sum = 0.0f;
    V3 previous = evaluate(0.0f);
    for (int k = 1; k <= chords; ++k) {
        const V3 sample = k < chords ? evaluate(static_cast<float>(k) / static_cast<float>(chords)) : p1;
        sum += previous.distance(sample);
        previous = sample;
    }
    return sum;
}
