#include "StageShader.h"

#include "GlFunctions.h"

#include <malloc.h>
#include <string>

namespace platform {
namespace {

// Positions arrive in clip space. Direct3D puts pixel centres on whole coordinates and GL half a
// pixel further on: each vertex moves by just under half a pixel (63/64 of it, so an edge that lies
// exactly on a pixel centre stays on Direct3D's side of it) right and down. Clip depth 0..w
// becomes GL's -w..w. The factor is the same at the three corners of any triangle, so interpolating it
// without perspective gives that value; unlike a flat input, it leaves the software rasteriser
// free to draw screen-aligned rectangles along its fast path.
const char* const VERSION_LINE = "#version 330 core\n";

const char* const VERTEX_SOURCE = R"(
in vec4 position;
in vec4 factor;
uniform vec2 pixelCentreShift;
noperspective out vec4 vFactor;
#ifndef FACTOR_ONLY
in vec2 texCoord;
out vec2 vTexCoord;
#endif
#ifdef GENERAL_STAGE
in vec4 diffuse;
in uvec4 colorStage;
in uvec4 alphaStage;
out vec4 vDiffuse;
flat out uvec4 vColorStage;
flat out uvec4 vAlphaStage;
#endif
void main() {
    vec4 p = position;
    p.xy += pixelCentreShift * p.w;
    p.z = 2.0 * p.z - p.w;
    gl_Position = p;
    vFactor = factor;
#ifndef FACTOR_ONLY
    vTexCoord = texCoord;
#endif
#ifdef GENERAL_STAGE
    vDiffuse = diffuse;
    vColorStage = colorStage;
    vAlphaStage = alphaStage;
#endif
}
)";

// Stage operations and arguments carry their Direct3D numbers (D3DTOP_, D3DTA_, D3DCMP_). Compiled with
// GENERAL_STAGE, the program chooses the operations per pixel from the vertex's stage settings; with
// MODULATED_TEXTURE it multiplies the texel by the texture factor, with TEXEL_ONLY it shows the texel and
// with FACTOR_ONLY the factor. ALPHA_TEST adds the alpha test. The per-pixel choice and the test are what costs most per pixel
// on a software rasteriser.
const char* const FRAGMENT_SOURCE = R"(
uniform sampler2D stageTexture;
uniform float alphaLow;
uniform float alphaHigh;
uniform bool alphaOutside;
noperspective in vec4 vFactor;
#ifndef FACTOR_ONLY
in vec2 vTexCoord;
#endif
#ifdef GENERAL_STAGE
in vec4 vDiffuse;
flat in uvec4 vColorStage;
flat in uvec4 vAlphaStage;

vec4 argument(uint arg, vec4 texel) {
    uint select = arg & 15u;
    vec4 value = select == 2u ? texel : select == 3u ? vFactor : vDiffuse;
    if ((arg & 32u) != 0u) value = vec4(value.a);
    if ((arg & 16u) != 0u) value = vec4(1.0) - value;
    return value;
}

vec4 operate(uvec4 stage, vec4 texel) {
    vec4 a = argument(stage.y, texel);
    vec4 b = argument(stage.z, texel);
    switch (int(stage.x)) {
    case 1: return vDiffuse;
    case 3: return b;
    case 4: return a * b;
    case 5: return clamp(2.0 * a * b, 0.0, 1.0);
    case 6: return clamp(4.0 * a * b, 0.0, 1.0);
    case 7: return clamp(a + b, 0.0, 1.0);
    case 8: return clamp(a + b - 0.5, 0.0, 1.0);
    case 9: return clamp(2.0 * (a + b - 0.5), 0.0, 1.0);
    case 10: return clamp(a - b, 0.0, 1.0);
    default: return a;
    }
}
#endif
out vec4 fragColor;

// The comparison arrives as the range of 8-bit alphas it accepts, or rejects when alphaOutside is set.
bool passesAlphaTest(float alpha) {
    float value = floor(alpha * 255.0 + 0.5);
    bool inside = value >= alphaLow && value <= alphaHigh;
    return inside != alphaOutside;
}

void main() {
#if defined(FACTOR_ONLY)
    vec4 color = vFactor;
#elif defined(TEXEL_ONLY)
    vec4 color = texture(stageTexture, vTexCoord);
#elif defined(MODULATED_TEXTURE)
    vec4 color = texture(stageTexture, vTexCoord) * vFactor;
#else
    vec4 texel = texture(stageTexture, vTexCoord);
    vec4 color = vec4(operate(vColorStage, texel).rgb, operate(vAlphaStage, texel).a);
#endif
#ifdef ALPHA_TEST
    if (!passesAlphaTest(color.a)) discard;
#endif
    fragColor = color;
}
)";

