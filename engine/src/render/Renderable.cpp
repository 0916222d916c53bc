/*
 * Places a skin in the world, decides whether the camera sees it, draws it, and answers hit tests
 * against its bounding sphere or its shape. update is the hub: it rebuilds xform, on request its
 * inverse, and then the bounds, which render and the hit tests read. The setters call it, but code
 * that writes position, scale or a matrix directly must call it too. Rendering needs
 * ryx->pRyxGraphics, while the local transform can do without it.
 */
#include "render/Renderable.h"

#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "net/Packet.h"
#include "object/EventDispatcher.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"
#include "object/PropertyPointer.h"
#include "object/PropertyUColor.h"
#include "render/Camera.h"
#include "render/DebugRenderFlags.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "render/VertexBuffer.h"

#include <cmath>
#include <utility>

namespace {

BasicLink* createRenderable() {
    return new Renderable;
}

constexpr int CIRCLE_VERTICES = 64;
constexpr float CIRCLE_ANGLE_STEP = 6.28f / CIRCLE_VERTICES;

const V3 UNIT_SCALE{1.0f, 1.0f, 1.0f};

D3DXMATRIX identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

V3 transformCoord(const V3& p, const D3DXMATRIX& m) {
    D3DXVECTOR3 v{p.x, p.y, p.z};
    D3DXVec3TransformCoord(&v, &v, &m);
    return {v.x, v.y, v.z};
}

void multiplyBy(D3DXMATRIX* m, const D3DXMATRIX& factor) {
    // D3DX matrices transform row vectors, so a factor multiplied on the right acts after what m
    // already holds.
    D3DXMatrixMultiply(m, m, &factor);
}

void scaleBy(D3DXMATRIX* m, float x, float y, float z) {
    D3DXMATRIX scaling;
    D3DXMatrixScaling(&scaling, x, y, z);
    multiplyBy(m, scaling);
}

bool isInsideRadius(const V3& a, const V3& b, float radius) {
    const V3 d = a - b;
    // Squares are compared to spare the square root. The limit itself counts as outside: a
    // distance of 5 with radius 5 gives 25 < 25, which is false.
    return d.x * d.x + d.y * d.y + d.z * d.z < radius * radius;
}

Vertex circleVertex(const V3& centre, float radius, int i, float z, D3DCOLOR color) {
    const float angle = static_cast<float>(i) * CIRCLE_ANGLE_STEP;
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), z, color, 0.0f, 0.0f};
}

void drawLines(VertexBuffer& buffer) {
    buffer.upload();
    // The callers' vertices are already in world coordinates, so the object's own world transform
    // would move them a second time.
    ryx->pRyxGraphics->dxDevice->setTransform(D3DTS_WORLD, identity());
    buffer.draw(nullptr, PRIMITIVE_LINELIST, 0, -1);
}

} // namespace

RuntimeClass Renderable::classRecord(u"Renderable", &RyxBase::classRecord, createRenderable);

Renderable::Renderable()
    : xform(identity()), invXform(identity()), matrixA(identity()), matrixB(identity()) {}

Renderable::~Renderable() {
    if (bOwnsSkin && pSkin) {
        pSkin->destroy();
        pSkin = nullptr;
    }
}

void Renderable::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    list->addChild(new PropertyFloat(u"collisionSensitivity", 0, &collisionSensitivity));
    const std::pair<const char16_t*, V3*> vectors[] = {
        {u"position", &position}, {u"rotation", &rotation}, {u"scale", &scale}};
    for (const auto& [name, vector] : vectors) {
        list->addVector(name, 0, vector);
    }
    list->addChild(new PropertyUColor(u"color", 0, &color));
    // An owned skin is kept out of the list; propertyLayoutKey returns a different value for that
    // case, so the two layouts can be told apart.
    if (!bOwnsSkin) {
        list->addChild(new PropertyPointer(u"pSkin", Property::RESOURCE, reinterpret_cast<RyxBase**>(&pSkin),
                                           &Skin::classRecord));
    }
}

int Renderable::propertyLayoutKey() const {
    return bOwnsSkin ? 1 : 0;
}

