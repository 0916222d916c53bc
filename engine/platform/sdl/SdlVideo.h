#pragma once

namespace platform {

// Holds SDL's video subsystem while it lives (SDL counts the holders). The first holder sets the
// hints the program relies on: no HiDPI scaling, no touch events made up from the mouse, and the
// OpenGL 3.3 core attributes every window and context is created with.
class SdlVideo {
  public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool isReady() const { return bReady; }

  private:
    bool bReady = false;
};

} // namespace platform