// D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE, D3DTA_TEXTURE and D3DTA_TFACTOR.
constexpr uint8_t SELECT_FIRST = 2;
constexpr uint8_t SELECT_SECOND = 3;
constexpr uint8_t MODULATE = 4;
constexpr uint8_t TEXTURE_ARGUMENT = 2;
constexpr uint8_t FACTOR_ARGUMENT = 3;

// Whether a stage (operation, argument 1, argument 2) gives the texel times the factor, in the channels
// whose factor part is given: selecting the texel alone gives the same when that part is 1.
bool isModulatedTexture(const uint8_t stage[4], bool bFactorIsOne) {
    const uint8_t operation = stage[0];
    const uint8_t first = stage[1];
    const uint8_t second = stage[2];
    if (operation == MODULATE) {
        return (first == TEXTURE_ARGUMENT && second == FACTOR_ARGUMENT) ||
               (first == FACTOR_ARGUMENT && second == TEXTURE_ARGUMENT);
    }
    return bFactorIsOne && ((operation == SELECT_FIRST && first == TEXTURE_ARGUMENT) ||
                            (operation == SELECT_SECOND && second == TEXTURE_ARGUMENT));
}

const char* setupDefinition(StageSetup setup) {
    switch (setup) {
    case StageSetup::Factor:
        return "#define FACTOR_ONLY\n";
    case StageSetup::Texel:
        return "#define TEXEL_ONLY\n";
    case StageSetup::ModulatedTexture:
        return "#define MODULATED_TEXTURE\n";
    default:
        return "#define GENERAL_STAGE\n";
    }
}

// The shader, or 0 when it does not compile.
GLuint compile(GLenum type, const std::string& definitions, const char* source) {
    const GLuint shader = gl.CreateShader(type);
    const char* const parts[] = {VERSION_LINE, definitions.c_str(), source};
    gl.ShaderSource(shader, 3, parts, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) {
        return shader;
    }
    gl.DeleteShader(shader);
    return 0;
}

} // namespace

StageShader::~StageShader() {
    for (const Program& program : programs) {
        if (program.name != 0) {
            gl.DeleteProgram(program.name);
        }
    }
}

int StageShader::indexOf(StageSetup setup, bool bWithAlphaTest) {
    return static_cast<int>(setup) * 2 + (bWithAlphaTest ? 1 : 0);
}

bool StageShader::use(StageSetup setup, bool bWithAlphaTest) {
    Program& program = programs[indexOf(setup, bWithAlphaTest)];
    if (program.name == 0 && (program.bFailed || !buildProgram(program, setup, bWithAlphaTest))) {
        program.bFailed = true;
        return false;
    }
    if (currentProgram != program.name) {
        gl.UseProgram(program.name);
        currentProgram = program.name;
    }
    if (program.appliedRevision != uniformRevision) {
        applyUniforms(program);
    }
    return true;
}

bool StageShader::buildProgram(Program& program, StageSetup setup, bool bWithAlphaTest) {
    const bool bBuilt = compileAndLink(program, setup, bWithAlphaTest);
    // Programs are built seldom, each at its first draw: what the driver keeps for compiling would
    // otherwise stay for the program's whole life, and the heap would keep the pages it freed.
    if (gl.ReleaseShaderCompiler) {
        gl.ReleaseShaderCompiler();
        malloc_trim(0);
    }
    return bBuilt;
}

