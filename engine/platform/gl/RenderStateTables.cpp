/*
 * Fills the state tables with their starting values and tells which render states force queued
 * draws out before a change. The tables begin zeroed, so the constructor writes mainly the nonzero
 * defaults. Getters and setters index without a bounds check, so a caller must first pass the
 * state number through the matching validity test.
 */
#include "RenderStateTables.h"

namespace platform {
namespace {

constexpr uint32_t D3DFILL_SOLID = 3;
constexpr uint32_t D3DSHADE_GOURAUD = 2;
constexpr uint32_t TRUE_VALUE = 1;

} // namespace

RenderStateTables::RenderStateTables() {
    renderStates[D3DRS_ZENABLE] = 0; // no depth buffer
    renderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
    renderStates[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    renderStates[D3DRS_ZWRITEENABLE] = TRUE_VALUE;
    renderStates[D3DRS_LASTPIXEL] = TRUE_VALUE;
    renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    // White with full alpha, so multiplying a texel by the factor leaves it unchanged.
    renderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    renderStates[D3DRS_CLIPPING] = TRUE_VALUE;
    renderStates[D3DRS_LIGHTING] = TRUE_VALUE;
    renderStates[D3DRS_COLORVERTEX] = TRUE_VALUE;
    renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;

    // These are the defaults of stage 0, the one stage the table has room for; Direct3D starts
    // later stages disabled.
    stageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    stageStates[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stageStates[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    stageStates[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    stageStates[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stageStates[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;

    samplerStates[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    samplerStates[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    samplerStates[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    samplerStates[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    samplerStates[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    samplerStates[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
}

// A pipeline state left out of this list would let queued draws be drawn with the new value. The
// texture factor is rightly absent: it is a vertex attribute, so draws with different factors can
// share a batch.
bool RenderStateTables::isPipelineRenderState(uint32_t state) {
    switch (state) {
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_CULLMODE:
    case D3DRS_ALPHAREF:
    case D3DRS_ALPHAFUNC:
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_BLENDOP:
    case D3DRS_SCISSORTESTENABLE:
        return true;
    default:
        return false;
    }
}

} // namespace platform
