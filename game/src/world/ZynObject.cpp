/*
 * Gives world objects their bounds and transform history, an optional collision hull, sounds and
 * area lookups. update saves the previous inverse transform and bounds centre once per frame,
 * which collision queries use to see an object where the frame began. tick runs outside edit mode,
 * refreshing bNearView before the ambient sound code reads it. Making a hull also turns on the
 * inverse transform that those queries need, and changes to bounds are reported to the hull index.
 */
#include "world/ZynObject.h"

#include "audio/Sound.h"
#include "audio/SoundChannel.h"
#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/ContextBlender.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "level/SpeechBubble.h"
#include "object/ChildIterator.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "object/PropertyContainer.h"
#include "object/PropertyEnum.h"
#include "object/PropertyFloat.h"
#include "object/PropertyPointer.h"
#include "object/PropertyRPC.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "util/MathUtils.h"
#include "util/Random.h"
#include "world/Area.h"
#include "world/Hull.h"
#include "world/HullCullIndex.h"
#include "world/RpcZynObjectCreateHull.h"
#include "world/RpcZynObjectDeleteHull.h"

#include <ryx/platform/Audio.h>

namespace {

BasicLink* createZynObject() {
    return new ZynObject;
}

// Indexed by material. Entry 0 has no sound, so playFootstep must turn it away before the lookup.
constexpr const char16_t* FOOTSTEP_SOUNDS[ZynObject::MATERIAL_COUNT] = {
    nullptr, u"footstepDirt", u"footstepStone", u"footstepWood", u"footstepLeaves", u"footstepSnow"};

// The width of the view in screen pixels.
int screenWidthPixels() {
    const RyxGraphics* graphics = ryx->pRyxGraphics.get();
    return graphics && graphics->viewportWidth > 0 ? graphics->viewportWidth : RyxGraphics::FOV_WIDTH;
}

// Pan of a point left or right of the listener: one at half a screen width.
float panFor(float x, float listenerX) {
    // On a screen 1280 wide, a point 320 to the right gives 320 / 640 = 0.5. The result is not
    // limited here.
    return (x - listenerX) / static_cast<float>(screenWidthPixels() / 2);
}

V3 transformPoint(const V3& p, const D3DXMATRIX& m) {
    D3DXVECTOR3 v{p.x, p.y, p.z};
    D3DXVec3TransformCoord(&v, &v, &m);
    return {v.x, v.y, v.z};
}

// The walk of dangerAreaList: the first match, replaced only by a later match of strictly higher kind.
template <class Test> Area* searchAreas(const std::u16string& function, Test matches) {
    GameController* GC = requireGameController(function);
    Area* kept = nullptr;
    if (!GC->dangerAreaList) {
        return nullptr;
    }
    for (ChildIterator it(GC->dangerAreaList, 0); !it.bDone; it.next()) {
        auto* child = static_cast<RyxBase*>(it.current);
        if (!child->getClass()->isKindOf(&Area::classRecord)) {
            continue;
        }
        auto* area = static_cast<Area*>(child);
        // Kinds 1, 3, 3, 2 in list order leave the first 3.
        if (matches(*area) && (!kept || area->areaType > kept->areaType)) {
            kept = area;
        }
    }
    return kept;
}

} // namespace

RuntimeClass ZynObject::classRecord(0x1169646au, &EditorObject::classRecord, createZynObject);

float ambientVolume(float minRadius, float maxRadius, float distance) {
    // Runs from 0 at the outer radius to 1 at the inner one, and the square then lifts the middle.
    // Radii 100 and 500 with a distance of 300 give t = 0.5 and a volume of 0.75.
    const float t = inverseLerpClamped(maxRadius, minRadius, distance);
    return 1.0f - (1.0f - t) * (1.0f - t);
}

ZynObject::ZynObject() {
    editorSkin = FIND_RESOURCE(Skin, u"editor_icons:0");
    // update overwrites this only once bHasInvXform is set, so until then the matrix needs a
    // defined value.
    D3DXMatrixIdentity(&oldInvXform);
}

ZynObject::~ZynObject() {
    if (ambientChannel) {
        // Stops the sound at once, without the fade used when the hero walks out of range.
        platform::audioChannelStop(ambientChannel->channel);
        ambientChannel.reset();
    }
}

