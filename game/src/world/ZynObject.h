#pragma once
#include "world/EditorObject.h"

#include <ryx/platform/D3DXMath.h>

#include <cstdint>
#include <memory>
#include <string>

class Area;
class Hull;
class Santa;
class Sound;
class SoundChannel;
class Xsect;

// The base of every game object of a level (an EditorObject).
//
// Collision: the object owns its outline, pHull (its pRef names the object), made by the replicated
// createHull (or ctrl+H in the editor) and filed in the level controller's hullList, where the
// collision query finds it. An object with a hull keeps its inverse transform.
// Previous transform: update keeps the inverse transform and bounds centre as they were before the
// object's first update in the current frame (oldInvXform, oldBoundsCentre); world2localOld maps a
// world point through them, so the query can follow moving outlines.
// Sound: an optional looping ambient sound that fades with the hero's distance between
// minAmbientRadius and maxAmbientRadius, one-shot sounds at the object (playSound) and footsteps.
// Callbacks: onHeroStandsOn, activate, onHeroTouch, onHeroCollision and queryUsable, empty here.
// Areas: findArea and findAreaAt give the danger area of highest kind at the object or a point.
// In edit mode the tick runs only RyxBase::tick: no game logic.
class ZynObject : public EditorObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int MATERIAL_COUNT = 6;
    static constexpr int MATERIAL_SNOW = 5;
    static constexpr float DEFAULT_MIN_AMBIENT_RADIUS = 10.0f;
    static constexpr float DEFAULT_MAX_AMBIENT_RADIUS = 500.0f;
    // An object off the view starts its ambient sound only with a range above this.
    static constexpr float FAR_AMBIENT_RADIUS = 600.0f;
    // Extra world size around an object that still counts as near the view.
    static constexpr float NEAR_VIEW_MARGIN = 600.0f;
    static constexpr double AMBIENT_RELEASE_FADE = 0.2;
    static constexpr double AMBIENT_UPDATE_INTERVAL = 0.25;
    static constexpr float FORCED_SOUND_FLOOR = 0.5f;
    static constexpr int KEY_H = 35;
    static constexpr uint32_t AMBIENT_CIRCLE_COLOUR = 0xffff00ff;
    // The inner ambient circle is drawn only for radii above this.
    static constexpr float MIN_DRAWN_AMBIENT_RADIUS = 16.0f;

    // The defaults and the editor icon "editor_icons:0" (fatal when missing).
    ZynObject();
    // Stops the ambient channel at once. The hull removes itself when its owner link is cut.
    ~ZynObject() override;

    // RyxBase::tick; outside edit mode the near-view flag and the ambient sound.
    void tick(double time, double dt) override;
    // ctrl+H: creates the hull (unless there is one) and hands it to the editor; else EditorObject's.
    bool handleEvent(Event& event) override;
    // EditorObject's; then a parentless hull joins hullList and the inverse transform is kept.
    void netPostReplicate() override;
    // Saves the previous transform once per frame, then recomputes it.
    void update() override;
    // Renderable's; the collision query's hull circles are built again before their next use.
    void calcBounds() override;
    // EditorObject's, then the ambient radii while the editor shows trigger areas.
    void renderObject() override;
    // EditorObject's, then "pHull", "pAmbientSound", "minAmbientRadius", "maxAmbientRadius",
    // "material", "createHull" and "deleteHull".
    void addPropertiesTo(PropertyContainer* list) override;

    virtual void onHeroStandsOn(Santa* hero, V3 position, V3 pointBelow);
    virtual void activate();
    virtual void onHeroTouch();
    virtual void onHeroCollision(Santa* hero, Xsect& query);
    // Whether the hero can use the object at the point; writes priority and distance when it can.
    virtual bool queryUsable(float x, float y, float z, int* priority, float* distance);

    // Replicated; local_createHull gives the object an empty registered hull in hullList.
    void createHull();
    void local_createHull();
    // Replicated; local_deleteHull destroys the hull.
    void deleteHull();
    void local_deleteHull();
    // The world point in the object's frame as it was before its first update in this frame.
    V3 world2localOld(V3 world);
    // At the object: volume by distance from the game layer's view within maxAmbientRadius (forced:
    // played anyway, at least at half volume), pan by screen position, random pitch.
    void playSound(Sound* sound, bool forced);
    // The volume of playSound at a distance from the listener: a forced sound is never below half.
    float playVolume(float distance, bool forced) const;
    // The footstep sound of a material (1 dirt to 5 snow) through playSound; others play nothing.
    void playFootstep(int material);
    // The level's one speech bubble, at the offset from this object: frame 2 with bSecondFrame, else 1;
    // mirrored when the object is right of the game camera's eye. Earlier bubbles go.
    void showSpeechBubble(float offsetX, float offsetY, float offsetZ, bool bSecondFrame, int dismissMode,
                          const std::u16string& text);
    // The danger area that the object overlaps, or null: the highest kind wins, the first of a kind.
    Area* findArea();

    Hull* pHull = nullptr;
    bool bNearView = true;
    int32_t material = 0;
    int32_t lastTransformFrame = -1;
    Sound* pAmbientSound = nullptr;
    float minAmbientRadius = DEFAULT_MIN_AMBIENT_RADIUS;
    float maxAmbientRadius = DEFAULT_MAX_AMBIENT_RADIUS;
    D3DXMATRIX oldInvXform;
    V3 oldBoundsCentre;
    std::unique_ptr<SoundChannel> ambientChannel;
    double nextAmbientUpdate = 0.0;

  private:
    void updateNearView();
    void tickAmbientSound(double time, const Renderable& hero);
    void startAmbientSound(const Renderable& hero);
};

// The danger area that contains the world point, or null: the highest kind wins, the first of a kind.
Area* findAreaAt(float x, float y, float z);
// Volume of a sound at a distance: 1 within the minimum radius, 0 from the maximum on, 1 - (1 - t)^2
// between.
float ambientVolume(float minRadius, float maxRadius, float distance);
