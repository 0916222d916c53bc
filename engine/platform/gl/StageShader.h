#pragma once
#include <GL/glcorearb.h>
#include <cstdint>
#include <string>

namespace platform {

// The shader: Direct3D's pixel centres and depth range on clip positions, texture stage 0 with its
// operations and arguments per vertex, and the alpha test. It comes as four programs, with or without
// the general stage (the other one serves vertices whose stage is colour and alpha MODULATE of TEXTURE
// and TFACTOR) and with or without the alpha test; the shorter ones draw the same pixels with far less
// work per pixel.
class StageShader {
  public:
    StageShader() = default;
    ~StageShader();
    StageShader(const StageShader&) = delete;
    StageShader& operator=(const StageShader&) = delete;

    // False with the compiler's or linker's log when a program cannot be built.
    bool build(std::string& log);
    // The program for vertices that all have the modulate stage, or the general one, with the alpha
    // test as last set.
    void use(bool bModulateStageOnly = false) const;
    // The viewport in pixels: the pixel-centre shift depends on it. Set in every program.
    void setViewportSize(unsigned width, unsigned height) const;
    // func is a D3DCMP_ value, reference 0 to 255. Set in every program.
    void setAlphaTest(bool bEnabled, unsigned func, unsigned reference);
    // Whether a vertex's stage settings (operation, argument 1, argument 2) are the modulate stage's.
    static bool isModulateStage(const uint8_t colorStage[4], const uint8_t alphaStage[4]);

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
    };
    // D3DCMP_ values.
    static constexpr unsigned NEVER = 1;
    static constexpr unsigned LESS = 2;
    static constexpr unsigned EQUAL = 3;
    static constexpr unsigned LESS_EQUAL = 4;
    static constexpr unsigned GREATER = 5;
    static constexpr unsigned NOT_EQUAL = 6;
    static constexpr unsigned GREATER_EQUAL = 7;
    // Program index bits.
    static constexpr int MODULATE_STAGE_BIT = 1;
    static constexpr int NO_ALPHA_TEST_BIT = 2;
    static constexpr int PROGRAM_COUNT = 4;
    // D3DTOP_MODULATE, D3DTA_TEXTURE and D3DTA_TFACTOR.
    static constexpr uint8_t MODULATE_OPERATION = 4;
    static constexpr uint8_t TEXTURE_ARGUMENT = 2;
    static constexpr uint8_t FACTOR_ARGUMENT = 3;

    bool buildProgram(Program& program, const char* definitions, std::string& log);
    static AlphaRange alphaRangeOf(bool bEnabled, unsigned func, float reference);

    Program programs[PROGRAM_COUNT];
    bool bAlphaTest = false;
};

} // namespace platform
