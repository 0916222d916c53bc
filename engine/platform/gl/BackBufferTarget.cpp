/*
 * Manages the surface that draws land on, where framebuffer 0 stands for the window's drawable and
 * any other value for the off-screen buffer. Copies and reads turn rows over, because GL counts
 * them from the bottom while callers count from the top. The methods need the owning GL context
 * current, and the copies end by binding the target again so that drawing can go on.
 */
#include "BackBufferTarget.h"

#include "GlFunctions.h"

#include <cstring>
#include <vector>

namespace platform {

BackBufferTarget::~BackBufferTarget() {
    destroy();
}

void BackBufferTarget::destroy() {
    // The framebuffer's name stands for the pair: create makes both objects before anything can
    // fail.
    if (framebuffer != 0) {
        gl.DeleteFramebuffers(1, &framebuffer);
        gl.DeleteRenderbuffers(1, &colorBuffer);
        framebuffer = 0;
        colorBuffer = 0;
    }
}

void BackBufferTarget::useDrawable(int32_t newWidth, int32_t newHeight) {
    destroy();
    width = newWidth;
    height = newHeight;
}

bool BackBufferTarget::create(int32_t newWidth, int32_t newHeight) {
    destroy();
    gl.GenRenderbuffers(1, &colorBuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, newWidth, newHeight);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    // A size GL refuses shows up here as an incomplete framebuffer. The width and height then keep
    // their earlier values, though the off-screen buffer is gone.
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        destroy();
        return false;
    }
    width = newWidth;
    height = newHeight;
    return true;
}

void BackBufferTarget::bind() const {
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void BackBufferTarget::copyToTexture(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                     GLuint texture) const {
    GLuint copy = 0;
    gl.GenFramebuffers(1, &copy);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, copy);
    gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The scissor would clip the blit. It stays off afterwards, so drawing that needs it must
    // enable it again.
    gl.Disable(GL_SCISSOR_TEST);
    // GL counts the back buffer's rows from the bottom and the texture's from its first row: the copy
    // turns the rows over.
    gl.BlitFramebuffer(left, height - bottom, right, height - top, 0, bottom - top, right - left, 0,
                       GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.DeleteFramebuffers(1, &copy);
    bind();
}

void BackBufferTarget::read(void* destination, uint32_t pitch) const {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(height));
    bind();
    // Rows of four-byte pixels are multiples of 4, so this alignment adds no padding and bottomUp
    // is packed tightly.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
    auto* rows = static_cast<uint8_t*>(destination);
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* target = rows + static_cast<size_t>(row) * pitch;
        std::memcpy(target, bottomUp.data() + rowBytes * static_cast<size_t>(height - 1 - row), rowBytes);
        // The stored alpha is replaced so that the caller gets opaque pixels.
        for (size_t alpha = 3; alpha < rowBytes; alpha += 4) {
            target[alpha] = 0xFF;
        }
    }
}

void BackBufferTarget::copyToDrawable(const PresentationScale& scale, int32_t drawableWidth,
                                      int32_t drawableHeight) const {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, drawableWidth, drawableHeight);
    const bool bExact = scale.isIdentity() && drawableWidth == width && drawableHeight == height;
    // An exact copy covers the whole drawable; otherwise the parts outside the scaled picture must
    // be blackened.
    if (!bExact) {
        gl.ClearColor(0, 0, 0, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    // GL counts rows from the bottom.
    const int32_t bottom = drawableHeight - (scale.destTop + scale.destHeight);
    gl.BlitFramebuffer(0, 0, width, height, scale.destLeft, bottom, scale.destLeft + scale.destWidth,
                       bottom + scale.destHeight, GL_COLOR_BUFFER_BIT, bExact ? GL_NEAREST : GL_LINEAR);
    bind();
}

} // namespace platform
