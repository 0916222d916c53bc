/*
 * Gives the device layer its vocabulary: enumerations and flag constants that select formats,
 * states and usages, and plain records that carry settings in and descriptions out. Most
 * enumerations pick one choice, while the usage, lock, clear, vertex format and creation constants
 * are single bits or bit groups to be combined with OR. The numbers must stay as they are, because
 * state numbers double as table indices and the others follow the public Direct3D 9 values. The
 * records have default initialisers, so a freshly declared one starts from known values.
 */
#pragma once
#include <cstdint>
#include <string>

// Constants and records of the Direct3D 9-style device, with their documented numeric values.

using D3DCOLOR = uint32_t; // 0xAARRGGBB

constexpr uint32_t D3D_SDK_VERSION = 31;
constexpr uint32_t D3DADAPTER_DEFAULT = 0;

enum D3DDEVTYPE : uint32_t {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
};

// The fixed 32-bit type lets a variable hold a code that is not listed, so a switch over formats
// needs a path for unknown values. Names give the channels from the highest bit down: A8R8G8B8 has
// alpha in bits 24 to 31 and blue in bits 0 to 7, which lies in little-endian memory as B, G, R,
// A.
enum D3DFORMAT : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_R3G3B2 = 27,
    D3DFMT_A8 = 28,
    D3DFMT_A8R3G3B2 = 29,
    D3DFMT_X4R4G4B4 = 30,
    // Red is in the low ten bits here, the reverse of the A8R8G8B8 order.
    D3DFMT_A2B10G10R10 = 31,
    D3DFMT_G16R16 = 34,
    D3DFMT_A8P8 = 40,
    D3DFMT_P8 = 41,
    D3DFMT_L8 = 50,
    D3DFMT_A8L8 = 51,
    D3DFMT_A4L4 = 52,
    D3DFMT_V8U8 = 60,
    D3DFMT_L6V5U5 = 61,
    D3DFMT_X8L8V8U8 = 62,
    D3DFMT_Q8W8V8U8 = 63,
    D3DFMT_V16U16 = 64,
    D3DFMT_A2W10V10U10 = 67,
    D3DFMT_D16_LOCKABLE = 70,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    D3DFMT_D16 = 80,
    D3DFMT_VERTEXDATA = 100,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    // Four-character codes, first character in the lowest byte.
    D3DFMT_UYVY = 0x59565955,
    // 'Y' 0x59, 'U' 0x55, 'Y' 0x59, '2' 0x32, read from the lowest byte up.
    D3DFMT_YUY2 = 0x32595559,
    D3DFMT_DXT1 = 0x31545844,
    // DXT2 and DXT4 are laid out like DXT3 and DXT5, but their colours are already multiplied by
    // alpha.
    D3DFMT_DXT2 = 0x32545844,
    D3DFMT_DXT3 = 0x33545844,
    D3DFMT_DXT4 = 0x34545844,
    D3DFMT_DXT5 = 0x35545844,
};

enum D3DRENDERSTATETYPE : uint32_t {
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_LASTPIXEL = 16,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    // Compared on the 0 to 255 scale, not 0 to 1.
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_STENCILENABLE = 52,
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_CLIPPING = 136,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_COLORVERTEX = 141,
    D3DRS_BLENDOP = 171,
    D3DRS_SCISSORTESTENABLE = 174,
};
// Render states are kept in a table indexed by their number.
constexpr uint32_t D3DRS_TABLE_SIZE = 256;

// Each factor multiplies the source or the destination colour before D3DBLENDOP combines them.
// Ordinary transparency is SRCALPHA with INVSRCALPHA: at alpha 0.25 the result is a quarter source
// and three quarters destination.
enum D3DBLEND : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    // The colour factor is min(source alpha, 1 - destination alpha); the alpha factor is 1.
    D3DBLEND_SRCALPHASAT = 11,
};

// SUBTRACT is source minus destination, REVSUBTRACT destination minus source. MIN and MAX ignore
// the blend factors.
enum D3DBLENDOP : uint32_t {
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5,
};

// The incoming value stands on the left: LESS passes when the new depth or alpha is below the
// stored depth or the reference.
enum D3DCMPFUNC : uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

// Names the winding that is thrown away, not the one that is kept.
enum D3DCULL : uint32_t {
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
};

enum D3DTEXTURESTAGESTATETYPE : uint32_t {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
};
// One more than the highest stage state number of Direct3D 9 (32), so a state's number indexes the
// table directly.
constexpr uint32_t D3DTSS_TABLE_SIZE = 33;

enum D3DTEXTUREOP : uint32_t {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    // Computes arg1 + arg2 - 0.5, so an argument of 0.5 leaves the other unchanged; the 2X form
    // doubles that result.
    D3DTOP_ADDSIGNED = 8,
    D3DTOP_ADDSIGNED2X = 9,
    D3DTOP_SUBTRACT = 10,
};

// Texture stage arguments and their modifier bits.
constexpr uint32_t D3DTA_SELECTMASK = 0x0F;
constexpr uint32_t D3DTA_DIFFUSE = 0;
constexpr uint32_t D3DTA_CURRENT = 1;
constexpr uint32_t D3DTA_TEXTURE = 2;
constexpr uint32_t D3DTA_TFACTOR = 3;
constexpr uint32_t D3DTA_SPECULAR = 4;
constexpr uint32_t D3DTA_TEMP = 5;
constexpr uint32_t D3DTA_CONSTANT = 6;
// Modifiers are combined with a source by OR: D3DTA_TEXTURE with COMPLEMENT is 0x12, and masking
// with D3DTA_SELECTMASK gives back 2. COMPLEMENT reads 1 - x, ALPHAREPLICATE copies alpha into the
// colour channels.
constexpr uint32_t D3DTA_COMPLEMENT = 0x10;
constexpr uint32_t D3DTA_ALPHAREPLICATE = 0x20;

