#pragma once
#include "object/RyxBase.h"
#include "util/UColor.h"
#include "util/V3.h"

#include <ryx/platform/D3DXMath.h>

class Skin;

// The base of everything seen: a position, rotation, scale and colour, a skin drawn in the cached world
// transform, a bounding circle, a visibility test against the current camera, point and collision tests.
class Renderable : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int SCALE_PLAIN = 0;
    static constexpr int SCALE_ASPECT_CORRECTED = 1;
    static constexpr int SCALE_PIXEL_EXACT = 2;

    Renderable();
    ~Renderable() override;

    // Draws the object itself (not its children) when it is shown and in view.
    void render() override;
    bool isMouseInside() override;
    void netSerialize(Packet& packet) override;
    void addPropertiesTo(PropertyContainer* list) override;
    // A renderable that owns its skin leaves "pSkin" out of its list.
    int propertyLayoutKey() const override;

    virtual void setRenderStates();
    // Scale, rotation, stretch and position, in that order, onto m.
    virtual void applyLocalXform(D3DXMATRIX* m);
    virtual void calcXform();
    virtual void calcBounds();
    // Against the current context's camera; with no current context there is no view to leave.
    virtual void updateVisibility();
    virtual bool isPointInside(V3 worldPoint);
    virtual bool isPointInsideBounds(V3 point, float factor);
    virtual bool isPointInsideCollisionBounds(V3 point);
    virtual bool collide(Renderable* other);
    virtual V3 local2world(V3 localPoint);
    virtual V3 world2local(V3 worldPoint);
    // Counts the update and recomputes the transform and the bounds.
    virtual void update();
    virtual void setScaleXY(float s);
    virtual void setStretch(float x, float y, float z);
    virtual V3* getStretch() { return &stretch; }
    virtual void setStretchXY(float s);
    virtual void setMatrixA(const D3DXMATRIX* m);
    virtual void setMatrixB(const D3DXMATRIX* m);

    void setPosition(float x, float y, float z);
    void setScale(float x, float y, float z);
    // The current skin again changes nothing.
    void setSkin(Skin* skin);
    // Every argument that is not null replaces its member; then one update.
    void setup(Skin* skin, const V3* newPosition, const V3* newRotation, const V3* newScale, const D3DXMATRIX* a,
               const D3DXMATRIX* b);
    bool boundsIntersecting(Renderable* other);

    D3DXMATRIX xform;
    D3DXMATRIX invXform;
    V3 boundsCentre;
    UColor color = 0xFFFFFFFF;
    float boundsRadius = 0.0f;
    float collisionSensitivity = 1.0f;
    bool bHidden = false;
    bool bOwnsSkin = false;
    bool bHasInvXform = false;
    D3DXMATRIX matrixA;
    D3DXMATRIX matrixB;
    Skin* pSkin = nullptr;
    V3 position;
    V3 rotation;
    V3 scale{1.0f, 1.0f, 1.0f};
    V3 stretch{1.0f, 1.0f, 1.0f};
    int32_t scaleMode = SCALE_PLAIN;
    int32_t lastUpdateFrame = -1;

  private:
    // The debug bits for this object alone: updated this frame, under the pointer, holding the focus.
    int debugLevelForThisObject() const;
    void drawDebugCircles();
    void drawCollisionCircle();
    void drawBounds();
};
