#pragma once
#include "../sdl/PresentationScale.h"

#include <GL/glcorearb.h>
#include <cstdint>

namespace platform {

// The back buffer: an off-screen colour buffer of the presentation's size that every draw goes to.
// Presenting copies it into the window's drawable, scaled to fit when the sizes differ.
class BackBufferTarget {
  public:
    BackBufferTarget() = default;
    ~BackBufferTarget();
    BackBufferTarget(const BackBufferTarget&) = delete;
    BackBufferTarget& operator=(const BackBufferTarget&) = delete;

    // (Re)creates the buffer; false when GL cannot make one that size.
    bool create(int32_t width, int32_t height);
    void bind() const;
    // width x height pixels 0xFFRRGGBB, rows top to bottom, rows pitch bytes apart.
    void read(void* destination, uint32_t pitch) const;
    // Draws the buffer into the current drawable of the given size and leaves the buffer bound.
    void copyToDrawable(const PresentationScale& scale, int32_t drawableWidth, int32_t drawableHeight) const;

    int32_t width = 0;
    int32_t height = 0;

  private:
    void destroy();

    GLuint framebuffer = 0;
    GLuint colorBuffer = 0;
};

} // namespace platform
