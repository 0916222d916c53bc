#include "StageShader.h"

#include "GlFunctions.h"

#include <vector>

namespace platform {
namespace {

// Positions arrive in clip space. Direct3D puts pixel centres on whole coordinates and GL half a
// pixel further on: each vertex moves by just under half a pixel (63/64 of it, so an edge that lies
// exactly on a pixel centre stays on Direct3D's side of it) right and down. Clip depth 0..w
// becomes GL's -w..w.
const char* const VERTEX_SOURCE = R"(#version 330 core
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

// Stage operations and arguments carry their Direct3D numbers (D3DTOP_, D3DTA_, D3DCMP_).
const char* const FRAGMENT_SOURCE = R"(#version 330 core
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
    vec3 color = operate(vColorStage, texel).rgb;
    float alpha = operate(vAlphaStage, texel).a;
    if (alphaTestEnabled && !passesAlphaTest(alpha)) discard;
    fragColor = vec4(color, alpha);
}
)";

GLuint compile(GLenum type, const char* source, std::string& log) {
    const GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 1, &source, nullptr);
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
    if (program != 0) {
        gl.DeleteProgram(program);
    }
}

bool StageShader::build(std::string& log) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, VERTEX_SOURCE, log);
    const GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, FRAGMENT_SOURCE, log) : 0;
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) {
            gl.DeleteShader(vertex);
        }
        return false;
    }
    program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    const std::pair<GLuint, const char*> attributes[] = {
        {POSITION, "position"}, {TEXCOORD, "texCoord"},      {DIFFUSE, "diffuse"},
        {FACTOR, "factor"},     {COLOR_STAGE, "colorStage"}, {ALPHA_STAGE, "alphaStage"},
    };
    for (const auto& [location, name] : attributes) {
        gl.BindAttribLocation(program, location, name);
    }
    gl.BindFragDataLocation(program, 0, "fragColor");
    gl.LinkProgram(program);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        std::vector<char> text(1024, '\0');
        gl.GetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
        log = text.data();
        return false;
    }
    pixelCentreShift = gl.GetUniformLocation(program, "pixelCentreShift");
    alphaTestEnabled = gl.GetUniformLocation(program, "alphaTestEnabled");
    alphaFunc = gl.GetUniformLocation(program, "alphaFunc");
    alphaReference = gl.GetUniformLocation(program, "alphaReference");
    use();
    gl.Uniform1i(gl.GetUniformLocation(program, "stageTexture"), 0);
    return true;
}

void StageShader::use() const {
    gl.UseProgram(program);
}

void StageShader::setViewportSize(unsigned width, unsigned height) const {
    constexpr float SHIFT = 63.0f / 64.0f;
    gl.Uniform2f(pixelCentreShift, width ? SHIFT / width : 0.0f, height ? -SHIFT / height : 0.0f);
}

void StageShader::setAlphaTest(bool bEnabled, unsigned func, unsigned reference) const {
    gl.Uniform1i(alphaTestEnabled, bEnabled ? 1 : 0);
    gl.Uniform1i(alphaFunc, static_cast<GLint>(func));
    gl.Uniform1f(alphaReference, static_cast<float>(reference & 0xFF));
}

} // namespace platform
