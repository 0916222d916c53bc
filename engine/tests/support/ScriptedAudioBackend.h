#pragma once
#include "ryx/platform/AudioBackend.h"

#include <map>
#include <memory>
#include <vector>

namespace audiotest {

// A scripted sound system: its devices, which of them fail to open (by list index), the indices tried,
// and the render function of the one that opened, so the test pulls the frames itself.
struct ScriptedSoundSystem {
    std::vector<platform::AudioBackendDevice> devices;
    std::map<size_t, int32_t> failures;
    std::vector<size_t> attempts;
    platform::AudioRenderFunction render;
};

class ScriptedOutput : public platform::AudioOutput {
  public:
    uint32_t bufferMilliseconds() const override { return 10; }
};

class ScriptedBackend : public platform::AudioBackend {
  public:
    explicit ScriptedBackend(ScriptedSoundSystem& system) : system(system) {}
    std::vector<platform::AudioBackendDevice> listDevices() override { return system.devices; }
    std::unique_ptr<platform::AudioOutput> open(size_t index, uint32_t, platform::AudioRenderFunction render,
                                                int32_t& error) override {
        system.attempts.push_back(index);
        if (const auto failure = system.failures.find(index); failure != system.failures.end()) {
            error = failure->second;
            return nullptr;
        }
        system.render = std::move(render);
        return std::make_unique<ScriptedOutput>();
    }

  private:
    ScriptedSoundSystem& system;
};

} // namespace audiotest