void ZynObject::addPropertiesTo(PropertyContainer* list) {
    EditorObject::addPropertiesTo(list);
    list->addChild(new PropertyPointer(u"pHull", 0, reinterpret_cast<RyxBase**>(&pHull), &Hull::classRecord));
    list->addChild(new PropertyPointer(u"pAmbientSound", Property::RESOURCE,
                                       reinterpret_cast<RyxBase**>(&pAmbientSound), &Sound::classRecord));
    list->addChild(new PropertyFloat(u"minAmbientRadius", 0, &minAmbientRadius));
    list->addChild(new PropertyFloat(u"maxAmbientRadius", 0, &maxAmbientRadius));
    list->addChild(new PropertyEnum<int32_t>(u"material", 0, &material, MATERIAL_COUNT, nullptr));
    list->addChild(new PropertyRPC<RpcZynObjectCreateHull>(u"createHull", 0, this));
    list->addChild(new PropertyRPC<RpcZynObjectDeleteHull>(u"deleteHull", 0, this));
}

void ZynObject::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    updateNearView();
    if (!pAmbientSound) {
        return;
    }
    // A level without Santa has no one to hear the sound.
    if (const Renderable* hero = requireGameController(u"ZynObject::tick")->findHeroOrNull()) {
        tickAmbientSound(time, *hero);
    }
}

void ZynObject::updateNearView() {
    // The context being run takes precedence; with neither available, bNearView keeps its last
    // value.
    Context* context = ryx->pCurrentContext ? ryx->pCurrentContext : findContextOrNull();
    if (!context) {
        return;
    }
    const Camera& camera = *context->pCamera;
    // World units per screen pixel at the object's depth. A depth of 640 on a screen 1280 wide
    // gives 1, and twice the depth doubles the radius tested below.
    const float pixelSize = (boundsCentre.z - camera.eye.z) / static_cast<float>(screenWidthPixels() / 2);
    const float r = pixelSize * (boundsRadius + NEAR_VIEW_MARGIN);
    const V3 d = boundsCentre - camera.lookAt;
    bNearView = d.x * d.x + d.y * d.y + d.z * d.z < r * r;
}

void ZynObject::tickAmbientSound(double time, const Renderable& hero) {
    const float distance = position.distance(hero.position);
    const bool bInRange = position.isWithinRadius(hero.position, maxAmbientRadius);
    if (!ambientChannel) {
        // Being in view matters only for starting. Once the channel exists, distance alone decides
        // when it ends, so a sound does not cut out when its object leaves the view.
        if ((bNearView || maxAmbientRadius > FAR_AMBIENT_RADIUS) && bInRange) {
            startAmbientSound(hero);
        }
        return;
    }
    if (!bInRange) {
        // The fade is requested before the channel is let go, since no later tick could do it.
        // Coming back into range starts a new channel.
        ambientChannel->setVolume(0.0f, AMBIENT_RELEASE_FADE);
        ambientChannel.reset();
        return;
    }
    // Each fade lasts as long as the wait until the next update, so volume and pan glide from one
    // value to the next.
    if (time > nextAmbientUpdate) {
        ambientChannel->setVolume(ambientVolume(minAmbientRadius, maxAmbientRadius, distance),
                                  AMBIENT_UPDATE_INTERVAL);
        ambientChannel->setPan(panFor(position.x, hero.position.x), AMBIENT_UPDATE_INTERVAL);
        nextAmbientUpdate = time + AMBIENT_UPDATE_INTERVAL;
    }
}

void ZynObject::startAmbientSound(const Renderable& hero) {
    ambientChannel = std::make_unique<SoundChannel>(pAmbientSound);
    // Starts silent; the next timed update in tickAmbientSound fades it in.
    ambientChannel->setVolume(0.0f, 0.0);
    ambientChannel->setPan(panFor(position.x, hero.position.x), 0.0);
    // A random start keeps objects that share a sound from playing in step.
    ambientChannel->setPosition(static_cast<float>(randomFraction()));
    ambientChannel->play();
}

