#pragma once
#include <GL/glcorearb.h>
#include <cstdint>
#include <string>

namespace platform {

// The shader: Direct3D's pixel centres and depth range on clip positions, texture stage 0 with its
// operations and arguments per vertex, and the alpha test. It comes as two programs: the general one,
// and one for vertices whose stage is colour and alpha MODULATE of TEXTURE and TFACTOR, which draws the
// same pixels with far less work per pixel.
class StageShader {
  public:
    StageShader() = default;
    ~StageShader();
    StageShader(const StageShader&) = delete;
    StageShader& operator=(const StageShader&) = delete;

    // False with the compiler's or linker's log when a program cannot be built.
    bool build(std::string& log);
    // The program for vertices that all have the modulate stage, or the general one.
    void use(bool bModulateStageOnly = false) const;
    // The viewport in pixels: the pixel-centre shift depends on it. Set in both programs.
    void setViewportSize(unsigned width, unsigned height) const;
    // func is a D3DCMP_ value, reference 0 to 255. Set in both programs.
    void setAlphaTest(bool bEnabled, unsigned func, unsigned reference) const;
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
        GLint alphaTestEnabled = -1;
        GLint alphaFunc = -1;
        GLint alphaReference = -1;
    };
    static constexpr int GENERAL = 0;
    static constexpr int MODULATE = 1;
    // D3DTOP_MODULATE, D3DTA_TEXTURE and D3DTA_TFACTOR.
    static constexpr uint8_t MODULATE_OPERATION = 4;
    static constexpr uint8_t TEXTURE_ARGUMENT = 2;
    static constexpr uint8_t FACTOR_ARGUMENT = 3;

    bool buildProgram(Program& program, const char* definitions, std::string& log);

    Program programs[2];
};

} // namespace platform
