/*
 * Draws a level's map marker from the current profile's record, which is looked up afresh on each
 * tick and render, so progress shows without any notification. tick reveals the marker and emits
 * glints; render layers the pulsing ring, the marker itself and the texts. The level number
 * indexes the profile's levels unchecked and must be valid.
 */
#include "level/WorldMapMarker.h"

#include "app/Global.h"
#include "app/NumberFormat.h"
#include "app/PhysicalTime.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "io/ResourceManager.h"
#include "level/CurrentProfile.h"
#include "render/GlintEffect.h"
#include "render/Skin.h"
#include "text/FontQuad.h"

#include <cmath>

namespace {

constexpr const char16_t* MARKER_SKIN = u"worldmapMarker:0";
constexpr const char16_t* RING_SKIN = u"worldmapMarker:1";

} // namespace

WorldMapMarker::WorldMapMarker(int level, const V3& position) : level(level) {
    // Starts hidden until a tick finds the level completed or unlocked; nothing here hides it
    // again.
    bHidden = true;
    bHasInvXform = true;
    setPosition(position.x, position.y, position.z);
    update();
}

const LevelStats& WorldMapMarker::stats() const {
    return currentProfile().levels[static_cast<size_t>(level)];
}

bool WorldMapMarker::isSelected() const {
    return currentProfile().currentLevel == level;
}

float WorldMapMarker::ringScale(double t) {
    return 1.0f + RING_PULSE * static_cast<float>(std::cos(RING_FREQUENCY * t));
}

void WorldMapMarker::tick(double time, double dt) {
    const LevelStats& record = stats();
    if (record.bCompleted) {
        bHidden = false;
    }
    if (record.bUnlocked) {
        Skin* marker = FIND_RESOURCE(Skin, MARKER_SKIN);
        // Sets the skin only on a change, as this runs on every tick.
        if (pSkin != marker) {
            setSkin(marker);
        }
        bHidden = false;
    }
    if (isSelected() && global->configuration.detail >= 1) {
        emitGlints(dt);
    }
    RyxBase::tick(time, dt);
}

void WorldMapMarker::emitGlints(double dt) {
    glintTimer += dt;
    if (glintTimer < glintInterval) {
        return;
    }
    // Resetting to 0 instead of subtracting the interval drops the excess, so a long frame yields
    // one burst rather than several.
    glintTimer = 0;
    addChild(new GlintEffect(GLINT_COUNT, position.x, position.y, position.z, GLINT_MIN_SPEED,
                             GLINT_MAX_SPEED, 0.0f, ParticleBurst::FULL_CIRCLE, GLINT_COLOUR,
                             GLINT_AGE_RATE));
}

void WorldMapMarker::render() {
    RyxBase::render();
    if (isSelected()) {
        // Drawn ahead of the marker's own skin so that the ring lies beneath it.
        drawRing();
    }
    Renderable::render();
    const LevelStats& record = stats();
    if (record.bCompleted) {
        global->fontSmall->drawText(position.x, position.y - RATING_BELOW, position.z, 0xFFFFFFFFu,
                                    RATING_TEXT_FLAGS, formatPercentTenths(record.totalScore));
    }
    if (record.bUnlocked) {
        global->fontSmallOutline->drawText(position.x, position.y + TITLE_ABOVE, position.z, TITLE_COLOUR,
                                           TITLE_TEXT_FLAGS, ProfileData::levelNumberToTitle(level));
    }
}

void WorldMapMarker::drawRing() {
    // A temporary that lives for this one draw, so no ring has to be kept in step with the
    // selection.
    Renderable ring;
    ring.setSkin(FIND_RESOURCE(Skin, RING_SKIN));
    ring.setPosition(position.x, position.y, position.z);
    // Physical time drives the pulse, independent of the time handed to tick.
    const float s = ringScale(physicalTime());
    ring.setScale(s, s, 1.0f);
    ring.update();
    ring.render();
}

void WorldMapMarker::getNavigationAnchor(V3& out, int index) {
    // Index 0 is the sole anchor; other indices report NO_ANCHOR.
    out = index == 0 ? toPointerCoordinates(position) : NO_ANCHOR;
}