bool StageShader::compileAndLink(Program& program, StageSetup setup, bool bWithAlphaTest) {
    const std::string definitions =
        std::string(setupDefinition(setup)) + (bWithAlphaTest ? "#define ALPHA_TEST\n" : "");
    const GLuint vertex = compile(GL_VERTEX_SHADER, definitions, VERTEX_SOURCE);
    const GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, definitions, FRAGMENT_SOURCE) : 0;
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) {
            gl.DeleteShader(vertex);
        }
        return false;
    }
    const GLuint name = gl.CreateProgram();
    gl.AttachShader(name, vertex);
    gl.AttachShader(name, fragment);
    const std::pair<GLuint, const char*> attributes[] = {
        {POSITION, "position"}, {TEXCOORD, "texCoord"},      {DIFFUSE, "diffuse"},
        {FACTOR, "factor"},     {COLOR_STAGE, "colorStage"}, {ALPHA_STAGE, "alphaStage"},
    };
    for (const auto& [location, attribute] : attributes) {
        gl.BindAttribLocation(name, location, attribute);
    }
    gl.BindFragDataLocation(name, 0, "fragColor");
    gl.LinkProgram(name);
    // A shader still attached lives on with the program, and with it what compiling it took.
    for (const GLuint shader : {vertex, fragment}) {
        gl.DetachShader(name, shader);
        gl.DeleteShader(shader);
    }
    GLint linked = GL_FALSE;
    gl.GetProgramiv(name, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        gl.DeleteProgram(name);
        return false;
    }
    program.name = name;
    program.pixelCentreShift = gl.GetUniformLocation(name, "pixelCentreShift");
    program.alphaLow = gl.GetUniformLocation(name, "alphaLow");
    program.alphaHigh = gl.GetUniformLocation(name, "alphaHigh");
    program.alphaOutside = gl.GetUniformLocation(name, "alphaOutside");
    gl.UseProgram(name);
    currentProgram = name;
    gl.Uniform1i(gl.GetUniformLocation(name, "stageTexture"), 0);
    return true;
}

void StageShader::applyUniforms(Program& program) const {
    gl.Uniform2f(program.pixelCentreShift, shiftX, shiftY);
    gl.Uniform1f(program.alphaLow, alphaRange.low);
    gl.Uniform1f(program.alphaHigh, alphaRange.high);
    gl.Uniform1i(program.alphaOutside, alphaRange.bOutside ? 1 : 0);
    program.appliedRevision = uniformRevision;
}

void StageShader::setViewportSize(unsigned width, unsigned height) {
    constexpr float SHIFT = 63.0f / 64.0f;
    const float x = width ? SHIFT / static_cast<float>(width) : 0.0f;
    const float y = height ? -SHIFT / static_cast<float>(height) : 0.0f;
    if (x != shiftX || y != shiftY) {
        shiftX = x;
        shiftY = y;
        ++uniformRevision;
    }
}

void StageShader::setAlphaTest(unsigned func, unsigned reference) {
    const AlphaRange range = alphaRangeOf(func, static_cast<float>(reference & 0xFF));
    if (!(range == alphaRange)) {
        alphaRange = range;
        ++uniformRevision;
    }
}

bool StageShader::passesAlphaTest(unsigned func, unsigned reference, unsigned alpha) {
    const AlphaRange range = alphaRangeOf(func, static_cast<float>(reference & 0xFF));
    const auto value = static_cast<float>(alpha);
    return (value >= range.low && value <= range.high) != range.bOutside;
}

StageShader::AlphaRange StageShader::alphaRangeOf(unsigned func, float reference) {
    constexpr float MAX_ALPHA = 255.0f;
    switch (func) {
    case NEVER:
        return {1.0f, 0.0f, false};
    case LESS:
        return {0.0f, reference - 1.0f, false};
    case EQUAL:
        return {reference, reference, false};
    case LESS_EQUAL:
        return {0.0f, reference, false};
    case GREATER:
        return {reference + 1.0f, MAX_ALPHA, false};
    case NOT_EQUAL:
        return {reference, reference, true};
    case GREATER_EQUAL:
        return {reference, MAX_ALPHA, false};
    default:
        return {0.0f, MAX_ALPHA, false};
    }
}

StageSetup StageShader::setupOf(const uint8_t colorStage[4], const uint8_t alphaStage[4], uint32_t factor,
                                bool bTextured) {
    const bool bColorFactorIsOne = (factor & 0x00FFFFFFu) == 0x00FFFFFFu;
    const bool bAlphaFactorIsOne = (factor >> 24) == 0xFFu;
    if (!isModulatedTexture(colorStage, bColorFactorIsOne) ||
        !isModulatedTexture(alphaStage, bAlphaFactorIsOne)) {
        return StageSetup::General;
    }
    if (!bTextured) {
        return StageSetup::Factor;
    }
    return bColorFactorIsOne && bAlphaFactorIsOne ? StageSetup::Texel : StageSetup::ModulatedTexture;
}

// The texel alone is the texel times a factor of one, which each vertex of such a draw carries.
StageSetup StageShader::combined(StageSetup first, StageSetup second) {
    if (first == second) {
        return first;
    }
    const auto isTextureTimesFactor = [](StageSetup setup) {
        return setup == StageSetup::Texel || setup == StageSetup::ModulatedTexture;
    };
    return isTextureTimesFactor(first) && isTextureTimesFactor(second) ? StageSetup::ModulatedTexture
                                                                       : StageSetup::General;
}

} // namespace platform
