#pragma once
#include <GL/glcorearb.h>
#include <string>

namespace platform {

// The one shader program: Direct3D's pixel centres and depth range on clip positions, texture stage 0
// with its operations and arguments per vertex, and the alpha test.
class StageShader {
  public:
    StageShader() = default;
    ~StageShader();
    StageShader(const StageShader&) = delete;
    StageShader& operator=(const StageShader&) = delete;

    // False with the compiler's or linker's log when the program cannot be built.
    bool build(std::string& log);
    void use() const;
    // The viewport in pixels: the pixel-centre shift depends on it.
    void setViewportSize(unsigned width, unsigned height) const;
    // func is a D3DCMP_ value, reference 0 to 255.
    void setAlphaTest(bool bEnabled, unsigned func, unsigned reference) const;

    // Vertex attribute locations.
    static constexpr GLuint POSITION = 0;
    static constexpr GLuint TEXCOORD = 1;
    static constexpr GLuint DIFFUSE = 2;
    static constexpr GLuint FACTOR = 3;
    static constexpr GLuint COLOR_STAGE = 4;
    static constexpr GLuint ALPHA_STAGE = 5;

  private:
    GLuint program = 0;
    GLint pixelCentreShift = -1;
    GLint alphaTestEnabled = -1;
    GLint alphaFunc = -1;
    GLint alphaReference = -1;
};

} // namespace platform
