#include "StageShader.h"

#include "GlFunctions.h"

#include <vector>

namespace platform {
namespace {

// Positions arrive in clip space. Direct3D puts pixel centres on whole coordinates and GL half a
// pixel further on: each vertex moves by just under half a pixel (63/64 of it, so an edge that lies
// exactly on a pixel centre stays on Direct3D's side of it) right and down. Clip depth 0..w
// becomes GL's -w..w.
const char* const VERSION_LINE = "#version 330 core\n";

const char* const VERTEX_SOURCE = R"(
in vec4 position;
in vec2 texCoord;
in vec4 diffuse;
in vec4 factor;
in uvec4 colorStage;
in uvec4 alphaStage;
uniform vec2 pixelCentreShift;
out vec2 vTexCoord;
out vec4 vDiffuse;
flat out vec4 vFactor;
flat out uvec4 vColorStage;
flat out uvec4 vAlphaStage;
void main() {
    vec4 p = position;
    p.xy += pixelCentreShift * p.w;
    p.z = 2.0 * p.z - p.w;
    gl_Position = p;
    vTexCoord = texCoord;
    vDiffuse = diffuse;
    vFactor = factor;
    vColorStage = colorStage;
    vAlphaStage = alphaStage;
}
)";

// Stage operations and arguments carry their Direct3D numbers (D3DTOP_, D3DTA_, D3DCMP_). Compiled with
// MODULATE_STAGE, the program takes every vertex's stage to be colour and alpha MODULATE of TEXTURE and
// TFACTOR (the engine's usual setting) and leaves out the per-pixel choice of operations; compiled with
// NO_ALPHA_TEST, it has no alpha test. Both are what costs most per pixel on a software rasteriser, and
// neither changes the result where it applies.
const char* const FRAGMENT_SOURCE = R"(
uniform sampler2D stageTexture;
uniform float alphaLow;
uniform float alphaHigh;
uniform bool alphaOutside;
in vec2 vTexCoord;
in vec4 vDiffuse;
flat in vec4 vFactor;
flat in uvec4 vColorStage;
flat in uvec4 vAlphaStage;
out vec4 fragColor;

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

// The comparison arrives as the range of 8-bit alphas it accepts, or rejects when alphaOutside is set.
bool passesAlphaTest(float alpha) {
    float value = floor(alpha * 255.0 + 0.5);
    bool inside = value >= alphaLow && value <= alphaHigh;
    return inside != alphaOutside;
}

void main() {
    vec4 texel = texture(stageTexture, vTexCoord);
#ifdef MODULATE_STAGE
    vec4 modulated = texel * vFactor;
    vec3 color = modulated.rgb;
    float alpha = modulated.a;
#else
    vec3 color = operate(vColorStage, texel).rgb;
    float alpha = operate(vAlphaStage, texel).a;
#endif
#ifndef NO_ALPHA_TEST
    if (!passesAlphaTest(alpha)) discard;
#endif
    fragColor = vec4(color, alpha);
}
)";

GLuint compile(GLenum type, const char* definitions, const char* source, std::string& log) {
    const GLuint shader = gl.CreateShader(type);
    const char* const parts[] = {VERSION_LINE, definitions, source};
    gl.ShaderSource(shader, 3, parts, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    gl.GetShaderInfoLog(shader, length, nullptr, text.data());
    log = text.data();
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

bool StageShader::build(std::string& log) {
    const char* const definitions[PROGRAM_COUNT] = {
        "",
        "#define MODULATE_STAGE\n",
        "#define NO_ALPHA_TEST\n",
        "#define MODULATE_STAGE\n#define NO_ALPHA_TEST\n",
    };
    for (int i = 0; i < PROGRAM_COUNT; ++i) {
        if (!buildProgram(programs[i], definitions[i], log)) {
            return false;
        }
    }
    return true;
}

bool StageShader::buildProgram(Program& program, const char* definitions, std::string& log) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, "", VERTEX_SOURCE, log);
    const GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, definitions, FRAGMENT_SOURCE, log) : 0;
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) {
            gl.DeleteShader(vertex);
        }
        return false;
    }
    program.name = gl.CreateProgram();
    gl.AttachShader(program.name, vertex);
    gl.AttachShader(program.name, fragment);
    const std::pair<GLuint, const char*> attributes[] = {
        {POSITION, "position"}, {TEXCOORD, "texCoord"},      {DIFFUSE, "diffuse"},
        {FACTOR, "factor"},     {COLOR_STAGE, "colorStage"}, {ALPHA_STAGE, "alphaStage"},
    };
    for (const auto& [location, name] : attributes) {
        gl.BindAttribLocation(program.name, location, name);
    }
    gl.BindFragDataLocation(program.name, 0, "fragColor");
    gl.LinkProgram(program.name);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program.name, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        std::vector<char> text(1024, '\0');
        gl.GetProgramInfoLog(program.name, static_cast<GLsizei>(text.size()), nullptr, text.data());
        log = text.data();
        return false;
    }
    program.pixelCentreShift = gl.GetUniformLocation(program.name, "pixelCentreShift");
    program.alphaLow = gl.GetUniformLocation(program.name, "alphaLow");
    program.alphaHigh = gl.GetUniformLocation(program.name, "alphaHigh");
    program.alphaOutside = gl.GetUniformLocation(program.name, "alphaOutside");
    gl.UseProgram(program.name);
    gl.Uniform1i(gl.GetUniformLocation(program.name, "stageTexture"), 0);
    return true;
}

void StageShader::use(bool bModulateStageOnly) const {
    const int index = (bModulateStageOnly ? MODULATE_STAGE_BIT : 0) | (bAlphaTest ? 0 : NO_ALPHA_TEST_BIT);
    gl.UseProgram(programs[index].name);
}

void StageShader::setViewportSize(unsigned width, unsigned height) const {
    constexpr float SHIFT = 63.0f / 64.0f;
    for (const Program& program : programs) {
        gl.UseProgram(program.name);
        gl.Uniform2f(program.pixelCentreShift, width ? SHIFT / width : 0.0f, height ? -SHIFT / height : 0.0f);
    }
}

void StageShader::setAlphaTest(bool bEnabled, unsigned func, unsigned reference) {
    bAlphaTest = bEnabled;
    const AlphaRange range = alphaRangeOf(bEnabled, func, static_cast<float>(reference & 0xFF));
    for (const Program& program : programs) {
        gl.UseProgram(program.name);
        gl.Uniform1f(program.alphaLow, range.low);
        gl.Uniform1f(program.alphaHigh, range.high);
        gl.Uniform1i(program.alphaOutside, range.bOutside ? 1 : 0);
    }
}

StageShader::AlphaRange StageShader::alphaRangeOf(bool bEnabled, unsigned func, float reference) {
    constexpr float MAX_ALPHA = 255.0f;
    if (!bEnabled) {
        return {0.0f, MAX_ALPHA, false};
    }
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

bool StageShader::isModulateStage(const uint8_t colorStage[4], const uint8_t alphaStage[4]) {
    const auto isModulate = [](const uint8_t stage[4]) {
        return stage[0] == MODULATE_OPERATION && stage[1] == TEXTURE_ARGUMENT && stage[2] == FACTOR_ARGUMENT;
    };
    return isModulate(colorStage) && isModulate(alphaStage);
}

} // namespace platform
