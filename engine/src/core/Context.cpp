/*
 * Ticks and renders a layer with its own clock and camera, between two optional hooks that run
 * while the engine's current context is still the previous one. A tick advances the clock, ticks
 * the camera, projects the pointer through it, ticks the contents and lastly updates the camera.
 * Points move between contexts by way of shared screen coordinates, using each camera's view
 * rectangle at the point's depth.
 */
#include "core/Context.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "render/RyxGraphics.h"

#include <ryx/platform/D3DXMath.h>

#include <algorithm>

namespace {

BasicLink* createContext() {
    return new Context;
}

constexpr float HALF_FOV_WIDTH = static_cast<float>(RyxGraphics::FOV_WIDTH) * 0.5f;

platform::Direct3DDevice* device() {
    return ryx->pRyxGraphics ? ryx->pRyxGraphics->dxDevice.get() : nullptr;
}

// Keeps the engine's current context for a stretch and puts the previous one back.
class CurrentContextScope {
  public:
    // Scopes nest: when a context ticks or renders inside another, the outer one becomes current
    // again on leaving the block, by an exception too.
    explicit CurrentContextScope(Context* context) : saved(ryx->pCurrentContext) {
        ryx->pCurrentContext = context;
    }
    ~CurrentContextScope() { ryx->pCurrentContext = saved; }
    CurrentContextScope(const CurrentContextScope&) = delete;
    CurrentContextScope& operator=(const CurrentContextScope&) = delete;

  private:
    Context* saved;
};

} // namespace

RuntimeClass Context::classRecord(u"Context", &RyxBase::classRecord, createContext);

Context::Context() : pCamera(std::make_unique<Camera>()) {}

Context::~Context() {
    pCamera.reset();
}

void Context::tick(double, double) {
    if (pPreHook) {
        // The clock has not advanced yet, so this hook gets the previous tick's time and step,
        // while the post hook gets the new ones.
        pPreHook->tick(time, frameTime);
    }
    {
        CurrentContextScope scope(this);
        advanceClock();
        if (pCamera) {
            pCamera->tick(time, frameTime);
            updateMousePosition();
        }
        tickContents(time, frameTime);
        if (pCamera) {
            // Comes after the contents, so the camera can take account of what they changed in
            // this tick.
            pCamera->updateCamera(time, frameTime);
        }
    }
    if (pPostHook) {
        pPostHook->tick(time, frameTime);
    }
}

void Context::advanceClock() {
    // A step that runs backwards (engine time stepping back over a stretch that did not tick) counts as 0.
    const double step = std::clamp(ryx->getFrameDelta(), 0.0, ryx->maxFrameTime);
    frameTime = step * timeScale;
    time += frameTime;
    // A duration of 0 means no limit. Passing it only raises the flag; the clock runs on.
    if (duration != 0 && time > duration) {
        bFinished = true;
    }
}

void Context::render() {
    if (pPreHook) {
        pPreHook->render();
    }
    {
        CurrentContextScope scope(this);
        platform::Direct3DDevice* dxDevice = device();
        // Colour 0 means no clearing, so the layer draws over what lies beneath; opaque black,
        // with its alpha bits set, does clear.
        if (clearColour != 0 && dxDevice) {
            dxDevice->clear(0, nullptr, D3DCLEAR_TARGET, clearColour, 1.0f, 0);
        }
        D3DXMATRIX savedView;
        D3DXMatrixIdentity(&savedView);
        if (dxDevice) {
            dxDevice->getTransform(D3DTS_VIEW, savedView);
        }
        if (pCamera) {
            pCamera->render();
        }
        renderContents();
        if (dxDevice) {
            dxDevice->setTransform(D3DTS_VIEW, savedView);
        }
    }
    if (pPostHook) {
        pPostHook->render();
    }
}

void Context::updateMousePosition() {
    // An engine without an input system (tools, tests) has no pointer to follow.
    if (!ryx->pRyxInput || !pCamera) {
        return;
    }
    previousMousePosition = mousePosition;
    const V3& pointer = ryx->pRyxInput->pointer;
    mousePosition = screenToWorld(pointer.x, pointer.y, 0.0f);
    mousePosition.z = 0.0f;
    mouseDelta = mousePosition - previousMousePosition;
}

void Context::tickContents(double time, double dt) {
    RyxBase::tick(time, dt);
}

void Context::renderContents() {
    RyxBase::render();
}

// The camera's view rectangle at the point's own depth, so that points off the look-at plane land where
// the camera draws them.
V3 Context::screenToWorld(float x, float y, float z) const {
    const RectF view = pCamera->getViewRect(z);
    // World units per screen unit at depth z. If the field of view were 640 wide and the eye at
    // -320, the scale would be 1 at depth 0 and 2 at depth 320.
    const float scale = (z - pCamera->eye.z) / HALF_FOV_WIDTH;
    return V3(view.left + x * scale, view.bottom + y * scale, z);
}

V3 Context::worldToScreen(float x, float y, float z) const {
    const RectF view = pCamera->getViewRect(z);
    // The exact inverse of screenToWorld, so z must differ from the eye's depth, where the scale
    // is 0 and the division has no meaning.
    const float scale = (z - pCamera->eye.z) / HALF_FOV_WIDTH;
    return V3((x - view.left) / scale, (y - view.bottom) / scale, z);
}

void Context::convertFromContext(V3& out, const Context& other, float x, float y, float z) const {
    const V3 screen = other.worldToScreen(x, y, z);
    out = screenToWorld(screen.x, screen.y, z);
    out.z = z;
}