void ZynObject::playSound(Sound* sound, bool forced) {
    GameController* GC = requireGameController(u"ZynObject::playSound");
    RYX_ASSERT(GC->contextGame != NULL);
    // One-shot sounds are heard from the point the camera looks at, whereas ambient sounds use the
    // hero's position.
    const V3 listener = GC->contextGame->pCamera->lookAt;
    const float distance = position.distance(listener);
    if (!(distance < maxAmbientRadius) && !forced) {
        return;
    }
    SoundChannel channel(sound);
    const float base = forced ? FORCED_SOUND_FLOOR : 0.0f;
    // Squeezes the volume into the range from the floor to 1. A floor of 0.25 and a volume of 0.5
    // would give 0.25 + 0.5 * 0.75 = 0.625, and a forced sound out of range plays at the floor.
    channel.setVolume(base + ambientVolume(minAmbientRadius, maxAmbientRadius, distance) * (1.0f - base),
                      0.0);
    channel.setPan(panFor(position.x, listener.x), 0.0);
    // Minimum and maximum pitch are offsets from 1: -0.1 and 0.1 give a random factor between 0.9
    // and 1.1.
    channel.setFrequency(1.0f + sound->minPitch +
                             (sound->maxPitch - sound->minPitch) * static_cast<float>(randomFraction()),
                         0.0);
    channel.play();
}

// The same formula as in playSound, so the two must be changed together. Out of range it yields 0,
// or the floor when forced.
float ZynObject::playVolume(float distance, bool forced) const {
    const float base = forced ? FORCED_SOUND_FLOOR : 0.0f;
    return base + ambientVolume(minAmbientRadius, maxAmbientRadius, distance) * (1.0f - base);
}

void ZynObject::playFootstep(int footMaterial) {
    if (footMaterial < 1 || footMaterial >= MATERIAL_COUNT) {
        return;
    }
    playSound(FIND_RESOURCE(Sound, FOOTSTEP_SOUNDS[footMaterial]), false);
}

void ZynObject::showSpeechBubble(float offsetX, float offsetY, float offsetZ, bool bSecondFrame,
                                 int dismissMode, const std::u16string& text) {
    GameController* GC = requireGameController(u"ZynObject::showSpeechBubble");
    RYX_ASSERT(GC->speechBubbleList != NULL);
    auto* bubble = new SpeechBubble(this, offsetX, offsetY, offsetZ,
                                    bSecondFrame ? SpeechBubble::STYLE_OBJECT : SpeechBubble::STYLE_HERO);
    bubble->dismissMode = dismissMode;
    if (GC->contextGame && position.x > GC->contextGame->pCamera->eye.x) {
        // An object to the right of the camera gets its bubble mirrored, and update applies the
        // new scale before the text is set.
        bubble->setScale(-1.0f, 1.0f, 1.0f);
        bubble->update();
    }
    bubble->setText(text, 0);
    // Emptying the list first means a new bubble replaces the one on show.
    GC->speechBubbleList->deleteChildren();
    GC->speechBubbleList->addChild(bubble);
    FIND_RESOURCE(Sound, u"pop")->play();
}

void ZynObject::update() {
    // A negative frame marks an object that has not been updated yet. It is transformed before the
    // snapshot, so its old and new states agree and it does not seem to have jumped from nowhere.
    const bool bFirst = lastTransformFrame < 0;
    if (bFirst) {
        Renderable::update();
    }
    // Only the first update in a frame takes the snapshot. A second one in the same frame would
    // otherwise overwrite the start-of-frame state with a half-way one.
    if (lastTransformFrame < ryx->frameCounter) {
        lastTransformFrame = ryx->frameCounter;
        if (bHasInvXform) {
            oldInvXform = invXform;
        }
        oldBoundsCentre = boundsCentre;
    }
    if (!bFirst) {
        Renderable::update();
    }
    // Collision queries find hulls through this index, so it has to hear of every possible move.
    HullCullIndex::noteChange();
}

void ZynObject::calcBounds() {
    Renderable::calcBounds();
    HullCullIndex::noteChange();
}

V3 ZynObject::world2localOld(V3 world) {
    // Without an update this frame, the present transform is still the one the frame began with.
    if (lastTransformFrame != ryx->frameCounter) {
        return world2local(world);
    }
    RYX_ASSERT(bHasInvXform);
    const V3 local = transformPoint(world, oldInvXform);
    // The skin's mapping has an old state of its own, which must go with the old matrix.
    return pSkin ? pSkin->unmapPointOld(local) : local;
}

