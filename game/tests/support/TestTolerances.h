#pragma once

// How far the tests let computed positions and sizes stray from the expected ones.
constexpr float TOLERANCE = 1e-4f;
constexpr float LOOSE_TOLERANCE = 1e-3f;
// For values that pass through screen or map scaling.
constexpr float COARSE_TOLERANCE = 0.01f;
