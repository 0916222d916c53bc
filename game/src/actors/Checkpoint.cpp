/*
 * Bends the plant to match the hero's horizontal offset while they touch, and makes a plant marked
 * bSaveSnapshot a save point. tick lets the base class run first and then tests for contact, which
 * pushes the spring, moves the respawn point and sets the level's activeCheckpoint. Drawing adds
 * the flare for save points.
 */
#include "actors/Checkpoint.h"

#include "actors/Santa.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "render/Skin.h"
#include "util/MathUtils.h"

#include <cmath>

namespace {
BasicLink* createCheckpoint() {
    return new Checkpoint;
}
} // namespace

RuntimeClass Checkpoint::classRecord(0x5eb2c281u, &VegetationBend::classRecord, createCheckpoint);

Checkpoint::Checkpoint() {
    flare.setSkin(FIND_RESOURCE(Skin, u"flareBig:0"));
    flare.scale = {FLARE_SCALE, FLARE_SCALE, FLARE_SCALE};
    flare.color = FLARE_COLOUR;
}

void Checkpoint::addPropertiesTo(PropertyContainer* list) {
    VegetationBend::addPropertiesTo(list);
    list->addChild(new PropertyBool(u"bSaveSnapshot", 0, &bSaveSnapshot));
}

void Checkpoint::tick(double time, double dt) {
    VegetationBend::tick(time, dt);
    // Out of view there is no contact test, so a touch neither bends the plant nor saves.
    if (isEditMode() || !bVisible) {
        return;
    }
    Renderable* hero = requireGameController(u"Checkpoint::tick")->findHero();
    if (collide(hero)) {
        onHeroThrough(*hero);
    }
}

void Checkpoint::onHeroThrough(Renderable& hero) {
    auto* santa = dynamic_cast<Santa*>(&hero);
    const float reach = santa ? santa->bodyRadius : Santa::BODY_RADIUS;
    const float dx = hero.position.x - position.x;
    if (std::fabs(dx) < reach) {
        // The offset maps to the range -2 to 2: half of reach to the right gives 1, dead centre
        // gives 0.
        spring.position.y = remapClamped(-BEND_RANGE, BEND_RANGE, -reach, reach, dx);
    }
    if (!bSaveSnapshot) {
        return;
    }
    // A Santa who is not alive leaves the respawn point as it was.
    if (santa && santa->state == Santa::STATE_ALIVE) {
        santa->respawnPoint = boundsCentre;
    }
    GameController* GC = requireGameController(u"Checkpoint::tick");
    if (GC->activeCheckpoint != this) {
        FIND_RESOURCE(Sound, u"saveProgress")->play();
        GC->activeCheckpoint = this;
    }
}

void Checkpoint::renderObject() {
    ZynObject::renderObject();
    if (!bSaveSnapshot || !bVisible) {
        return;
    }
    // Worked out at each draw, so the flare keeps to the plant as its transform changes.
    flare.position = local2world({FLARE_X, 0.0f, 0.0f});
    flare.update();
    flare.render();
}
