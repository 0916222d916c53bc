/*
 * Keeps a resource and its device linked in both directions: construction attaches, and
 * destruction or detachFromDevice takes the resource off the device again.
 */
#include "ryx/platform/Direct3DResource.h"

#include "ryx/platform/Direct3DDevice.h"

namespace platform {

Direct3DResource::Direct3DResource(Direct3DDevice* owner) : owner(owner) {
    if (owner) {
        owner->attach(this);
    }
}

Direct3DResource::~Direct3DResource() {
    if (owner) {
        owner->detach(this);
    }
}

void Direct3DResource::detachFromDevice() {
    if (owner) {
        // The device objects go first, while owner is still set, because Direct3DTexture reaches
        // its device through it to delete the GL texture. Clearing owner last makes a second call,
        // and the detach in the destructor, do nothing.
        releaseDeviceObjects();
        owner->detach(this);
        owner = nullptr;
    }
}

} // namespace platform
