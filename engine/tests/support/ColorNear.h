/*
 * Compares two packed 32-bit colours byte by byte, so a difference in one channel cannot hide in
 * another; the first channel beyond the tolerance fails with both full values.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Channel by channel within a tolerance (blending and filtering round differently between drivers).
inline ::testing::AssertionResult colorNear(uint32_t actual, uint32_t expected, int tolerance = 0) {
    for (int shift = 0; shift < 32; shift += 8) {
        // Signed values keep the difference correct when actual is the smaller.
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}
