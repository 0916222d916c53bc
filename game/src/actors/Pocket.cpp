/*
 * Stores a carry place and reads its link as Cargo unchecked, so nothing else may be linked there.
 */
#include "actors/Pocket.h"

#include "actors/Cargo.h"

Pocket::Pocket(float x, float y, float angle, bool bLarge) : x(x), y(y), angle(angle), bLarge(bLarge) {}

Cargo* Pocket::getCargo() const {
    return static_cast<Cargo*>(cargo.target);
}
