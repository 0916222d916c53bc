/*
 * Tests whether objects and points touch a rectangular or circular zone, and answers the hero's
 * crossing of water or mud with particles and a sound. Both tests reject by bounds first and then
 * branch on bRectangularArea; they take the size from the skin, so without a skin nothing
 * overlaps. The shape flag and the kind are exposed as properties, and editorChanged brings skin,
 * scale and tint in line with them. Splashes become children of the area, which is why children
 * are rendered even when the area's own sprite is not.
 */
#include "world/Area.h"

#include "app/Global.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyEnum.h"
#include "render/Skin.h"
#include "render/SplashEffect.h"
#include "world/HullSegment.h"
#include "world/Xsect.h"

#include <cmath>

namespace {

BasicLink* createArea() {
    return new Area;
}

// The offsets are scaled to a unit circle. With offsets 3 and 2 and half sizes 5 and 4 the sum is
// 0.36 + 0.25 = 0.61, which is inside; exactly 1 is outside.
bool isInUnitEllipse(float dx, float dy, float hw, float hh) {
    const float ex = dx / hw;
    const float ey = dy / hh;
    return ex * ex + ey * ey < 1.0f;
}

} // namespace

RuntimeClass Area::classRecord(0xa6bad06au, &ZynObject::classRecord, createArea);

Area::Area() {
    collisionSensitivity = COLLISION_SENSITIVITY;
    bHasInvXform = true;
    pSkin = FIND_RESOURCE(Skin, u"editor_areas:0");
}

void Area::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertyBool(u"bRectangularArea", 0, &bRectangularArea));
    list->addChild(new PropertyEnum<int32_t>(u"areaType", 0, &areaType, KIND_COUNT, nullptr));
}

void Area::netPostReplicate() {
    ZynObject::netPostReplicate();
    pLevelList = requireGameController(u"Area::netPostReplicate")->dangerAreaList;
}

bool Area::overlapsObject(Renderable* object) {
    if (!pSkin || !boundsIntersecting(object)) {
        return false;
    }
    const V3 local = world2local(object->position);
    // The radius is in world units but the test runs in the area's local space, so it is divided
    // by the scale: 20 at scale 2 becomes 10. The absolute value keeps it positive for a mirrored
    // area.
    const float r = object->collisionSensitivity * object->boundsRadius;
    if (bRectangularArea) {
        return overlapsRectangle(local, r / std::fabs(scale.x), r / std::fabs(scale.y));
    }
    // Scale x alone is enough because editorChanged gives a circle the same scale in both
    // directions. With a skin 100 wide, r = 20 and scale 2, the reach is 10 + 50 = 60. Squares are
    // compared, which saves the root.
    const float reach = r / std::fabs(scale.x) + pSkin->width / 2;
    return local.x * local.x + local.y * local.y + local.z * local.z < reach * reach;
}

bool Area::overlapsRectangle(const V3& local, float rx, float ry) const {
    const float hw = pSkin->width / 2;
    const float hh = pSkin->height / 2;
    // Rejects centres outside the rectangle grown by the object's radius on each side. Past this
    // test, a centre that is not beyond a corner touches the area.
    if (local.x < -hw - rx || local.x >= hw + rx || local.y < -hh - ry || local.y >= hh + ry) {
        return false;
    }
    const struct {
        bool bIn;
        float cx;
        float cy;
    } corners[] = {{local.x <= -hw && local.y >= hh, -hw, hh},
                   {local.x >= hw && local.y >= hh, hw, hh},
                   {local.x <= -hw && local.y <= -hh, -hw, -hh},
                   {local.x >= hw && local.y <= -hh, hw, -hh}};
    for (const auto& corner : corners) {
        if (corner.bIn) {
            return isInUnitEllipse(corner.cx - local.x, corner.cy - local.y, hw, hh);
        }
    }
    return true;
}

bool Area::containsPoint(float x, float y, float z) {
    const V3 point{x, y, z};
    if (!pSkin || !isPointInsideBounds(point, 1.0f)) {
        return false;
    }
    if (bRectangularArea) {
        return isPointInside(point);
    }
    return position.distance(point) < pSkin->width / 2;
}

void Area::addSplash(const Xsect& query, bool bLarge) {
    constexpr float PI = 3.1415927f;
    constexpr UColor WATER_SPLASH_COLOUR = 0xffccffff;
    constexpr UColor MUD_SPLASH_COLOUR = 0xff804000;
    // The burst takes rates of ageing: droplets live 2 to 3 seconds.
    constexpr double SHORTEST_LIFE = 2.0;
    constexpr double LONGEST_LIFE = 3.0;
    const bool bWater = areaType == KIND_WATER;
    const V3& at = query.contactWorld;
    // Without a contact segment the direction falls back to PI / 2. The lives of 3 and 2 seconds
    // become rates of 1/3 and 1/2 per second.
    addChild(new SplashEffect(bLarge ? 15 : 5, at.x, at.y, at.z, 25.0f, bLarge ? 100.0f : 50.0f,
                              query.final_hs ? query.final_hs->normalDirection : PI / 2, bWater ? PI / 2 : PI,
                              1.0f, bLarge ? 2.0f : 1.0f, bWater ? WATER_SPLASH_COLOUR : MUD_SPLASH_COLOUR,
                              1.0 / LONGEST_LIFE, 1.0 / SHORTEST_LIFE));
}

void Area::onHeroCollision(Santa*, Xsect& query) {
    if (areaType != KIND_WATER && areaType != KIND_MUD) {
        return;
    }
    Renderable* hero = requireGameController(u"Area::onHeroCollision")->findHero();
    // A sensitivity of 0.7 with bounds radius 50 gives 35 and a large splash; with radius 40 it
    // gives 28 and a small one.
    const bool bLarge = hero->collisionSensitivity * hero->boundsRadius > LARGE_SPLASH_RADIUS;
    // Tools and tests run without the application object; its default detail is High.
    if (!global || global->configuration.detail >= 1) {
        addSplash(query, bLarge);
    }
    // The sound does not depend on the detail setting. A small hero in mud leaves the name null
    // and makes no sound.
    const char16_t* soundName = nullptr;
    if (areaType == KIND_WATER) {
        soundName = bLarge ? u"waterSplashLarge" : u"waterSplashSmall";
    } else if (bLarge) {
        soundName = u"mudSplash";
    }
    // findHero is used here as a Renderable, so the class is checked before the cast that
    // playSound needs.
    if (soundName && hero->getClass()->isKindOf(&ZynObject::classRecord)) {
        static_cast<ZynObject*>(hero)->playSound(FIND_RESOURCE(Sound, soundName), false);
    }
}

void Area::editorChanged() {
    Renderable::update();
    if (bRectangularArea) {
        setSkin(FIND_RESOURCE(Skin, u"editor_areas:0"));
    } else {
        setSkin(FIND_RESOURCE(Skin, u"editor_areas:1"));
        setScaleXY(scale.x);
    }
    // A kind outside 1 to 5 gets the white of kind 0, which also keeps the index inside the table.
    color = areaType >= 1 && areaType < KIND_COUNT ? KIND_COLOURS[areaType] : KIND_COLOURS[0];
}

void Area::renderObject() {
    GameController* GC = findGameController();
    if (GC && GC->editor && GC->editor->bShowTriggerAreas) {
        ZynObject::renderObject();
    }
    RyxBase::render();
}
