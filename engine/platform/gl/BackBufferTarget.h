#pragma once
#include "../sdl/PresentationScale.h"

#include <GL/glcorearb.h>
#include <cstdint>

namespace platform {

// The back buffer every draw goes to: the window's own drawable when it has the presentation's size, or
// else an off-screen colour buffer of that size, which presenting copies into the drawable, scaled to fit.
class BackBufferTarget {
  public:
    BackBufferTarget() = default;
    ~BackBufferTarget();
    BackBufferTarget(const BackBufferTarget&) = delete;
    BackBufferTarget& operator=(const BackBufferTarget&) = delete;

    // Draws go to the window's drawable, which has this size.
    void useDrawable(int32_t width, int32_t height);
    // (Re)creates the off-screen buffer; false when GL cannot make one that size.
    bool create(int32_t width, int32_t height);
    bool isOffScreen() const { return framebuffer != 0; }
    void bind() const;
    // Copies rows [top, bottom) of columns [left, right) into the texture from its top left texel.
    void copyToTexture(int32_t left, int32_t top, int32_t right, int32_t bottom, GLuint texture) const;
    // width x height pixels 0xFFRRGGBB, rows top to bottom, rows pitch bytes apart.
    void read(void* destination, uint32_t pitch) const;
    // Draws the off-screen buffer into the current drawable of the given size and leaves it bound.
    void copyToDrawable(const PresentationScale& scale, int32_t drawableWidth, int32_t drawableHeight) const;

    int32_t width = 0;
    int32_t height = 0;

  private:
    void destroy();

    GLuint framebuffer = 0;
    GLuint colorBuffer = 0;
};

} // namespace platform
