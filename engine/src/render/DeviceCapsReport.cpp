/*
 * Turns Direct3D 9 adapter and capability structures into lines of text, one string per line and
 * without line breaks. adapterLines formats the identifier directly. capsLines walks a table of
 * CapsField rows, most of them pointing at the structure field they print, and the row's kind
 * picks the format. Flag rows go through addFlagLines, which asks flagNames twice, for the set
 * names and for the clear ones. A row's place in the table is its place in the output.
 */
#include "render/DeviceCapsReport.h"

#include "util/StringUtils.h"

#include <cstdint>
#include <initializer_list>
#include <span>

namespace {

// One named constant. The name is printed as it stands, and bit is compared or masked according to
// the kind of row the list serves.
struct Flag {
    const char16_t* name;
    uint32_t bit;
};

// One line of the capability dump: a flag field (its set flags, then the clear ones), a value field
// compared against named values, or a number.
struct CapsField {
    // Flags, Unsigned and Version rows read through unsignedField and Float rows through
    // floatField; Value and TexCoordCount rows use neither, as capsLines reads their field by
    // name.
    enum class Kind { Flags, Value, Unsigned, Float, Version, TexCoordCount };
    Kind kind;
    const char16_t* name;
    // Pointers to members, so a row describes the structure and is applied to whichever caps are
    // passed in. Following a null one is undefined, so the kind and the pointer that is set must
    // agree.
    uint32_t D3DCAPS9::*unsignedField = nullptr;
    float D3DCAPS9::*floatField = nullptr;
    // A view, not a copy: the list must outlive the row, which the constexpr arrays below do.
    std::span<const Flag> flags = {};
};

// Builds the printed name and the constant from the same two parts, so they can't drift apart:
// D3DCAPS_ and READ_SCANLINE give the text D3DCAPS_READ_SCANLINE and the constant of that name.
// The empty u literal in front makes the joined text char16_t.
#define RYX_FLAG(prefix, name)                                                                               \
    Flag {                                                                                                   \
        u"" #prefix #name, prefix##name                                                                      \
    }

// Consecutive numbers rather than bits, so this list belongs to a Value row, where the whole value
// is compared.
constexpr Flag DEVICE_TYPES[] = {{u"D3DDEVTYPE_HAL", D3DDEVTYPE_HAL},
                                 {u"D3DDEVTYPE_REF", D3DDEVTYPE_REF},
                                 {u"D3DDEVTYPE_SW", D3DDEVTYPE_SW}};
// With this flag clear, the first line has just the field's name and the flag moves to the
// unsupported line.
constexpr Flag CAPS[] = {RYX_FLAG(D3DCAPS_, READ_SCANLINE)};
constexpr Flag CAPS2[] = {RYX_FLAG(D3DCAPS2_, CANCALIBRATEGAMMA), RYX_FLAG(D3DCAPS2_, FULLSCREENGAMMA)};
// Each interval is a bit of its own, up to the top bit for IMMEDIATE, which needs the unsigned
// 32-bit type of Flag.
constexpr Flag PRESENTATION_INTERVALS[] = {
    RYX_FLAG(D3DPRESENT_INTERVAL_, IMMEDIATE), RYX_FLAG(D3DPRESENT_INTERVAL_, ONE),
    RYX_FLAG(D3DPRESENT_INTERVAL_, TWO),       RYX_FLAG(D3DPRESENT_INTERVAL_, THREE),
    RYX_FLAG(D3DPRESENT_INTERVAL_, FOUR),
};
constexpr Flag CURSOR_CAPS[] = {RYX_FLAG(D3DCURSORCAPS_, COLOR), RYX_FLAG(D3DCURSORCAPS_, LOWRES)};
// The order of a list is the order of the names in the line; it has no effect on the tests.
constexpr Flag DEV_CAPS[] = {
    RYX_FLAG(D3DDEVCAPS_, CANBLTSYSTONONLOCAL),
    RYX_FLAG(D3DDEVCAPS_, CANRENDERAFTERFLIP),
    RYX_FLAG(D3DDEVCAPS_, DRAWPRIMTLVERTEX),
    RYX_FLAG(D3DDEVCAPS_, EXECUTESYSTEMMEMORY),
    RYX_FLAG(D3DDEVCAPS_, EXECUTEVIDEOMEMORY),
    RYX_FLAG(D3DDEVCAPS_, HWRASTERIZATION),
    RYX_FLAG(D3DDEVCAPS_, HWTRANSFORMANDLIGHT),
    RYX_FLAG(D3DDEVCAPS_, NPATCHES),
    RYX_FLAG(D3DDEVCAPS_, PUREDEVICE),
    RYX_FLAG(D3DDEVCAPS_, QUINTICRTPATCHES),
    RYX_FLAG(D3DDEVCAPS_, RTPATCHES),
    RYX_FLAG(D3DDEVCAPS_, RTPATCHHANDLEZERO),
    RYX_FLAG(D3DDEVCAPS_, SEPARATETEXTUREMEMORIES),
    RYX_FLAG(D3DDEVCAPS_, TEXTURENONLOCALVIDMEM),
    RYX_FLAG(D3DDEVCAPS_, TEXTURESYSTEMMEMORY),
    RYX_FLAG(D3DDEVCAPS_, TEXTUREVIDEOMEMORY),
    RYX_FLAG(D3DDEVCAPS_, TLVERTEXSYSTEMMEMORY),
    RYX_FLAG(D3DDEVCAPS_, TLVERTEXVIDEOMEMORY),
};
constexpr Flag PRIMITIVE_MISC_CAPS[] = {
    RYX_FLAG(D3DPMISCCAPS_, BLENDOP),     RYX_FLAG(D3DPMISCCAPS_, CLIPPLANESCALEDPOINTS),
    RYX_FLAG(D3DPMISCCAPS_, CLIPTLVERTS), RYX_FLAG(D3DPMISCCAPS_, COLORWRITEENABLE),
    RYX_FLAG(D3DPMISCCAPS_, CULLCCW),     RYX_FLAG(D3DPMISCCAPS_, CULLCW),
    RYX_FLAG(D3DPMISCCAPS_, CULLNONE),    RYX_FLAG(D3DPMISCCAPS_, MASKZ),
    RYX_FLAG(D3DPMISCCAPS_, TSSARGTEMP),
};
constexpr Flag RASTER_CAPS[] = {
    RYX_FLAG(D3DPRASTERCAPS_, ANISOTROPY),    RYX_FLAG(D3DPRASTERCAPS_, COLORPERSPECTIVE),
    RYX_FLAG(D3DPRASTERCAPS_, DITHER),        RYX_FLAG(D3DPRASTERCAPS_, FOGRANGE),
    RYX_FLAG(D3DPRASTERCAPS_, FOGTABLE),      RYX_FLAG(D3DPRASTERCAPS_, FOGVERTEX),
    RYX_FLAG(D3DPRASTERCAPS_, MIPMAPLODBIAS), RYX_FLAG(D3DPRASTERCAPS_, WBUFFER),
    RYX_FLAG(D3DPRASTERCAPS_, WFOG),          RYX_FLAG(D3DPRASTERCAPS_, ZBUFFERLESSHSR),
    RYX_FLAG(D3DPRASTERCAPS_, ZFOG),          RYX_FLAG(D3DPRASTERCAPS_, ZTEST),
};
// Serves both the depth and the alpha comparison. LESSEQUAL and GREATEREQUAL have their own bits
// and are not combinations of LESS, GREATER and EQUAL, so each is tested alone.
constexpr Flag COMPARE_CAPS[] = {
    RYX_FLAG(D3DPCMPCAPS_, ALWAYS),       RYX_FLAG(D3DPCMPCAPS_, EQUAL),    RYX_FLAG(D3DPCMPCAPS_, GREATER),
    RYX_FLAG(D3DPCMPCAPS_, GREATEREQUAL), RYX_FLAG(D3DPCMPCAPS_, LESS),     RYX_FLAG(D3DPCMPCAPS_, LESSEQUAL),
    RYX_FLAG(D3DPCMPCAPS_, NEVER),        RYX_FLAG(D3DPCMPCAPS_, NOTEQUAL),
};
// Shared by the source and destination blend rows, so an entry added here shows up in both.
constexpr Flag BLEND_CAPS[] = {
    RYX_FLAG(D3DPBLENDCAPS_, BOTHINVSRCALPHA),
    RYX_FLAG(D3DPBLENDCAPS_, BOTHSRCALPHA),
    RYX_FLAG(D3DPBLENDCAPS_, DESTALPHA),
    RYX_FLAG(D3DPBLENDCAPS_, DESTCOLOR),
    RYX_FLAG(D3DPBLENDCAPS_, INVDESTALPHA),
    RYX_FLAG(D3DPBLENDCAPS_, INVDESTCOLOR),
    RYX_FLAG(D3DPBLENDCAPS_, INVSRCALPHA),
    RYX_FLAG(D3DPBLENDCAPS_, INVSRCCOLOR),
    RYX_FLAG(D3DPBLENDCAPS_, ONE),
    RYX_FLAG(D3DPBLENDCAPS_, SRCALPHA),
    RYX_FLAG(D3DPBLENDCAPS_, SRCALPHASAT),
    RYX_FLAG(D3DPBLENDCAPS_, SRCCOLOR),
    RYX_FLAG(D3DPBLENDCAPS_, ZERO),
};
constexpr Flag SHADE_CAPS[] = {
    RYX_FLAG(D3DPSHADECAPS_, ALPHAGOURAUDBLEND),
    RYX_FLAG(D3DPSHADECAPS_, COLORGOURAUDRGB),
    RYX_FLAG(D3DPSHADECAPS_, FOGGOURAUD),
    RYX_FLAG(D3DPSHADECAPS_, SPECULARGOURAUDRGB),
};
// A mix of abilities and restrictions: POW2 and SQUAREONLY limit the sizes a texture may have, so
// finding them on the unsupported line means fewer limits.
constexpr Flag TEXTURE_CAPS[] = {
    RYX_FLAG(D3DPTEXTURECAPS_, ALPHA),
    RYX_FLAG(D3DPTEXTURECAPS_, ALPHAPALETTE),
    RYX_FLAG(D3DPTEXTURECAPS_, CUBEMAP),
    RYX_FLAG(D3DPTEXTURECAPS_, CUBEMAP_POW2),
    RYX_FLAG(D3DPTEXTURECAPS_, MIPCUBEMAP),
    RYX_FLAG(D3DPTEXTURECAPS_, MIPMAP),
    RYX_FLAG(D3DPTEXTURECAPS_, MIPVOLUMEMAP),
    RYX_FLAG(D3DPTEXTURECAPS_, NONPOW2CONDITIONAL),
    RYX_FLAG(D3DPTEXTURECAPS_, PERSPECTIVE),
    RYX_FLAG(D3DPTEXTURECAPS_, POW2),
    RYX_FLAG(D3DPTEXTURECAPS_, PROJECTED),
    RYX_FLAG(D3DPTEXTURECAPS_, SQUAREONLY),
    RYX_FLAG(D3DPTEXTURECAPS_, TEXREPEATNOTSCALEDBYSIZE),
    RYX_FLAG(D3DPTEXTURECAPS_, VOLUMEMAP),
    RYX_FLAG(D3DPTEXTURECAPS_, VOLUMEMAP_POW2),
};
// Used for plain, cube and volume textures; the MINF, MAGF and MIPF names are filters for
// shrinking, enlarging and blending between mip levels.
constexpr Flag FILTER_CAPS[] = {
    RYX_FLAG(D3DPTFILTERCAPS_, MAGFANISOTROPIC), RYX_FLAG(D3DPTFILTERCAPS_, MAGFLINEAR),
    RYX_FLAG(D3DPTFILTERCAPS_, MAGFPOINT),       RYX_FLAG(D3DPTFILTERCAPS_, MINFANISOTROPIC),
    RYX_FLAG(D3DPTFILTERCAPS_, MINFLINEAR),      RYX_FLAG(D3DPTFILTERCAPS_, MINFPOINT),
    RYX_FLAG(D3DPTFILTERCAPS_, MIPFLINEAR),      RYX_FLAG(D3DPTFILTERCAPS_, MIPFPOINT),
};
// Shared by the plain and the volume texture rows.
constexpr Flag ADDRESS_CAPS[] = {
    RYX_FLAG(D3DPTADDRESSCAPS_, BORDER),        RYX_FLAG(D3DPTADDRESSCAPS_, CLAMP),
    RYX_FLAG(D3DPTADDRESSCAPS_, INDEPENDENTUV), RYX_FLAG(D3DPTADDRESSCAPS_, MIRROR),
    RYX_FLAG(D3DPTADDRESSCAPS_, MIRRORONCE),    RYX_FLAG(D3DPTADDRESSCAPS_, WRAP),
};
constexpr Flag LINE_CAPS[] = {
    RYX_FLAG(D3DLINECAPS_, ALPHACMP), RYX_FLAG(D3DLINECAPS_, BLEND), RYX_FLAG(D3DLINECAPS_, FOG),
    RYX_FLAG(D3DLINECAPS_, TEXTURE),  RYX_FLAG(D3DLINECAPS_, ZTEST),
};
constexpr Flag STENCIL_CAPS[] = {
    RYX_FLAG(D3DSTENCILCAPS_, DECR),    RYX_FLAG(D3DSTENCILCAPS_, DECRSAT), RYX_FLAG(D3DSTENCILCAPS_, INCR),
    RYX_FLAG(D3DSTENCILCAPS_, INCRSAT), RYX_FLAG(D3DSTENCILCAPS_, INVERT),  RYX_FLAG(D3DSTENCILCAPS_, KEEP),
    RYX_FLAG(D3DSTENCILCAPS_, REPLACE), RYX_FLAG(D3DSTENCILCAPS_, ZERO),
};
// Flag bits only; the low 16 bits of FVFCaps hold a count, which a TexCoordCount row prints
// separately.
constexpr Flag FVF_CAPS[] = {RYX_FLAG(D3DFVFCAPS_, DONOTSTRIPELEMENTS), RYX_FLAG(D3DFVFCAPS_, PSIZE)};
// A flag here says that the operation exists, not how many stages can use it;
// MaxTextureBlendStages and MaxSimultaneousTextures have lines of their own.
constexpr Flag TEXTURE_OP_CAPS[] = {
    RYX_FLAG(D3DTEXOPCAPS_, ADD),
    RYX_FLAG(D3DTEXOPCAPS_, ADDSIGNED),
    RYX_FLAG(D3DTEXOPCAPS_, ADDSIGNED2X),
    RYX_FLAG(D3DTEXOPCAPS_, ADDSMOOTH),
    RYX_FLAG(D3DTEXOPCAPS_, BLENDCURRENTALPHA),
    RYX_FLAG(D3DTEXOPCAPS_, BLENDDIFFUSEALPHA),
    RYX_FLAG(D3DTEXOPCAPS_, BLENDFACTORALPHA),
    RYX_FLAG(D3DTEXOPCAPS_, BLENDTEXTUREALPHA),
    RYX_FLAG(D3DTEXOPCAPS_, BLENDTEXTUREALPHAPM),
    RYX_FLAG(D3DTEXOPCAPS_, BUMPENVMAP),
    RYX_FLAG(D3DTEXOPCAPS_, BUMPENVMAPLUMINANCE),
    RYX_FLAG(D3DTEXOPCAPS_, DISABLE),
    RYX_FLAG(D3DTEXOPCAPS_, DOTPRODUCT3),
    RYX_FLAG(D3DTEXOPCAPS_, LERP),
    RYX_FLAG(D3DTEXOPCAPS_, MODULATE),
    RYX_FLAG(D3DTEXOPCAPS_, MODULATE2X),
    RYX_FLAG(D3DTEXOPCAPS_, MODULATE4X),
    RYX_FLAG(D3DTEXOPCAPS_, MODULATEALPHA_ADDCOLOR),
    RYX_FLAG(D3DTEXOPCAPS_, MODULATECOLOR_ADDALPHA),
    RYX_FLAG(D3DTEXOPCAPS_, MODULATEINVALPHA_ADDCOLOR),
    RYX_FLAG(D3DTEXOPCAPS_, MODULATEINVCOLOR_ADDALPHA),
    RYX_FLAG(D3DTEXOPCAPS_, MULTIPLYADD),
    RYX_FLAG(D3DTEXOPCAPS_, PREMODULATE),
    RYX_FLAG(D3DTEXOPCAPS_, SELECTARG1),
    RYX_FLAG(D3DTEXOPCAPS_, SELECTARG2),
    RYX_FLAG(D3DTEXOPCAPS_, SUBTRACT),
};
constexpr Flag VERTEX_PROCESSING_CAPS[] = {
    RYX_FLAG(D3DVTXPCAPS_, DIRECTIONALLIGHTS),
    RYX_FLAG(D3DVTXPCAPS_, LOCALVIEWER),
    RYX_FLAG(D3DVTXPCAPS_, MATERIALSOURCE7),
    RYX_FLAG(D3DVTXPCAPS_, POSITIONALLIGHTS),
    RYX_FLAG(D3DVTXPCAPS_, TEXGEN),
    RYX_FLAG(D3DVTXPCAPS_, TWEENING),
};

#undef RYX_FLAG

using Kind = CapsField::Kind;

// This helper and the three after it pair a kind with the pointer it needs, so a row made by them
// can't set the wrong one.
CapsField flags(const char16_t* name, uint32_t D3DCAPS9::*field, std::span<const Flag> list) {
    return {Kind::Flags, name, field, nullptr, list};
}
CapsField number(const char16_t* name, uint32_t D3DCAPS9::*field) {
    return {Kind::Unsigned, name, field};
}
// The null fills unsignedField, which comes before floatField in the aggregate.
CapsField real(const char16_t* name, float D3DCAPS9::*field) {
    return {Kind::Float, name, nullptr, field};
}
// Carries the same data as a number row; only the hexadecimal format differs.
CapsField version(const char16_t* name, uint32_t D3DCAPS9::*field) {
    return {Kind::Version, name, field};
}

// The flag names, each preceded by a blank, of the flags that are set (or clear).
std::u16string flagNames(uint32_t value, bool bValue, std::span<const Flag> list, bool bWantSet) {
    std::u16string names;
    for (const Flag& flag : list) {
        // A plain number must match as a whole: D3DDEVTYPE_SW is 3, and a bit test would also find
        // D3DDEVTYPE_HAL, 1, in it. For flags, all bits of the constant must be present.
        const bool bSet = bValue ? value == flag.bit : (value & flag.bit) == flag.bit;
        // Bits of the value that no entry covers are not reported in either pass.
        if (bSet == bWantSet) {
            // The blank in front separates the first name from the colon, and the result stays
            // empty when nothing matches.
            names += u" ";
            names += flag.name;
        }
    }
    return names;
}

void addFlagLines(std::vector<std::u16string>& lines, const char16_t* name, uint32_t value, bool bValue,
                  std::span<const Flag> list) {
    // Added even when no flag is set. A CursorCaps value of 1 gives D3DCURSORCAPS_COLOR here and
    // D3DCURSORCAPS_LOWRES on the line below.
    lines.push_back(formatString(u"\t%s:%s", name, flagNames(value, bValue, list, true)));
    const std::u16string clear = flagNames(value, bValue, list, false);
    // With every listed flag set there is nothing left over, and the second line is dropped.
    if (!clear.empty()) {
        lines.push_back(formatString(u"\t%s %s", u"(unsupported)", clear));
    }
}

} // namespace

