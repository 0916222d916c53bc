// Sends a close request (WM_DELETE_WINDOW) to the X11 window with the given title, as a window
// manager's close box would. Exit code 0 when a window was found and asked, 1 otherwise.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The title must match completely, byte for byte and with case. A window without a name never
// matches, and the text Xlib allocated is released after the comparison.
bool hasTitle(Display* display, Window window, const char* title) {
    XTextProperty property;
    if (XGetWMName(display, window, &property) == 0 || !property.value) {
        return false;
    }
    const bool same = std::strcmp(reinterpret_cast<const char*>(property.value), title) == 0;
    XFree(property.value);
    return same;
}

// Searches depth first, testing a window before its children, and stops at the first match. 0 is
// no valid window, so it stands for not found.
Window findWindow(Display* display, Window root, const char* title) {
    if (hasTitle(display, root, title)) {
        return root;
    }
    Window rootReturn;
    Window parentReturn;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parentReturn, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = findWindow(display, children[i], title);
    }
    // Freed on the way out whether or not a match was found; the list is null for a window without
    // children.
    if (children) {
        XFree(children);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: closewindow TITLE\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "closewindow: cannot open the display\n");
        return 1;
    }
    const Window window = findWindow(display, DefaultRootWindow(display), argv[1]);
    if (!window) {
        std::fprintf(stderr, "closewindow: no window titled '%s'\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes the data an array of longs: the protocol atom goes first and the time
    // second, as the window manager protocol lays down.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. It is only a
    // request, and nothing here waits for the window to close.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