void Renderable::netSerialize(Packet& packet) {
    RyxBase::netSerialize(packet);
    // Reading may have changed the values that the matrices and bounds are derived from, so these
    // are rebuilt.
    if (!packet.bWriting) {
        update();
    }
}

void Renderable::update() {
    ++ryx->stats.visualUpdates;
    lastUpdateFrame = ryx->frameCounter;
    calcXform();
    calcBounds();
}

void Renderable::calcXform() {
    // Transforms act in this order: matrixA, the skin's anchor, the local transform, matrixB.
    // matrixB comes after position, so scaling or rotation in it also moves the object's position.
    xform = matrixA;
    if (pSkin) {
        pSkin->applyAnchor(&xform);
    }
    applyLocalXform(&xform);
    multiplyBy(&xform, matrixB);
    // The flag is read here, so setting it takes effect at the next update; until then world2local
    // would use an outdated inverse.
    if (bHasInvXform) {
        ++ryx->stats.inverseTransforms;
        if (!D3DXMatrixInverse(&invXform, nullptr, &xform)) {
            RYX_ERROR(u"Matrix inversion failed.");
        }
    }
}

void Renderable::applyLocalXform(D3DXMATRIX* m) {
    // Without graphics (tools, headless runs) there is no presentation to correct for.
    const int32_t mode = ryx->pRyxGraphics ? scaleMode : SCALE_PLAIN;
    if (mode == SCALE_PIXEL_EXACT) {
        const V3& pixelScale = ryx->pRyxGraphics->pixelScale;
        scaleBy(m, scale.x * pixelScale.x, scale.y * pixelScale.y, scale.z * pixelScale.z);
    } else if (mode == SCALE_ASPECT_CORRECTED) {
        const RyxGraphics& graphics = *ryx->pRyxGraphics;
        // y is corrected by the ratio of the two aspects: 0.75 against 0.5625 multiplies it by
        // 1.333, and equal aspects leave it as it is.
        scaleBy(m, scale.x, scale.y * graphics.fovAspect / graphics.viewportAspect, scale.z);
    } else if (!(scale == UNIT_SCALE)) {
        scaleBy(m, scale.x, scale.y, scale.z);
    }
    if (rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f) {
        D3DXMATRIX rotationMatrix;
        D3DXMatrixRotationYawPitchRoll(&rotationMatrix, rotation.y, rotation.x, rotation.z);
        multiplyBy(m, rotationMatrix);
    }
    // Stretch acts after rotation, along the unrotated axes, so an uneven stretch can skew a
    // turned object where an uneven scale does not.
    if (!(stretch == UNIT_SCALE)) {
        scaleBy(m, stretch.x, stretch.y, stretch.z);
    }
    // For an affine m, adding to the fourth row equals a translation applied last, without another
    // matrix multiplication.
    m->_41 += position.x;
    m->_42 += position.y;
    m->_43 += position.z;
}

void Renderable::calcBounds() {
    // The old bounds stay in place, which is why the bounds tests assert that this flag is clear.
    if (bSkipVisibility) {
        return;
    }
    if (!pSkin) {
        boundsCentre = transformCoord(V3(), xform);
        boundsRadius = 0.0f;
        return;
    }
    boundsCentre = transformCoord(pSkin->centre, xform);
    // Measuring after the transform carries scaling into the radius: a corner 3 and 4 units from
    // the centre, at scale 2, gives 10.
    boundsRadius = boundsCentre.distance(transformCoord(pSkin->getCorner(), xform));
}

void Renderable::updateVisibility() {
    if (bSkipVisibility || !ryx->pCurrentContext) {
        bVisible = true;
        return;
    }
    const RectF view = ryx->pCurrentContext->pCamera->getViewRect(boundsCentre.z);
    const V3& c = boundsCentre;
    const float r = boundsRadius;
    // An object is culled when its circle lies wholly beyond one edge. With the right edge at 400
    // and the centre at 410, radius 15 reaches back to 395 and stays visible, while radius 5 stops
    // at 405 and is culled.
    bVisible = !(view.left > c.x + r || c.x - r > view.right || c.y - r > view.top || view.bottom > c.y + r);
}

