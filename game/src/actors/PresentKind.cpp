/*
 * Builds the present classes from one template: a constructor that copies a row of the table, a
 * factory, and a class record under Present for each kind.
 */
#include "actors/PresentKind.h"

template <int Kind> PresentKind<Kind>::PresentKind() {
    // Kind picks the row here and the image frame in setKindSkins below, so row order and frame
    // order must agree.
    const PresentKindRecord& kind = kPresentKinds[Kind];
    physPointOffset = {0.0f, kind.physPointOffsetY, 0.0f};
    carryOffset = {kind.carryOffsetX, kind.carryOffsetY, 0.0f};
    tagOffset = {kind.tagOffsetX, kind.tagOffsetY, 0.0f};
    carryAngle = kind.carryAngle;
    bLarge = kind.bLarge;
    setKindSkins(Kind);
}

namespace {
template <int Kind> BasicLink* createPresentKind() {
    return new PresentKind<Kind>;
}
} // namespace

// The explicit instantiation emits the constructor, whose body is visible in this file alone, for
// code elsewhere that uses the class.
#define PRESENT_KIND(N)                                                                                      \
    template <>                                                                                              \
    RuntimeClass PresentKind<N>::classRecord{kPresentKinds[N].classId, &Present::classRecord,                \
                                             createPresentKind<N>};                                          \
    template class PresentKind<N>;

PRESENT_KIND(0)
PRESENT_KIND(1)
PRESENT_KIND(2)
PRESENT_KIND(3)
PRESENT_KIND(4)
PRESENT_KIND(5)
PRESENT_KIND(6)
PRESENT_KIND(7)
PRESENT_KIND(8)
PRESENT_KIND(9)
PRESENT_KIND(10)
PRESENT_KIND(11)
PRESENT_KIND(12)
PRESENT_KIND(13)
