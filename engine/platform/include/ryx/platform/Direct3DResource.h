#pragma once

namespace platform {

class Direct3DDevice;

// Something a device created (a texture or a vertex buffer). Its owner may go before it: the device
// then frees the resource's device objects and the resource carries on without a device, refusing
// work that needs one.
class Direct3DResource {
  public:
    virtual ~Direct3DResource();
    Direct3DResource(const Direct3DResource&) = delete;
    Direct3DResource& operator=(const Direct3DResource&) = delete;

    // Called by the device when it goes first.
    void detachFromDevice();
    Direct3DDevice* device() const { return owner; }

  protected:
    explicit Direct3DResource(Direct3DDevice* owner);
    // Frees what belongs to the device (GL objects); the device is still there.
    virtual void releaseDeviceObjects() {}

  private:
    Direct3DDevice* owner;
};

} // namespace platform