void ZynObject::netPostReplicate() {
    EditorObject::netPostReplicate();
    if (!pHull) {
        return;
    }
    // A hull that arrives by replication has not been through local_createHull, so the inverse
    // transform is switched on and computed here.
    if (!bHasInvXform) {
        bHasInvXform = true;
        update();
    }
    GameController* GC = requireGameController(u"ZynObject::netPostReplicate");
    // A hull that already has a parent is left where it is, so repeated replication does not link
    // it again.
    if (!pHull->parent && GC->hullList) {
        GC->hullList->addChild(pHull);
    }
}

void ZynObject::createHull() {
    RpcZynObjectCreateHull call(this);
    call.invoke();
}

void ZynObject::local_createHull() {
    // An existing hull is kept, which makes repeated calls harmless.
    if (pHull) {
        return;
    }
    const std::u16string function = u"ZynObject::local_createHull";
    GameController* GC = requireGameController(function);
    pHull = new Hull;
    // Registration, owner reference and replication come before the list is told about the hull,
    // so it is complete by the time it is added.
    registerNewObject(pHull, function);
    pHull->setRef(this);
    pHull->rpcNetPostReplicate();
    pHull->rpcNetPostReplicateGlobal();
    RYX_ASSERT_AS(function, GC->hullList != NULL);
    GC->hullList->rpcAddChild(pHull);
    // world2localOld asserts this flag, and collision queries call it for owners updated this
    // frame.
    bHasInvXform = true;
}

void ZynObject::deleteHull() {
    RpcZynObjectDeleteHull call(this);
    call.invoke();
}

void ZynObject::local_deleteHull() {
    if (!pHull) {
        return;
    }
    Hull* hull = pHull;
    // Cleared before the hull is destroyed, so code running during the destruction does not find
    // it through this object.
    pHull = nullptr;
    hull->destroy();
}

bool ZynObject::handleEvent(Event& event) {
    if (event.type != Event::KEY || !ryx->pRyxInput->isKeyHitWithModifiers(KEY_H, MODIFIERS_CTRL)) {
        return EditorObject::handleEvent(event);
    }
    // Ctrl+H works with or without a hull: a missing one is made, and either way it is opened in
    // the editor and given the focus.
    local_createHull();
    if (ContextEditor* editor = requireGameController(u"ZynObject::handleEvent")->editor) {
        editor->editObject(pHull);
    }
    if (EventDispatcher* events = ryx->pEventDispatcher.get()) {
        events->setFocus(pHull);
    }
    return true;
}

void ZynObject::renderObject() {
    EditorObject::renderObject();
    GameController* GC = findGameController();
    // The hearing range is drawn only for objects with an ambient sound, while the editor shows
    // trigger areas.
    if (!GC || !GC->editor || !GC->editor->bShowTriggerAreas || !pAmbientSound) {
        return;
    }
    drawEditorCircle(position.x, position.y, position.z, maxAmbientRadius, AMBIENT_CIRCLE_COLOUR);
    if (minAmbientRadius > MIN_DRAWN_AMBIENT_RADIUS) {
        drawEditorCircle(position.x, position.y, position.z, minAmbientRadius, AMBIENT_CIRCLE_COLOUR);
    }
}

void ZynObject::onHeroStandsOn(Santa*, V3, V3) {}

void ZynObject::activate() {}

void ZynObject::onHeroTouch() {}

void ZynObject::onHeroCollision(Santa*, Xsect&) {}

bool ZynObject::queryUsable(float, float, float, int*, float*) {
    // The two output pointers are left unwritten, so a caller must not read them after false.
    return false;
}

// Tests the whole object against each area, while findAreaAt tests a single point. Both return
// null when nothing matches or no area list exists.
Area* ZynObject::findArea() {
    return searchAreas(u"ZynObject::findArea", [this](Area& area) { return area.overlapsObject(this); });
}

Area* findAreaAt(float x, float y, float z) {
    return searchAreas(u"findAreaAt", [&](Area& area) { return area.containsPoint(x, y, z); });
}
