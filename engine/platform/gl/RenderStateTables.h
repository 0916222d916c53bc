#pragma once
#include "ryx/platform/D3DTypes.h"

#include <array>
#include <cstdint>

namespace platform {

// The device's render, texture-stage and sampler states, starting from Direct3D's defaults.
class RenderStateTables {
  public:
    RenderStateTables();

    static bool isValidRenderState(uint32_t state) { return state < D3DRS_TABLE_SIZE; }
    static bool isValidStageState(uint32_t type) { return type > 0 && type < D3DTSS_TABLE_SIZE; }
    static bool isValidSamplerState(uint32_t type) { return type > 0 && type < D3DSAMP_TABLE_SIZE; }
    // States the GL pipeline holds for a whole draw call; draws queued under the old value must be
    // drawn before one of them changes. The others travel with each vertex or are not emulated.
    static bool isPipelineRenderState(uint32_t state);

    uint32_t renderState(uint32_t state) const { return renderStates[state]; }
    void setRenderState(uint32_t state, uint32_t value) { renderStates[state] = value; }
    uint32_t stageState(uint32_t type) const { return stageStates[type]; }
    void setStageState(uint32_t type, uint32_t value) { stageStates[type] = value; }
    uint32_t samplerState(uint32_t type) const { return samplerStates[type]; }
    void setSamplerState(uint32_t type, uint32_t value) { samplerStates[type] = value; }

    uint32_t fvf = 0;

  private:
    std::array<uint32_t, D3DRS_TABLE_SIZE> renderStates{};
    std::array<uint32_t, D3DTSS_TABLE_SIZE> stageStates{};
    std::array<uint32_t, D3DSAMP_TABLE_SIZE> samplerStates{};
};

} // namespace platform
