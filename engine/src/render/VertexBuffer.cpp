/*
 * Holds vertices in memory, mirrors them in a device buffer and draws them with as little blending
 * work as the texture and tint allow. An owner sizes the buffer, fills it and uploads; the first
 * draw makes the device copy and later uploads refresh it. A draw binds the texture, adjusts
 * blending and alpha test, hands vertex 0's colour to the device as texture factor, issues the
 * primitive, then switches the states back on and adds the debug overlays.
 */
#include "render/VertexBuffer.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "render/DebugRenderFlags.h"
#include "render/RyxGraphics.h"
#include "render/Texture.h"

#include <ryx/platform/ResultCodes.h>

#include <algorithm>
#include <cstring>

namespace {

BasicLink* createVertexBuffer() {
    return new VertexBuffer;
}

constexpr D3DCOLOR TRANSLUCENT_WHITE = 0x40FFFFFF;

struct PrimitiveMapping {
    D3DPRIMITIVETYPE type;
    int32_t primitives;
};

// The device primitive and how many of them count vertices make; false for an unknown code.
bool mapPrimitives(int code, int count, PrimitiveMapping& mapping) {
    // Four vertices make two triangles as a strip but one as a list, with a vertex left over. One
    // vertex as a strip gives -1, which drawPrimitives raises to zero.
    switch (code) {
    case PRIMITIVE_POINTLIST:
        mapping = {D3DPT_POINTLIST, count};
        return true;
    case PRIMITIVE_LINELIST:
        mapping = {D3DPT_LINELIST, count / 2};
        return true;
    case PRIMITIVE_LINESTRIP:
        mapping = {D3DPT_LINESTRIP, count - 1};
        return true;
    case PRIMITIVE_TRIANGLELIST:
        mapping = {D3DPT_TRIANGLELIST, count / 3};
        return true;
    case PRIMITIVE_TRIANGLESTRIP:
        mapping = {D3DPT_TRIANGLESTRIP, count - 2};
        return true;
    case PRIMITIVE_TRIANGLEFAN:
        mapping = {D3DPT_TRIANGLEFAN, count - 2};
        return true;
    default:
        return false;
    }
}

// Dereferences without a test, so the graphics object and its device must exist; draw and
// createDXobject ask hasDevice first.
platform::Direct3DDevice& device() {
    return *ryx->pRyxGraphics->dxDevice;
}

uint32_t deviceState(D3DRENDERSTATETYPE state) {
    uint32_t value = 0;
    device().getRenderState(state, value);
    return value;
}

uint32_t stageState(D3DTEXTURESTAGESTATETYPE type) {
    uint32_t value = 0;
    device().getTextureStageState(0, type, value);
    return value;
}

// Source-alpha blending of a fragment whose alpha is the texture's times the colour factor's: with
// both fully opaque the fragment replaces the target exactly, as an unblended draw does.
bool blendsToReplacement(D3DCOLOR factor) {
    // Covers the tint and the device states; draw tests the texture's opacity itself. With alpha 1
    // the blend is source * 1 + target * 0, and each of the three alpha operations yields 1 from
    // two opaque arguments. During the alpha mask pass draw does not send this colour to the
    // device, so it proves nothing about the result.
    const uint32_t alphaOp = stageState(D3DTSS_ALPHAOP);
    return !ryx->pRyxGraphics->bAlphaMaskPass && (factor >> 24) == 0xFFu &&
           deviceState(D3DRS_ALPHABLENDENABLE) != 0 && deviceState(D3DRS_SRCBLEND) == D3DBLEND_SRCALPHA && deviceState(D3DRS_DESTBLEND) == D3DBLEND_INVSRCALPHA &&
           deviceState(D3DRS_BLENDOP) == D3DBLENDOP_ADD &&
           (alphaOp == D3DTOP_MODULATE || alphaOp == D3DTOP_SELECTARG1 || alphaOp == D3DTOP_SELECTARG2) &&
           stageState(D3DTSS_ALPHAARG1) == D3DTA_TEXTURE && stageState(D3DTSS_ALPHAARG2) == D3DTA_TFACTOR;
}

// Whether the alpha test is on and lets a fully opaque fragment through, so that a draw whose every
// fragment is fully opaque can leave it out.
bool isAlphaTestPassedByOpaque() {
    if (deviceState(D3DRS_ALPHATESTENABLE) == 0) {
        return false;
    }
    // An opaque fragment has alpha 255: GREATER lets it through at reference 254 but not at 255,
    // LESSEQUAL only at 255.
    const uint32_t reference = deviceState(D3DRS_ALPHAREF) & 0xFFu;
    switch (deviceState(D3DRS_ALPHAFUNC)) {
    case D3DCMP_ALWAYS:
    case D3DCMP_GREATEREQUAL:
        return true;
    case D3DCMP_GREATER:
    case D3DCMP_NOTEQUAL:
        return reference < 0xFFu;
    case D3DCMP_EQUAL:
    case D3DCMP_LESSEQUAL:
        return reference == 0xFFu;
    default:
        return false;
    }
}

} // namespace

