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
// TFACTOR (the engine's usual setting) and leaves out the per-pixel choice of operations, which is what
// costs most on a software rasteriser; the result is the same as the general path's.
const char* const FRAGMENT_SOURCE = R"(
uniform sampler2D stageTexture;
uniform bool alphaTestEnabled;
uniform int alphaFunc;
uniform float alphaReference;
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

bool passesAlphaTest(float alpha) {
    float value = floor(alpha * 255.0 + 0.5);
    switch (alphaFunc) {
    case 1: return false;
    case 2: return value < alphaReference;
    case 3: return value == alphaReference;
    case 4: return value <= alphaReference;
    case 5: return value > alphaReference;
    case 6: return value != alphaReference;
    case 7: return value >= alphaReference;
    default: return true;
    }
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
    if (alphaTestEnabled && !passesAlphaTest(alpha)) discard;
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
    return buildProgram(programs[GENERAL], "", log) &&
           buildProgram(programs[MODULATE], "#define MODULATE_STAGE\n", log);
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
    program.alphaTestEnabled = gl.GetUniformLocation(program.name, "alphaTestEnabled");
    program.alphaFunc = gl.GetUniformLocation(program.name, "alphaFunc");
    program.alphaReference = gl.GetUniformLocation(program.name, "alphaReference");
    gl.UseProgram(program.name);
    gl.Uniform1i(gl.GetUniformLocation(program.name, "stageTexture"), 0);
    return true;
}

void StageShader::use(bool bModulateStageOnly) const {
    gl.UseProgram(programs[bModulateStageOnly ? MODULATE : GENERAL].name);
}

void StageShader::setViewportSize(unsigned width, unsigned height) const {
    constexpr float SHIFT = 63.0f / 64.0f;
    for (const Program& program : programs) {
        gl.UseProgram(program.name);
        gl.Uniform2f(program.pixelCentreShift, width ? SHIFT / width : 0.0f, height ? -SHIFT / height : 0.0f);
    }
}

void StageShader::setAlphaTest(bool bEnabled, unsigned func, unsigned reference) const {
    for (const Program& program : programs) {
        gl.UseProgram(program.name);
        gl.Uniform1i(program.alphaTestEnabled, bEnabled ? 1 : 0);
        gl.Uniform1i(program.alphaFunc, static_cast<GLint>(func));
        gl.Uniform1f(program.alphaReference, static_cast<float>(reference & 0xFF));
    }
}

bool StageShader::isModulateStage(const uint8_t colorStage[4], const uint8_t alphaStage[4]) {
    const auto isModulate = [](const uint8_t stage[4]) {
        return stage[0] == MODULATE_OPERATION && stage[1] == TEXTURE_ARGUMENT && stage[2] == FACTOR_ARGUMENT;
    };
    return isModulate(colorStage) && isModulate(alphaStage);
}

} // namespace platform
