#pragma once
#include <GL/glcorearb.h>
#include <cstdint>

namespace platform {

// What a draw's texture stage computes, from the cheapest to shade to the general case.
enum class StageSetup : uint8_t {
    // Colour and alpha are the texture factor: no texture is read.
    Factor,
    // Colour and alpha are the texel's own.
    Texel,
    // Colour and alpha are the texel times the texture factor.
    ModulatedTexture,
    // Any supported operations and arguments, chosen per pixel from the vertex's stage settings.
    General,
};

// The shader: Direct3D's pixel centres and depth range on clip positions, texture stage 0 with its
// operations and arguments per vertex, and the alpha test. It comes as one program per stage setup,
// with and without the alpha test; the shorter ones draw the same pixels with far less work per pixel.
// Each program is built the first time a draw needs it, and the driver's compiler is released after.
class StageShader {
  public:
    StageShader() = default;
    ~StageShader();
    StageShader(const StageShader&) = delete;
    StageShader& operator=(const StageShader&) = delete;

    // Makes the program for the setup, with or without the alpha test, current, with the viewport and
    // alpha test as last set; false when it cannot be built (it is not tried again).
    bool use(StageSetup setup, bool bWithAlphaTest);
    // The viewport in pixels: the pixel-centre shift depends on it.
    void setViewportSize(unsigned width, unsigned height);
    // func is a D3DCMP_ value, reference 0 to 255.
    void setAlphaTest(unsigned func, unsigned reference);
    // Whether an 8-bit alpha passes that alpha test.
    static bool passesAlphaTest(unsigned func, unsigned reference, unsigned alpha);
    // The setup that draws a vertex with these stage settings (operation, argument 1, argument 2), this
    // texture factor (0xAARRGGBB) and a texture (or none: every texel reads as opaque white) alike.
    static StageSetup setupOf(const uint8_t colorStage[4], const uint8_t alphaStage[4], uint32_t factor,
                              bool bTextured);
    // The setup a batch of draws of both setups needs.
    static StageSetup combined(StageSetup first, StageSetup second);

    // Vertex attribute locations.
    static constexpr GLuint POSITION = 0;
    static constexpr GLuint TEXCOORD = 1;
    static constexpr GLuint DIFFUSE = 2;
    static constexpr GLuint FACTOR = 3;
    static constexpr GLuint COLOR_STAGE = 4;
    static constexpr GLuint ALPHA_STAGE = 5;

  private:
    struct Program {
        GLuint name = 0;
        bool bFailed = false;
        uint32_t appliedRevision = 0;
        GLint pixelCentreShift = -1;
        GLint alphaLow = -1;
        GLint alphaHigh = -1;
        GLint alphaOutside = -1;
    };
    // The 8-bit alphas an alpha test lets through: those from low to high, or all others when bOutside.
    struct AlphaRange {
        float low;
        float high;
        bool bOutside;
        bool operator==(const AlphaRange&) const = default;
    };
    // D3DCMP_ values.
    static constexpr unsigned NEVER = 1;
    static constexpr unsigned LESS = 2;
    static constexpr unsigned EQUAL = 3;
    static constexpr unsigned LESS_EQUAL = 4;
    static constexpr unsigned GREATER = 5;
    static constexpr unsigned NOT_EQUAL = 6;
    static constexpr unsigned GREATER_EQUAL = 7;
    static constexpr int SETUP_COUNT = 4;
    static constexpr int PROGRAM_COUNT = SETUP_COUNT * 2;

    static int indexOf(StageSetup setup, bool bWithAlphaTest);
    // Builds the program, then lets the driver free what it keeps for compiling and the heap hand the
    // freed pages back to the system.
    bool buildProgram(Program& program, StageSetup setup, bool bWithAlphaTest);
    bool compileAndLink(Program& program, StageSetup setup, bool bWithAlphaTest);
    void applyUniforms(Program& program) const;
    static AlphaRange alphaRangeOf(unsigned func, float reference);

    Program programs[PROGRAM_COUNT];
    GLuint currentProgram = 0;
    AlphaRange alphaRange{0.0f, 255.0f, false};
    float shiftX = 0.0f;
    float shiftY = 0.0f;
    // Counts changes of the uniform values above; a program whose applied revision differs is updated.
    uint32_t uniformRevision = 1;
};

} // namespace platform
