/*
 * Takes one reference to SDL's video subsystem per object and prepares the settings that later
 * windows and contexts depend on.
 */
#include "SdlVideo.h"

#include <SDL2/SDL.h>

namespace platform {
namespace {

void setHints() {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void setOpenGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
}

} // namespace

SdlVideo::SdlVideo() {
    // Hints are set before the subsystem starts, and only by a holder that finds it not yet
    // running.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        setHints();
    }
    bReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (bReady) {
        // SDL refuses OpenGL attributes while video is not started, so they follow the init.
        setOpenGlAttributes();
    }
}

SdlVideo::~SdlVideo() {
    // A failed init took no reference, so quitting here would release another holder's.
    if (bReady) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

} // namespace platform