std::vector<std::u16string> DeviceCapsReport::adapterLines(const D3DADAPTER_IDENTIFIER9& identifier) {
    // Each 32-bit half packs two 16-bit numbers: a high part of 0x00060014 gives product 6 and
    // version 20, printed as 0x0006 and 0x0014 in the hexadecimal line.
    const uint32_t product = identifier.DriverVersionHighPart >> 16;
    const uint32_t version = identifier.DriverVersionHighPart & 0xFFFF;
    const uint32_t subVersion = identifier.DriverVersionLowPart >> 16;
    const uint32_t build = identifier.DriverVersionLowPart & 0xFFFF;
    const D3DGUID& guid = identifier.DeviceIdentifier;
    // The first line is the heading; the others follow as label and value. Driver and Description
    // are narrow strings and are widened first.
    return {
        u"Adapter information:",
        formatString(u"%s: %s", u"Driver", utf8ToWide(identifier.Driver)),
        formatString(u"%s: %s", u"Description", utf8ToWide(identifier.Description)),
        formatString(u"%s: Product(0x%04x), Version(0x%04x), SubVersion(0x%04x), Build(0x%04x)",
                     u"DriverVersion (hex)", product, version, subVersion, build),
        formatString(u"%s: Product(%d), Version(%d), SubVersion(%d), Build(%d)", u"DriverVersion (decimal)",
                     product, version, subVersion, build),
        formatString(u"%s: 0x%lx", u"VendorId", identifier.VendorId),
        formatString(u"%s: 0x%lx", u"DeviceId", identifier.DeviceId),
        formatString(u"%s: 0x%lx", u"SubSysId", identifier.SubSysId),
        formatString(u"%s: 0x%lx", u"Revision", identifier.Revision),
        formatString(u"%s: %08lx-%04x-%04x-%02x%02x%02x%02x%02x%02x%02x%02x", u"DeviceIdentifier", guid.Data1,
                     guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                     guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]),
        formatString(u"WHQLLevel: 0x%lx", identifier.WHQLLevel),
    };
}

