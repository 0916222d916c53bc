/*
 * Gives the delivery house at the sleigh a skin but passes drawing on to Home only in edit mode,
 * so it stays unseen in play.
 */
#include "actors/SleighHome.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/LevelAccess.h"
#include "render/Skin.h"

namespace {
BasicLink* createSleighHome() {
    return new SleighHome;
}
} // namespace

RuntimeClass SleighHome::classRecord(0x65271de5u, &Home::classRecord, createSleighHome);

SleighHome::SleighHome() {
    setSkin(FIND_RESOURCE(Skin, u"sleigh:0"));
}

void SleighHome::renderObject() {
    if (isEditMode()) {
        Home::renderObject();
    }
}