enum D3DSAMPLERSTATETYPE : uint32_t {
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_ADDRESSW = 3,
    D3DSAMP_BORDERCOLOR = 4,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
};
// Sampler state numbers end at 13 in Direct3D 9, hence 14 entries.
constexpr uint32_t D3DSAMP_TABLE_SIZE = 14;

enum D3DTEXTUREADDRESS : uint32_t {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
    D3DTADDRESS_MIRRORONCE = 5,
};

enum D3DTEXTUREFILTERTYPE : uint32_t {
    // As the mip filter, this turns mipmapping off.
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
};

// For n primitives a list takes n, 2n or 3n vertices (points, lines, triangles), a line strip n +
// 1, and a triangle strip or fan n + 2.
enum D3DPRIMITIVETYPE : uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

enum D3DTRANSFORMSTATETYPE : uint32_t {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    // The first of the world matrices, far from VIEW and PROJECTION, so a table indexed by these
    // values would need over 256 entries.
    D3DTS_WORLD = 256,
};

enum D3DPOOL : uint32_t {
    // In Direct3D 9, resources of this pool must be released before a device reset, while managed
    // ones survive it.
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
};

enum D3DRESOURCETYPE : uint32_t {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VERTEXBUFFER = 6,
};

constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x00000001;
constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 0x00000002;
constexpr uint32_t D3DUSAGE_WRITEONLY = 0x00000008;
constexpr uint32_t D3DUSAGE_DYNAMIC = 0x00000200;

constexpr uint32_t D3DLOCK_READONLY = 0x00000010;
// The caller's promise not to touch data that pending draws use; DISCARD instead gives up the
// whole old content.
constexpr uint32_t D3DLOCK_NOOVERWRITE = 0x00001000;
constexpr uint32_t D3DLOCK_DISCARD = 0x00002000;

constexpr uint32_t D3DCLEAR_TARGET = 0x00000001;
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x00000002;
constexpr uint32_t D3DCLEAR_STENCIL = 0x00000004;

// The flags add up to a vertex layout: XYZ, DIFFUSE and TEX1 make 0x142, by default 12 + 4 + 8 =
// 24 bytes.
constexpr uint32_t D3DFVF_XYZ = 0x002;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_TEX1 = 0x100;

constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
constexpr uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080;

constexpr uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0x00000000;
constexpr uint32_t D3DPRESENT_INTERVAL_ONE = 0x00000001;
constexpr uint32_t D3DPRESENT_INTERVAL_TWO = 0x00000002;
// Bits, not counts: an interval of three is 4 and of four is 8.
constexpr uint32_t D3DPRESENT_INTERVAL_THREE = 0x00000004;
constexpr uint32_t D3DPRESENT_INTERVAL_FOUR = 0x00000008;
constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;

enum D3DSWAPEFFECT : uint32_t {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
};

enum D3DMULTISAMPLE_TYPE : uint32_t {
    D3DMULTISAMPLE_NONE = 0,
};

struct D3DDISPLAYMODE {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t RefreshRate = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
};

// The presentation of the device. The device window is always the focus window given at creation.
struct D3DPRESENT_PARAMETERS {
    uint32_t BackBufferWidth = 0; // 0 in a window: the window's client width
    uint32_t BackBufferHeight = 0;
    D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
    uint32_t BackBufferCount = 0;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    uint32_t MultiSampleQuality = 0;
    D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
    bool Windowed = true;
    bool EnableAutoDepthStencil = false;
    D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    uint32_t Flags = 0;
    uint32_t FullScreen_RefreshRateInHz = 0;
    uint32_t PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
};

// X and Y are the top left corner in pixels, with y running downward.
struct D3DVIEWPORT9 {
    uint32_t X = 0;
    uint32_t Y = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
    float MinZ = 0;
    float MaxZ = 1;
};

// A rectangle in pixels; right and bottom are exclusive.
struct D3DRECT {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE Type = D3DRTYPE_SURFACE;
    uint32_t Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    uint32_t MultiSampleQuality = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
};

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format = D3DFMT_VERTEXDATA;
    D3DRESOURCETYPE Type = D3DRTYPE_VERTEXBUFFER;
    uint32_t Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    uint32_t Size = 0;
    uint32_t FVF = 0;
};

struct D3DLOCKED_RECT {
    // Bytes from one row to the next, which can exceed width times pixel size, so step rows by
    // this.
    int32_t Pitch = 0;
    void* pBits = nullptr;
};

struct D3DGAMMARAMP {
    uint16_t red[256] = {};
    uint16_t green[256] = {};
    uint16_t blue[256] = {};
};

struct D3DGUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};
};

// The adapter's identity; the strings are 8-bit text.
struct D3DADAPTER_IDENTIFIER9 {
    std::string Driver;
    std::string Description;
    std::string DeviceName;
    uint32_t DriverVersionHighPart = 0;
    uint32_t DriverVersionLowPart = 0;
    uint32_t VendorId = 0;
    uint32_t DeviceId = 0;
    uint32_t SubSysId = 0;
    uint32_t Revision = 0;
    D3DGUID DeviceIdentifier;
    uint32_t WHQLLevel = 0;
};
