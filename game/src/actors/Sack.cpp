/*
 * Sets a Present up as a sack: one skin is both the normal and the ruined look, and all other
 * behaviour is left to Present.
 */
#include "actors/Sack.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Skin.h"
#include "util/MathUtils.h"

namespace {
BasicLink* createSack() {
    return new Sack;
}
} // namespace

RuntimeClass Sack::classRecord(0xf80c3083u, &Present::classRecord, createSack);

Sack::Sack() {
    bLarge = true;
    bIsSack = true;
    normalSkin = ruinedSkin = FIND_RESOURCE(Skin, u"sack:0");
    physPointOffset = {0.0f, PHYS_POINT_OFFSET_Y, 0.0f};
    carryOffset = {0.0f, CARRY_OFFSET_Y, 0.0f};
    carryAngle = kHalfPi;
    setSkin(normalSkin);
}