void Renderable::setRenderStates() {
    RyxGraphics& graphics = *ryx->pRyxGraphics;
    if (graphics.bAlphaMaskPass) {
        return;
    }
    // A full channel would multiply by 1, so the first argument is passed through instead.
    // 0x80FFFFFF selects for colour and modulates for alpha.
    const uint32_t colorOp = (color & 0x00FFFFFFu) == 0x00FFFFFFu ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE;
    const uint32_t alphaOp = (color >> 24) == 0xFFu ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE;
    graphics.dxDevice->setTextureStageState(0, D3DTSS_COLOROP, colorOp);
    graphics.dxDevice->setTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
}

void Renderable::render() {
    if (bHidden) {
        return;
    }
    updateVisibility();
    ++ryx->stats.renderablesConsidered;
    if (!bVisible) {
        return;
    }
    ++ryx->stats.renderablesDrawn;
    setRenderStates();
    const int savedDebugLevel = ryx->debugLevel;
    // drawDebugCircles reads the global level, so this object's flags are put there for the draw
    // and the old level is put back afterwards.
    ryx->debugLevel = debugLevelForThisObject();
    ryx->pRyxGraphics->dxDevice->setTransform(D3DTS_WORLD, xform);
    if (pSkin) {
        pSkin->draw(this);
    }
    if (!bSkipVisibility) {
        drawDebugCircles();
    }
    ryx->debugLevel = savedDebugLevel;
}

int Renderable::debugLevelForThisObject() const {
    int level = ryx->debugLevel;
    if ((level & DEBUG_HIGHLIGHT_UPDATED) && lastUpdateFrame == ryx->frameCounter) {
        level |= DEBUG_TRANSLUCENT_COPY;
    }
    const EventDispatcher* dispatcher = ryx->pEventDispatcher.get();
    if (!ryx->bDebugLocked && dispatcher) {
        if (dispatcher->hoverLink.target == this) {
            level |= DEBUG_COLLISION_CIRCLE | DEBUG_TRANSLUCENT_COPY;
        }
        if (dispatcher->focusLink.target == this) {
            level |= DEBUG_OUTLINE;
        }
    }
    return level;
}

void Renderable::drawDebugCircles() {
    if (ryx->debugLevel & DEBUG_COLLISION_CIRCLE) {
        drawCollisionCircle();
    }
    if (ryx->debugLevel & DEBUG_BOUNDS) {
        drawBounds();
    }
}

void Renderable::drawCollisionCircle() {
    VertexBuffer buffer(CIRCLE_VERTICES);
    const D3DCOLOR red = ((color >> 24) / 2) << 24 | 0xFF0000u;
    // A line list joins vertices in pairs, so 64 points make 32 dashes. Counting from 1 here and
    // from 0 in drawBounds puts these dashes in the gaps of the bounds circle when the radii are
    // equal.
    for (int i = 1; i <= CIRCLE_VERTICES; ++i) {
        buffer.vertexData[i - 1] =
            circleVertex(boundsCentre, boundsRadius * collisionSensitivity, i, position.z, red);
    }
    drawLines(buffer);
}

void Renderable::drawBounds() {
    VertexBuffer buffer(CIRCLE_VERTICES + 8);
    const D3DCOLOR circleColor = ((color >> 24) / 2) << 24 | (color & 0x00FFFFFFu);
    Vertex* v = buffer.vertexData.get();
    for (int i = 0; i < CIRCLE_VERTICES; ++i) {
        v[i] = circleVertex(boundsCentre, boundsRadius, i, position.z, circleColor);
    }
    const auto cross = [](Vertex* out, const V3& at, float size, float z, D3DCOLOR crossColor) {
        out[0] = {at.x - size, at.y - size, z, crossColor, 0.0f, 0.0f};
        out[1] = {at.x + size, at.y + size, z, crossColor, 0.0f, 0.0f};
        out[2] = {at.x - size, at.y + size, z, crossColor, 0.0f, 0.0f};
        out[3] = {at.x + size, at.y - size, z, crossColor, 0.0f, 0.0f};
    };
    // The eight extra vertices mark the position with a white cross and the bounds centre with a
    // smaller red one.
    cross(v + CIRCLE_VERTICES, position, 3.0f, position.z, 0x80FFFFFFu);
    cross(v + CIRCLE_VERTICES + 4, boundsCentre, 2.0f, boundsCentre.z, 0x80FF0000u);
    drawLines(buffer);
}