std::vector<std::u16string> DeviceCapsReport::capsLines(const D3DCAPS9& caps) {
    using C = D3DCAPS9;
    // DeviceType has an enumeration type that unsignedField can't point to, so its row leaves both
    // pointers null.
    const CapsField fields[] = {
        {Kind::Value, u"DeviceType", nullptr, nullptr, DEVICE_TYPES},
        number(u"AdapterOrdinal", &C::AdapterOrdinal),
        flags(u"Caps", &C::Caps, CAPS),
        flags(u"Caps2", &C::Caps2, CAPS2),
        flags(u"PresentationIntervals", &C::PresentationIntervals, PRESENTATION_INTERVALS),
        flags(u"CursorCaps", &C::CursorCaps, CURSOR_CAPS),
        flags(u"DevCaps", &C::DevCaps, DEV_CAPS),
        flags(u"PrimitiveMiscCaps", &C::PrimitiveMiscCaps, PRIMITIVE_MISC_CAPS),
        flags(u"RasterCaps", &C::RasterCaps, RASTER_CAPS),
        flags(u"ZCmpCaps", &C::ZCmpCaps, COMPARE_CAPS),
        flags(u"SrcBlendCaps", &C::SrcBlendCaps, BLEND_CAPS),
        flags(u"DestBlendCaps", &C::DestBlendCaps, BLEND_CAPS),
        flags(u"AlphaCmpCaps", &C::AlphaCmpCaps, COMPARE_CAPS),
        flags(u"ShadeCaps", &C::ShadeCaps, SHADE_CAPS),
        flags(u"TextureCaps", &C::TextureCaps, TEXTURE_CAPS),
        flags(u"TextureFilterCaps", &C::TextureFilterCaps, FILTER_CAPS),
        flags(u"CubeTextureFilterCaps", &C::CubeTextureFilterCaps, FILTER_CAPS),
        flags(u"VolumeTextureFilterCaps", &C::VolumeTextureFilterCaps, FILTER_CAPS),
        flags(u"TextureAddressCaps", &C::TextureAddressCaps, ADDRESS_CAPS),
        flags(u"VolumeTextureAddressCaps", &C::VolumeTextureAddressCaps, ADDRESS_CAPS),
        flags(u"LineCaps", &C::LineCaps, LINE_CAPS),
        number(u"MaxTextureWidth", &C::MaxTextureWidth),
        number(u"MaxTextureHeight", &C::MaxTextureHeight),
        number(u"MaxVolumeExtent", &C::MaxVolumeExtent),
        number(u"MaxTextureRepeat", &C::MaxTextureRepeat),
        number(u"MaxTextureAspectRatio", &C::MaxTextureAspectRatio),
        number(u"MaxAnisotropy", &C::MaxAnisotropy),
        real(u"MaxVertexW", &C::MaxVertexW),
        real(u"GuardBandLeft", &C::GuardBandLeft),
        real(u"GuardBandTop", &C::GuardBandTop),
        real(u"GuardBandRight", &C::GuardBandRight),
        real(u"GuardBandBottom", &C::GuardBandBottom),
        real(u"ExtentsAdjust", &C::ExtentsAdjust),
        flags(u"StencilCaps", &C::StencilCaps, STENCIL_CAPS),
        flags(u"FVFCaps", &C::FVFCaps, FVF_CAPS),
        {Kind::TexCoordCount, u"FVFCaps & D3DFVFCAPS_TEXCOORDCOUNTMASK"},
        flags(u"TextureOpCaps", &C::TextureOpCaps, TEXTURE_OP_CAPS),
        number(u"MaxTextureBlendStages", &C::MaxTextureBlendStages),
        number(u"MaxSimultaneousTextures", &C::MaxSimultaneousTextures),
        flags(u"VertexProcessingCaps", &C::VertexProcessingCaps, VERTEX_PROCESSING_CAPS),
        number(u"MaxActiveLights", &C::MaxActiveLights),
        number(u"MaxUserClipPlanes", &C::MaxUserClipPlanes),
        number(u"MaxVertexBlendMatrices", &C::MaxVertexBlendMatrices),
        number(u"MaxVertexBlendMatrixIndex", &C::MaxVertexBlendMatrixIndex),
        real(u"MaxPointSize", &C::MaxPointSize),
        number(u"MaxPrimitiveCount", &C::MaxPrimitiveCount),
        number(u"MaxVertexIndex", &C::MaxVertexIndex),
        number(u"MaxStreams", &C::MaxStreams),
        number(u"MaxStreamStride", &C::MaxStreamStride),
        version(u"VertexShaderVersion", &C::VertexShaderVersion),
        number(u"MaxVertexShaderConst", &C::MaxVertexShaderConst),
        version(u"PixelShaderVersion", &C::PixelShaderVersion),
        real(u"PixelShader1xMaxValue", &C::PixelShader1xMaxValue),
    };
    std::vector<std::u16string> lines;
    for (const CapsField& field : fields) {
        // There is no default, so a kind without a case would add no line.
        switch (field.kind) {
        case Kind::Value:
            // A Value row reads DeviceType whatever its name, so a second one would need another
            // way to reach its field.
            addFlagLines(lines, field.name, static_cast<uint32_t>(caps.DeviceType), true, field.flags);
            break;
        case Kind::Flags:
            addFlagLines(lines, field.name, caps.*field.unsignedField, false, field.flags);
            break;
        case Kind::Unsigned:
            lines.push_back(formatString(u"\t%s: %u", field.name, caps.*field.unsignedField));
            break;
        case Kind::TexCoordCount:
            // The mask keeps the low 16 bits: 0x00100008 prints 8, while the PSIZE bit is reported
            // by the FVFCaps row.
            lines.push_back(
                formatString(u"\t%s: %u", field.name, caps.FVFCaps & D3DFVFCAPS_TEXCOORDCOUNTMASK));
            break;
        case Kind::Float:
            lines.push_back(formatString(u"\t%s: %f", field.name, caps.*field.floatField));
            break;
        case Kind::Version:
            // Hexadecimal keeps the packed parts readable: shader model 3.0 prints as 0xfffe0300
            // for vertex and 0xffff0300 for pixel shaders.
            lines.push_back(formatString(u"\t%s: 0x%x", field.name, caps.*field.unsignedField));
            break;
        }
    }
    return lines;
}
