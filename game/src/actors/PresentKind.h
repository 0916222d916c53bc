/*
 * Keeps the values that differ between present kinds in a compile-time table and turns each row
 * number into a class of its own. A row's classId goes into the kind's class record, and the
 * constructor copies the other values into the new object. Another kind needs a row, a higher
 * count, a classRecord declaration at the end and a PRESENT_KIND line in the source file.
 */
#pragma once
#include "actors/Present.h"

#include <array>

// What tells the fourteen present kinds apart: their looks (frame N of the present images), where
// their physics point, carry point and tag sit, how they turn when carried, and their size.
struct PresentKindRecord {
    uint32_t classId;
    float physPointOffsetY;
    float carryOffsetX;
    float carryOffsetY;
    float tagOffsetX;
    float tagOffsetY;
    // In radians: 1.5707964 is a quarter turn.
    float carryAngle;
    bool bLarge;
};

// More rows than this fail to compile; fewer leave zeroed rows at the end.
inline constexpr int kPresentKindCount = 14;

// A row's position is its kind number and image frame, so inserting one in the middle would give
// the later class ids other looks.
inline constexpr std::array<PresentKindRecord, kPresentKindCount> kPresentKinds{{
    {0xe0ba3a03u, 15.0f, 0.0f, 0.0f, -3.0f, 12.0f, 0.34906587f, false},
    {0xe0ba3a04u, 10.0f, 0.0f, 0.0f, 26.0f, 4.0f, -0.17453294f, false},
    {0xe0ba3a05u, 10.0f, 0.0f, -10.0f, -4.0f, 6.0f, 1.5707964f, false},
    {0xe0ba3a06u, 5.0f, 0.0f, -10.0f, -1.0f, 0.0f, -0.08726647f, false},
    {0xe0ba3a07u, 30.0f, 0.0f, 0.0f, -4.0f, 23.0f, 1.5707964f, false},
    {0xe0ba3a08u, 10.0f, 0.0f, 0.0f, 0.0f, 6.0f, -0.34906587f, false},
    {0xe0ba3a09u, 22.0f, 0.0f, 0.0f, -3.0f, 18.0f, 1.5707964f, false},
    {0xe0ba3a0au, 27.0f, 0.0f, -10.0f, 4.0f, 8.0f, 1.5707964f, false},
    {0xe0ba3a0bu, 14.0f, 0.0f, 7.0f, 1.0f, 8.0f, 0.0f, false},
    {0xe0ba3a23u, 25.0f, 0.0f, 0.0f, -9.0f, 16.0f, 0.13962634f, false},
    {0xe0ba3e44u, 70.0f, -20.0f, 60.0f, -5.0f, 57.0f, 1.5707964f, true},
    {0xe0ba3e45u, 30.0f, -20.0f, 60.0f, -11.0f, 25.0f, 1.5707964f, true},
    {0xe0ba3e46u, 67.0f, -20.0f, 62.0f, -25.0f, 73.0f, 3.1066861f, true},
    {0xe0ba3e47u, 10.0f, -10.0f, 78.0f, 2.0f, 15.0f, 1.8325958f, true},
}};

// A present of one kind (Present0 to Present13); only the constructor differs.
template <int Kind> class PresentKind : public Present {
    RYX_DECLARE_CLASS()

  public:
    PresentKind();
};

// Declared here so that a file including this header uses the one definition in the source file.
template <> RuntimeClass PresentKind<0>::classRecord;
template <> RuntimeClass PresentKind<1>::classRecord;
template <> RuntimeClass PresentKind<2>::classRecord;
template <> RuntimeClass PresentKind<3>::classRecord;
template <> RuntimeClass PresentKind<4>::classRecord;
template <> RuntimeClass PresentKind<5>::classRecord;
template <> RuntimeClass PresentKind<6>::classRecord;
template <> RuntimeClass PresentKind<7>::classRecord;
template <> RuntimeClass PresentKind<8>::classRecord;
template <> RuntimeClass PresentKind<9>::classRecord;
template <> RuntimeClass PresentKind<10>::classRecord;
template <> RuntimeClass PresentKind<11>::classRecord;
template <> RuntimeClass PresentKind<12>::classRecord;
template <> RuntimeClass PresentKind<13>::classRecord;
