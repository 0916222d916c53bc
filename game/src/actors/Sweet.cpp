/*
 * Keeps a sweet's skin, points and colour in step with one number, its kind, and turns a pick-up
 * into score, effects and sound. Loading and the editor keys both go through setType, which reads
 * the frames of "sweets" and the table kSweetKinds. The bobbing is worked out afresh from
 * refPosition each time, so refPosition is the lasting place and position only the shown one.
 * pickup uses the points and colour that setType left, so the kind has to be set before it.
 */
#include "actors/Sweet.h"

#include "actors/ActorSettings.h"
#include "actors/SweetKind.h"
#include "actors/TriggerWatch.h"
#include "app/Global.h"
#include "audio/Sound.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/Event.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "render/GlintEffect.h"
#include "render/Texture.h"
#include "text/FloatingText.h"
#include "util/MathUtils.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cmath>

namespace {
BasicLink* createSweet() {
    return new Sweet;
}
} // namespace

RuntimeClass Sweet::classRecord(0x0620ee08u, &ZynObject::classRecord, createSweet);

Sweet::Sweet() {
    collisionSensitivity = COLLISION_SENSITIVITY;
}

void Sweet::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    auto* rest = static_cast<PropertyContainer*>(list->addChild(new PropertyContainer(u"refPosition", 0)));
    rest->addChild(new PropertyFloat(u"x", 0, &refPosition.x));
    rest->addChild(new PropertyFloat(u"y", 0, &refPosition.y));
    rest->addChild(new PropertyFloat(u"z", 0, &refPosition.z));
    list->addChild(new PropertyInt(u"type", 0, &type));
}

int Sweet::kindCount() {
    const auto* sweets = FIND_RESOURCE(Texture, u"sweets");
    if (sweets->skins.empty()) {
        RYX_ERROR_AS(u"Sweet::setType", u"The image \"sweets\" has no frames.");
    }
    // The smaller of the two counts, so a kind below it is a valid index into both the skins and
    // kSweetKinds: 7 frames allow kinds 0 to 6, 12 frames still only 0 to 9.
    return std::min(static_cast<int>(sweets->skins.size()), KIND_COUNT);
}

void Sweet::setType(int kind) {
    type = std::clamp(kind, 0, kindCount() - 1);
    const auto* sweets = FIND_RESOURCE(Texture, u"sweets");
    setSkin(sweets->skins[static_cast<size_t>(type)]);
    const SweetKind& sweetKind = kSweetKinds[static_cast<size_t>(type)];
    points = sweetKind.points;
    colour = sweetKind.colour;
}

void Sweet::netPostReplicate() {
    ZynObject::netPostReplicate();
    pLevelList = requireGameController(u"Sweet::netPostReplicate")->sweetList;
    // The points and colour are not among the properties, so they are set again from the kind;
    // with ten frames a loaded kind of 12 becomes 9.
    setType(type);
}

void Sweet::tick(double time, double dt) {
    ZynObject::tick(time, dt);
    if (!bNearView || isEditMode()) {
        return;
    }
    // The rest point's x shifts the phase, so a row of sweets moves as a wave: two sweets 64 apart
    // are one radian out of step.
    const auto phase = static_cast<float>(refPosition.x / BOB_WAVELENGTH + BOB_RATE * time);
    position = {refPosition.x, refPosition.y + BOB_HEIGHT * std::cos(phase), refPosition.z};
    update();
}

void Sweet::editorChanged() {
    update();
    // Bobbing starts from refPosition, so without this copy a sweet moved in the editor would jump
    // back to its old place in play.
    refPosition = position;
}

bool Sweet::handleEvent(Event& event) {
    if (event.type == Event::KEY) {
        const RyxInput& input = *ryx->pRyxInput;
        if (input.isKeyHitWithModifiers(KEY_2, RyxInput::MODIFIERS_NONE)) {
            // setType clamps, so a step past the last kind changes nothing, yet the key still
            // counts as handled.
            setType(type + 1);
            return true;
        }
        if (input.isKeyHitWithModifiers(KEY_1, RyxInput::MODIFIERS_NONE)) {
            setType(type - 1);
            return true;
        }
    }
    return ZynObject::handleEvent(event);
}

void Sweet::pickup() {
    GameController* GC = requireGameController(u"Sweet::pickup");
    // The total is held at zero or above, and it is updated first because the watch is given the
    // new total.
    GC->runStats.points = std::max(0, GC->runStats.points + points);
    GC->runStats.itemsCollected += 1;
    if (TriggerWatch* watch = triggerWatch()) {
        watch->onSweet(*this, GC->runStats.points);
    }
    if (isDetailHigh() && GC->fgEffectsList) {
        GC->fgEffectsList->addChild(new GlintEffect(GLINT_COUNT, position.x, position.y, position.z,
                                                    GLINT_MIN_SPEED, GLINT_MAX_SPEED, 0.0f, kTwoPi, colour,
                                                    GLINT_AGE_RATE));
    }
    if (global && GC->fgEffectsList) {
        GC->fgEffectsList->addChild(new FloatingText(global->fontSmallOutline, position.x, position.y,
                                                     position.z, formatString(u"%d", points), colour, 0.0f,
                                                     VALUE_RISE, 0.0f, VALUE_DURATION));
    }
    // Kind 0 plays four semitones down, kind 9 five up.
    FIND_RESOURCE(Sound, u"sweetPickup")->playSemitones(type - UNPITCHED_KIND);
    bPendingDelete = true;
}
