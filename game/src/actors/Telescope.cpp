/*
 * Lets Santa look at a distant point through the camera and keeps a separate tube sprite aimed at
 * that point. When he is ready and the telescope is the current use candidate, tick hands lookAt
 * and the two delays to lookAway, which runs the view. The x and y of lookAt name the place shown,
 * while its z is the depth of the eye, negative when in front of the scene. The default for that
 * depth is also used by Switch.
 */
#include "actors/Telescope.h"

#include "actors/LookAway.h"
#include "actors/Santa.h"
#include "core/Context.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/Event.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDouble.h"
#include "object/PropertyFloat.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"

#include <cmath>

namespace {
BasicLink* createTelescope() {
    return new Telescope;
}
} // namespace

RuntimeClass Telescope::classRecord(0xdc51ec84u, &Trigger::classRecord, createTelescope);

float defaultEyeDepth() {
    // Without graphics the class's standard width stands in, so a telescope can still be
    // constructed. A width of 1025 gives -512.
    const int32_t width = ryx->pRyxGraphics ? ryx->pRyxGraphics->fovWidth : RyxGraphics::FOV_WIDTH;
    return static_cast<float>(-(width / 2));
}

Telescope::Telescope() : lookAt(0.0f, 0.0f, defaultEyeDepth()) {
    setSkin(FIND_RESOURCE(Skin, u"telescope:0"));
    tube.setSkin(FIND_RESOURCE(Skin, u"telescope:1"));
    // The anchor belongs to the telescope's own skin, so setSkin has to come first.
    tube.position = pSkin->anchor;
}

void Telescope::addPropertiesTo(PropertyContainer* list) {
    Trigger::addPropertiesTo(list);
    auto* point = static_cast<PropertyContainer*>(list->addChild(new PropertyContainer(u"lookAt", 0)));
    point->addChild(new PropertyFloat(u"x", 0, &lookAt.x));
    point->addChild(new PropertyFloat(u"y", 0, &lookAt.y));
    point->addChild(new PropertyFloat(u"z", 0, &lookAt.z));
    list->addChild(new PropertyDouble(u"transitionDelay", 0, &transitionDelay));
    list->addChild(new PropertyDouble(u"viewDelay", 0, &viewDelay));
}

void Telescope::netPostReplicate() {
    ZynObject::netPostReplicate();
    // The tube inherits the telescope's rotation through its parent matrix, so that is taken off
    // the world angle: a point straight above (about 1.571) seen from a telescope turned by 0.5
    // gives the tube 1.071.
    tube.rotation.z = std::atan2(lookAt.y - position.y, lookAt.x - position.x) - rotation.z;
    tube.update();
}

void Telescope::update() {
    ZynObject::update();
    // Comes after the telescope's own update, so that the tube is placed by the new matrix and not
    // the previous one.
    tube.setMatrixB(&xform);
    tube.update();
}

void Telescope::tick(double time, double dt) {
    Trigger::tick(time, dt);
    if (isEditMode() || !(isTouchInputMode() || bHeroInside)) {
        return;
    }
    Santa* santa = findSanta(u"Telescope::tick");
    if (isSantaReady(santa) && requireGameController(u"Telescope::tick")->useCandidate.target == this) {
        showView(*santa);
    }
}

float Telescope::viewDepth() const {
    // Zero counts as on the scene: with a view 1024 wide, a lookAt.z of 0 is logged and replaced
    // by -512. lookAt itself is not changed.
    if (lookAt.z < 0.0f) {
        return lookAt.z;
    }
    RYX_LOG_AS(u"Telescope::tick", u"Telescope %d looks at depth %f, on or behind the scene; seen from %f.",
               objectUID, static_cast<double>(lookAt.z), static_cast<double>(defaultEyeDepth()));
    return defaultEyeDepth();
}

void Telescope::showView(Santa& santa) {
    lookAway(*this, santa, {lookAt.x, lookAt.y, viewDepth()}, transitionDelay, viewDelay, u"Telescope::tick");
}

bool Telescope::handleEvent(Event& event) {
    if (event.type == Event::KEY && ryx->pRyxInput->isKeyHit(KEY_A)) {
        if (const Context* context = findContext()) {
            // Only x and y follow the pointer; z stays, since it is the eye's depth.
            lookAt.x = context->mousePosition.x;
            lookAt.y = context->mousePosition.y;
        }
        return true;
    }
    return Trigger::handleEvent(event);
}

void Telescope::renderObject() {
    Trigger::renderObject();
    tube.render();
    if (isEditMode()) {
        // Ends at depth 0, in the scene, because lookAt.z is where the eye stands and not the
        // place seen.
        drawEditorArrow(position.x, position.y, position.z, lookAt.x, lookAt.y, 0.0f, ARROW_COLOUR);
    }
}

bool Telescope::queryUsable(float x, float y, float z, int* priority, float* distance) {
    return TriggerUseTest(*this, REACH).query(true, {x, y, z}, priority, distance);
}