RuntimeClass VertexBuffer::classRecord(u"VertexBuffer", &RyxBase::classRecord, createVertexBuffer);

VertexBuffer::VertexBuffer(int n) {
    setSize(n);
}

VertexBuffer::~VertexBuffer() = default;

void VertexBuffer::setSize(int n) {
    // Setting the same size again keeps the contents and the device buffer.
    if (n == vertices) {
        return;
    }
    dxVBuffer.reset();
    vertexData.reset();
    bUploaded = false;
    vertices = n;
    if (n > 0) {
        // The new vertices are uninitialised; the owner must write them all before uploading.
        vertexData = std::make_unique_for_overwrite<Vertex[]>(static_cast<size_t>(n));
    }
}

void VertexBuffer::createDXobject() {
    dxVBuffer.reset();
    if (!RyxGraphics::hasDevice()) {
        return;
    }
    const int32_t result =
        device().createVertexBuffer(static_cast<uint32_t>(vertices) * sizeof(Vertex), D3DUSAGE_WRITEONLY,
                                    D3DFVF_RYXVERTEX, D3DPOOL_MANAGED, dxVBuffer);
    // After a failure dxVBuffer stays null, which draw takes as a reason to skip drawing.
    if (FAILED(result)) {
        RYX_CHECK_CALL("ryx->pRyxGraphics->dxDevice->CreateVertexBuffer( vertices * sizeof(Vertex), "
                       "D3DUSAGE_WRITEONLY, D3DFVF_RYXVERTEX, D3DPOOL_MANAGED, &dxVBuffer, NULL)",
                       ErrorManager::hresultToString(result));
    }
}

void VertexBuffer::upload() {
    if (vertices < 1 || !RyxGraphics::hasDevice()) {
        return;
    }
    ++ryx->stats.vertexBufferWrites;
    bUploaded = true;
    // Remembered apart from the array, because owners change vertex 0's colour in memory between
    // uploads to tint a draw.
    uploadedFirstColor = vertexData[0].diffuse;
    // A buffer never drawn has no device copy yet: its first draw makes it.
    if (dxVBuffer) {
        copyToDevice();
    }
}

void VertexBuffer::copyToDevice() {
    void* target = nullptr;
    if (FAILED(dxVBuffer->lock(0, 0, &target, D3DLOCK_DISCARD))) {
        return;
    }
    std::memcpy(target, vertexData.get(), static_cast<size_t>(vertices) * sizeof(Vertex));
    // The array's vertex 0 may already hold a later tint when a first draw copies it; this puts
    // the uploaded colour back in the device copy.
    static_cast<Vertex*>(target)[0].diffuse = uploadedFirstColor;
    dxVBuffer->unlock();
}

void VertexBuffer::setColor(D3DCOLOR color, bool all) {
    if (vertices < 1) {
        return;
    }
    // Enough to tint the next draw, which passes this value as the texture factor; the device
    // buffer need not change.
    vertexData[0].diffuse = color;
    if (all) {
        for (int i = 0; i < vertices; ++i) {
            vertexData[i].diffuse = color;
        }
        upload();
    }
}

