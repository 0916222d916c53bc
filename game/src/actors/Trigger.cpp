/*
 * Watches a round zone about its position and reports when the hero crosses its edge. In play each
 * tick compares the present result with bHeroInside from the tick before, so the enter and leave
 * hooks run once per crossing and not on every tick inside. Switch and Telescope leave the hooks
 * alone and read bHeroInside after calling Trigger::tick.
 */
#include "actors/Trigger.h"

#include "actors/Santa.h"
#include "actors/TriggerWatch.h"
#include "core/Context.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/Event.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "render/Skin.h"

#include <cmath>

namespace {
BasicLink* createTrigger() {
    return new Trigger;
}
} // namespace

RuntimeClass Trigger::classRecord(0x5123138du, &ZynObject::classRecord, createTrigger);

Trigger::Trigger() {
    editorSkin = FIND_RESOURCE(Skin, u"editor_icons:1");
}

void Trigger::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertyFloat(u"triggerRadius", 0, &triggerRadius));
}

void Trigger::tick(double time, double dt) {
    ZynObject::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    testZone();
}

bool Trigger::isHeroInside(const Renderable& hero, float heroRadius) const {
    const V3 d = hero.position - position;
    const float reach = heroRadius + triggerRadius;
    // Compares squares, which saves a root. With radii 30 and 40 the reach is 70: an offset of
    // (40, 50, 0) gives 4100 < 4900 and is inside, while (70, 0, 0) only touches and is outside.
    return d.x * d.x + d.y * d.y + d.z * d.z < reach * reach;
}

void Trigger::testZone() {
    Renderable* hero = requireGameController(u"Trigger::tick")->findHero();
    auto* santa = dynamic_cast<Santa*>(hero);
    // A hero that is not a Santa has no bodyRadius to read, so the standard one is used.
    const bool bInside = isHeroInside(*hero, santa ? santa->bodyRadius : Santa::BODY_RADIUS);
    const bool bWasInside = bHeroInside;
    // Stored before the watch and the hooks run, so they already see the new state; the old one is
    // kept in bWasInside.
    bHeroInside = bInside;
    TriggerWatch* watch = triggerWatch();
    if (bInside && !bWasInside) {
        if (watch) {
            watch->onEnter(*this);
        }
        onTriggerEnter();
    } else if (!bInside && bWasInside) {
        if (watch) {
            watch->onLeave(*this);
        }
        onTriggerLeave();
    }
}

bool Trigger::handleEvent(Event& event) {
    if (event.type != Event::KEY || !ryx->pRyxInput->isKeyDownWithModifiers(KEY_T, MODIFIERS_NONE)) {
        return ZynObject::handleEvent(event);
    }
    if (const Context* context = findContext()) {
        const V3 d = context->mousePosition - position;
        // Puts the edge of the zone under the pointer: an offset of (30, 40, 0) makes the radius
        // 50.
        triggerRadius = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    return true;
}

void Trigger::renderObject() {
    GameController* GC = findGameController();
    if (GC && GC->editor && GC->editor->bShowTriggerAreas) {
        // Shows triggerRadius alone; the hero's own radius is added in the test, so he enters as
        // soon as his body overlaps the circle.
        drawEditorCircle(position.x, position.y, position.z, triggerRadius, ZONE_COLOUR);
    }
    ZynObject::renderObject();
}

void Trigger::onTriggerEnter() {}

void Trigger::onTriggerLeave() {}
