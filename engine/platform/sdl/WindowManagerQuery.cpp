/*
 * Tells whether the system that manages a window offers a full-screen state for it. On X11 the
 * answer is read from properties of the root window, so it depends on the window manager running
 * at that moment. Wayland, Windows, WinRT and Cocoa count as offering it, and other drivers, or a
 * failed query, as not.
 */
#include "WindowManagerQuery.h"

#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The atoms of a property of the root window; at most this many are looked at.
constexpr long MAX_SUPPORTED_ATOMS = 4096;

// On true the caller owns the data and must XFree it; on false it is already freed and null. Xlib
// also reports Success for a property that is missing or of another type, so type, format and
// count are checked as well.
bool rootHasProperty(Display* display, Atom property, Atom type, long length, unsigned char** data,
                     unsigned long* count) {
    Atom actualType = 0;
    int format = 0;
    unsigned long after = 0;
    *data = nullptr;
    *count = 0;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, length, False,
                                          type, &actualType, &format, count, &after, data);
    if (status != Success || actualType != type || format != 32 || *count == 0) {
        if (*data) {
            XFree(*data);
            *data = nullptr;
        }
        return false;
    }
    return true;
}

// A running EWMH window manager names its check window on the root and lists the states it supports.
bool isX11FullScreenStateOffered(Display* display) {
    // True looks up existing atoms without creating them, so None means no client has used that
    // name on this display.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (check == None || supported == None || fullScreen == None) {
        return false;
    }
    unsigned char* data = nullptr;
    unsigned long count = 0;
    if (!rootHasProperty(display, check, XA_WINDOW, 1, &data, &count)) {
        return false;
    }
    // Only the presence of the check window counts; its value is freed before data is used again.
    XFree(data);
    if (!rootHasProperty(display, supported, XA_ATOM, MAX_SUPPORTED_ATOMS, &data, &count)) {
        return false;
    }
    // Xlib returns 32-bit items as an array of longs, the size of an Atom, so the cast also holds
    // where a long has 64 bits.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    bool bOffered = false;
    for (unsigned long i = 0; i < count && !bOffered; ++i) {
        bOffered = atoms[i] == fullScreen;
    }
    XFree(data);
    return bOffered;
}
#endif

} // namespace

bool isFullScreenStateOffered(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the struct the caller has, so it must be
    // filled in before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) {
        return false;
    }
    switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWM_X11:
        return isX11FullScreenStateOffered(info.info.x11.display);
#endif
    case SDL_SYSWM_WAYLAND:
    case SDL_SYSWM_WINDOWS:
    case SDL_SYSWM_WINRT:
    case SDL_SYSWM_COCOA:
        return true;
    default:
        return false;
    }
}

} // namespace platform
