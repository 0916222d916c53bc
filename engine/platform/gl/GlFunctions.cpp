/*
 * Fills the shared table gl with the driver's entry points. The lookups go into a local copy
 * first, so a failure leaves the table in use unchanged. A GL context should be current when this
 * runs.
 */
#include "GlFunctions.h"

#include <SDL2/SDL.h>

namespace platform {

GlFunctions gl;

bool loadGlFunctions(std::string& missing) {
    GlFunctions loaded;
// For the entry (PFNGLCLEARPROC, Clear) this looks up "glClear" and stores it in loaded.Clear. The
// first null result ends the whole function.
#define RYX_GL_LOAD(type, name)                                                                              \
    loaded.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                 \
    if (!loaded.name) {                                                                                      \
        missing = "gl" #name;                                                                                \
        return false;                                                                                        \
    }
    RYX_GL_FUNCTIONS(RYX_GL_LOAD)
#undef RYX_GL_LOAD
    if (SDL_GL_ExtensionSupported("GL_ARB_ES2_compatibility")) {
        // The extension is checked first because a lookup may return a non-null pointer even for a
        // function the driver doesn't support. A null result here is no failure.
        loaded.ReleaseShaderCompiler =
            reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(SDL_GL_GetProcAddress("glReleaseShaderCompiler"));
    }
    gl = loaded;
    return true;
}

} // namespace platform