V3 Renderable::local2world(V3 localPoint) {
    // The skin's mapping comes before xform here, and world2local undoes the two in reverse order.
    const V3 mapped = pSkin ? pSkin->mapPoint(localPoint) : localPoint;
    return transformCoord(mapped, xform);
}

V3 Renderable::world2local(V3 worldPoint) {
    RYX_ASSERT(bHasInvXform);
    const V3 local = transformCoord(worldPoint, invXform);
    return pSkin ? pSkin->unmapPoint(local) : local;
}

bool Renderable::isPointInside(V3 worldPoint) {
    if (!pSkin) {
        return false;
    }
    const V3 local = world2local(worldPoint);
    return pSkin->isPointInside(local.x, local.y, local.z);
}

bool Renderable::isPointInsideBounds(V3 point, float factor) {
    RYX_ASSERT(!bSkipVisibility);
    return isInsideRadius(point, boundsCentre, boundsRadius * factor);
}

bool Renderable::isPointInsideCollisionBounds(V3 point) {
    RYX_ASSERT(!bSkipVisibility);
    return isInsideRadius(point, boundsCentre, boundsRadius * collisionSensitivity);
}

bool Renderable::boundsIntersecting(Renderable* other) {
    RYX_ASSERT(!bSkipVisibility && !other->bSkipVisibility);
    return isInsideRadius(boundsCentre, other->boundsCentre, boundsRadius + other->boundsRadius);
}

bool Renderable::collide(Renderable* other) {
    ++ryx->stats.collisions;
    RYX_ASSERT(!bSkipVisibility && !other->bSkipVisibility);
    // Sensitivity scales the reach: radii 10 and 20 at 0.5 each collide when the centres are less
    // than 15 units apart.
    return isInsideRadius(boundsCentre, other->boundsCentre,
                          boundsRadius * collisionSensitivity +
                              other->boundsRadius * other->collisionSensitivity);
}

bool Renderable::isMouseInside() {
    // Without an inverse, world2local would fail its assertion, so such an object reports false.
    if (bSkipVisibility || !bHasInvXform) {
        return false;
    }
    const Context* context = findContextOrNull();
    return context && isPointInside(context->mousePosition);
}

void Renderable::setPosition(float x, float y, float z) {
    position = {x, y, z};
    update();
}

void Renderable::setScale(float x, float y, float z) {
    scale = {x, y, z};
    update();
}

void Renderable::setScaleXY(float s) {
    scale.x = scale.y = s;
    update();
}

void Renderable::setStretch(float x, float y, float z) {
    stretch = {x, y, z};
    update();
}

void Renderable::setStretchXY(float s) {
    stretch.x = stretch.y = s;
    update();
}

void Renderable::setMatrixA(const D3DXMATRIX* m) {
    matrixA = *m;
    update();
}

void Renderable::setMatrixB(const D3DXMATRIX* m) {
    matrixB = *m;
    update();
}

void Renderable::setSkin(Skin* skin) {
    if (skin == pSkin) {
        // Setting the same skin again does no work, so a skin whose centre or corner has changed
        // needs a direct call to update.
        return;
    }
    pSkin = skin;
    update();
}

void Renderable::setup(Skin* skin, const V3* newPosition, const V3* newRotation, const V3* newScale,
                       const D3DXMATRIX* a, const D3DXMATRIX* b) {
    // Null arguments keep the current values, and one update at the end serves all the changes.
    if (skin) {
        pSkin = skin;
    }
    if (newPosition) {
        position = *newPosition;
    }
    if (newRotation) {
        rotation = *newRotation;
    }
    if (newScale) {
        scale = *newScale;
    }
    if (a) {
        matrixA = *a;
    }
    if (b) {
        matrixB = *b;
    }
    update();
}
