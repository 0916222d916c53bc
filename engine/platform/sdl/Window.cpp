/*
 * Puts a message-queue interface over one SDL window. SDL events are translated into window
 * messages, messages posted by the program wait in a queue of their own, and getMessage hands out
 * posted ones first, for dispatchMessage to pass to the procedure. Destroying the window only
 * hides it and posts a Destroy message; the SDL window itself lives until Impl's destructor, so
 * calls made after destroy still have a valid handle.
 */
#include "WindowImpl.h"

#include "SdlEventObservers.h"
#include "WindowManagerQuery.h"
#include "ryx/platform/System.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr Uint32 WAIT_SLICE_MILLISECONDS = 100;
// The video driver whose OpenGL surface keeps the size its window was made with.
constexpr const char* OFFSCREEN_DRIVER = "offscreen";

bool showSdlErrorBox(const std::string& caption, const std::string& text) {
    // With no display there is nowhere to put a box, and false says that none was shown.
    if (SDL_GetNumVideoDisplays() <= 0) {
        return false;
    }
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
}

WindowMessage messageOfType(WindowMessageType type) {
    WindowMessage message;
    message.type = type;
    return message;
}

} // namespace

Window::Impl::~Impl() {
    if (window) {
        // The video member gives up its hold on SDL video right after this body, so the presenter
        // and the window, which both need it, go first.
        setErrorBoxPresenter(nullptr);
        SDL_DestroyWindow(window);
    }
}

PresentationScale Window::Impl::currentScale() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return PresentationScale::fit(presentedWidth, presentedHeight, width, height);
}

void Window::Impl::drawableSize(int& width, int& height) const {
    if (fixedDrawableWidth > 0) {
        width = fixedDrawableWidth;
        height = fixedDrawableHeight;
        return;
    }
    SDL_GL_GetDrawableSize(window, &width, &height);
}

TranslationContext Window::Impl::translationContext() const {
    TranslationContext context;
    context.windowId = windowId;
    SDL_GetWindowPosition(window, &context.windowX, &context.windowY);
    SDL_GetWindowSize(window, &context.windowWidth, &context.windowHeight);
    context.scale = currentScale();
    return context;
}

// A window manager places and decorates windows itself, so it is asked for the full-screen state; without
// one, the borderless window is put over the display by hand.
void Window::Impl::coverDisplay() {
    if (isFullScreenStateOffered(window)) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    leaveFullScreenState();
    SDL_SetWindowBordered(window, SDL_FALSE);
    // SDL gives a negative index on failure, which is turned into the first display.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) {
        return;
    }
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
}

void Window::Impl::leaveFullScreenState() {
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window, 0);
    }
}

void Window::Impl::collectEvents() {
    std::vector<WindowMessage> messages;
    SDL_Event event;
    // Stops at the first event that yields a message. Later events stay in SDL's queue and are
    // translated with the window position and scale of the time they are taken.
    while (translated.empty() && SDL_PollEvent(&event)) {
        notifySdlEventObservers(event);
        // After destroy, events are still drained and shown to the observers but no longer become
        // messages.
        if (bDestroyed) {
            continue;
        }
        messages.clear();
        translator.translate(event, translationContext(), messages);
        translated.insert(translated.end(), messages.begin(), messages.end());
    }
}

std::unique_ptr<Window> Window::create(const std::string& title, int32_t x, int32_t y, int32_t width,
                                       int32_t height) {
    auto impl = std::make_unique<Impl>();
    // A failure here or below returns null, and Impl's destructor releases what was taken so far.
    if (!impl->video.isReady()) {
        return nullptr;
    }
    impl->window =
        SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!impl->window) {
        return nullptr;
    }
    impl->windowId = SDL_GetWindowID(impl->window);
    if (std::strcmp(SDL_GetCurrentVideoDriver(), OFFSCREEN_DRIVER) == 0) {
        SDL_GL_GetDrawableSize(impl->window, &impl->fixedDrawableWidth, &impl->fixedDrawableHeight);
    }
    setErrorBoxPresenter(&showSdlErrorBox);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : pImpl(std::move(impl)) {}

Window::~Window() = default;

void Window::setProcedure(WindowProcedure procedure) {
    pImpl->procedure = std::move(procedure);
}

void Window::showInFront() {
    SDL_ShowWindow(pImpl->window);
    SDL_RaiseWindow(pImpl->window);
    // A driver without input focus fails this call; isForeground then goes by the minimized state
    // alone.
    pImpl->bFocusUnsupported = SDL_SetWindowInputFocus(pImpl->window) != 0;
    pImpl->bShown = true;
}