void VertexBuffer::draw(Texture* texture, int primitiveType, int first, int count) {
    if (vertices <= 0 || !RyxGraphics::hasDevice()) {
        return;
    }
    if (!dxVBuffer) {
        createDXobject();
        if (!dxVBuffer) {
            return;
        }
        if (bUploaded) {
            copyToDevice();
        }
    }
    // With 12 vertices and first at 4, a negative count becomes 8.
    if (count < 0) {
        count = vertices - first;
    }
    ryx->stats.vertices += count;
    bool bBlendingSwitchedOff = false;
    bool bAlphaTestSwitchedOff = false;
    if (texture) {
        texture->bind();
        const bool bReplaces = texture->bOpaqueTexels && blendsToReplacement(vertexData[0].diffuse);
        // A texture without alpha is drawn unblended whatever the tint's alpha; one with alpha
        // needs proof that blending would change nothing.
        if (!texture->bHasAlpha || bReplaces) {
            device().setRenderState(D3DRS_ALPHABLENDENABLE, 0);
            bBlendingSwitchedOff = true;
        }
        // Lacking texture alpha is not enough here: a translucent tint could still make fragments
        // fail the test, so full replacement is required.
        if (bReplaces && isAlphaTestPassedByOpaque()) {
            device().setRenderState(D3DRS_ALPHATESTENABLE, 0);
            bAlphaTestSwitchedOff = true;
        }
    } else {
        // Otherwise the texture of an earlier draw would still be on stage 0 and show on this
        // shape.
        device().setTexture(0, nullptr);
    }
    // In the alpha mask pass the factor already on the device stays in force, so tints have no
    // effect there.
    if (!ryx->pRyxGraphics->bAlphaMaskPass) {
        device().setRenderState(D3DRS_TEXTUREFACTOR, vertexData[0].diffuse);
    }
    drawPrimitives(primitiveType, first, count);
    if (texture) {
        if (bBlendingSwitchedOff) {
            device().setRenderState(D3DRS_ALPHABLENDENABLE, 1);
        }
        // The test was switched off only after it was found on, so 1 is its former value.
        if (bAlphaTestSwitchedOff) {
            device().setRenderState(D3DRS_ALPHATESTENABLE, 1);
        }
        // Overlays follow textured draws only. They call draw again with a null texture, which
        // does not get here, and that ends the recursion.
        drawDebugOverlays(primitiveType, first, count);
    }
}

void VertexBuffer::drawUntexturedOnce(std::span<const Vertex> vertices, int primitiveType) {
    VertexBuffer buffer(static_cast<int>(vertices.size()));
    std::copy(vertices.begin(), vertices.end(), buffer.vertexData.get());
    // No device buffer exists yet, so this only marks the vertices as uploaded; the draw below
    // then creates the buffer and copies them.
    buffer.upload();
    if (ryx->pRyxGraphics && ryx->pRyxGraphics->dxDevice) {
        platform::Direct3DDevice& device = *ryx->pRyxGraphics->dxDevice;
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // Neither the world transform nor the stage operations are put back, so whatever is drawn
        // next has to set its own.
        device.setTransform(D3DTS_WORLD, identity);
        if (!ryx->pRyxGraphics->bAlphaMaskPass) {
            device.setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
            device.setTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        }
    }
    buffer.draw(nullptr, primitiveType, 0, -1);
}

void VertexBuffer::drawPrimitives(int primitiveType, int first, int count) {
    PrimitiveMapping mapping;
    if (!mapPrimitives(primitiveType, count, mapping)) {
        RYX_ERROR(u"Unknown primitive type %d", primitiveType);
    }
    device().setStreamSource(0, dxVBuffer.get(), 0, sizeof(Vertex));
    // Too few vertices for one primitive draw nothing.
    device().drawPrimitive(mapping.type, static_cast<uint32_t>(first),
                           static_cast<uint32_t>(std::max(mapping.primitives, 0)));
}

void VertexBuffer::drawDebugOverlays(int primitiveType, int first, int count) {
    const int debugLevel = ryx->debugLevel;
    if (debugLevel & DEBUG_TRANSLUCENT_COPY) {
        const D3DCOLOR savedColor = vertexData[0].diffuse;
        // Each setColor uploads once, and the counter is lowered by two so that the overlay does
        // not distort the statistics. Afterwards all vertices carry vertex 0's old colour, which
        // is the one that shows anyway.
        setColor(TRANSLUCENT_WHITE, true);
        draw(nullptr, primitiveType, first, count);
        setColor(savedColor, true);
        ryx->stats.vertexBufferWrites -= 2;
    }
    if (debugLevel & DEBUG_OUTLINE) {
        // Joins the vertices in buffer order: a quad stored as top left, top right, bottom left,
        // bottom right shows its top edge, a diagonal and its bottom edge.
        draw(nullptr, PRIMITIVE_LINESTRIP, first, count);
    }
}