bool Window::isForeground() const {
    if (pImpl->bDestroyed || !pImpl->bShown) {
        return false;
    }
    if (pImpl->bFocusUnsupported) {
        return !isMinimized();
    }
    return (SDL_GetWindowFlags(pImpl->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool Window::isMinimized() const {
    return pImpl->translator.isMinimized() || (SDL_GetWindowFlags(pImpl->window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::peekMessage() {
    // SDL is polled only when both queues are empty, so waiting messages are used up before new
    // events are translated.
    if (pImpl->posted.empty() && pImpl->translated.empty()) {
        pImpl->collectEvents();
    }
    return !pImpl->posted.empty() || !pImpl->translated.empty();
}

// Blocks until there is a message and returns false only for the quit message. exitCode is written
// for every posted message, as 0 unless it is a quit, and is left alone for translated ones.
bool Window::getMessage(WindowMessage& message, int& exitCode) {
    while (!peekMessage()) {
        // The null event leaves whatever arrives in SDL's queue for collectEvents. The time limit
        // makes the loop look at the queues again even if SDL stays silent.
        SDL_WaitEventTimeout(nullptr, WAIT_SLICE_MILLISECONDS);
    }
    if (!pImpl->posted.empty()) {
        const PostedMessage posted = pImpl->posted.front();
        pImpl->posted.pop_front();
        exitCode = posted.exitCode;
        message = posted.message;
        return !posted.bQuit;
    }
    message = pImpl->translated.front();
    pImpl->translated.pop_front();
    return true;
}

void Window::dispatchMessage(const WindowMessage& message) {
    if (pImpl->procedure) {
        pImpl->procedure(message);
    } else {
        defaultProcedure(message);
    }
}

// Close destroys the window only here, so a procedure that handles Close without passing it on
// keeps the window open.
void Window::defaultProcedure(const WindowMessage& message) {
    if (message.type == WindowMessageType::Close) {
        destroy();
    }
}

void Window::postMessage(const WindowMessage& message) {
    pImpl->posted.push_back({false, 0, message});
}

void Window::postQuitMessage(int exitCode) {
    pImpl->posted.push_back({true, exitCode, WindowMessage()});
}

// A second call does nothing, so this posts one Destroy message per window. Translated messages
// are dropped, but those already posted stay and arrive ahead of Destroy.
void Window::destroy() {
    if (pImpl->bDestroyed) {
        return;
    }
    pImpl->bDestroyed = true;
    SDL_HideWindow(pImpl->window);
    pImpl->translated.clear();
    postMessage(messageOfType(WindowMessageType::Destroy));
}

bool Window::isDestroyed() const {
    return pImpl->bDestroyed;
}

// Records the style and changes the frame only; the window gets its new size and place at the next
// setPlacement.
void Window::setFullScreenStyle(bool bFullScreen) {
    pImpl->bFullScreenStyle = bFullScreen;
    SDL_SetWindowBordered(pImpl->window, bFullScreen ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(pImpl->window, SDL_FALSE);
}

// The four arguments count only in windowed style; full screen takes its bounds from the display.
void Window::setPlacement(int32_t left, int32_t top, int32_t width, int32_t height) {
    const WorkArea area = getWorkArea();
    if (isMinimized()) {
        SDL_RestoreWindow(pImpl->window);
    }
    if (pImpl->bFullScreenStyle) {
        pImpl->coverDisplay();
    } else {
        pImpl->leaveFullScreenState();
        SDL_SetWindowSize(pImpl->window, width, height);
        // The position is relative to the work area: with area.top at 30, a top of 10 puts the
        // window at y 40.
        SDL_SetWindowPosition(pImpl->window, area.left + left, area.top + top);
    }
    SDL_ShowWindow(pImpl->window);
    pImpl->bShown = true;
}

void Window::setNotTopmost() {
    SDL_SetWindowAlwaysOnTop(pImpl->window, SDL_FALSE);
}

WorkArea Window::getWorkArea() const {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(pImpl->window));
    SDL_Rect bounds{};
    // The whole display is asked for only when the usable part cannot be had; if both fail, the
    // result is a default WorkArea.
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 && SDL_GetDisplayBounds(display, &bounds) != 0) {
        return WorkArea();
    }
    // Right and bottom lie just past the area: x 0 with a width of 1920 gives a right of 1920.
    return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

// The window's origin is taken off first, then the scale maps window units to the back buffer.
// clientToScreen undoes both steps in reverse order.
void Window::screenToClient(int32_t& x, int32_t& y) const {
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(pImpl->window, &windowX, &windowY);
    x -= windowX;
    y -= windowY;
    pImpl->currentScale().toBackBuffer(x, y);
}

void Window::clientToScreen(int32_t& x, int32_t& y) const {
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(pImpl->window, &windowX, &windowY);
    pImpl->currentScale().toWindow(x, y);
    x += windowX;
    y += windowY;
}

void showCursor(bool bShow) {
    // Without the video subsystem there is no cursor to change, so a call made before a window
    // exists does nothing.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(bShow ? SDL_ENABLE : SDL_DISABLE);
    }
}

void setCursorPosition(int32_t x, int32_t y) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_WarpMouseGlobal(x, y);
    }
}

} // namespace platform
