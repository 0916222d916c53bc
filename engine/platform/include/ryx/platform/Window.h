#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The program's one top-level window and its message loop, in the manner of a Win32 window:
// messages are taken one at a time, dispatched to a window procedure, and the loop ends with
// the quit message.
namespace platform {

// Mouse events the system makes up from touches are left out: a touch arrives once, as Touch.
enum class WindowMessageType {
    Activate,        // activation: see WindowMessage::activation
    Close,           // a close request (the close box, the window manager, or postMessage)
    Destroy,         // the window is gone (sent by destroy)
    Character,       // one UTF-16 unit typed
    MouseMove,       // x, y
    MouseButtonDown, // x, y, button
    MouseButtonUp,   // x, y, button
    MouseWheel,      // wheelDelta
    Touch,           // touch
};

// Activation states in the low 16 bits of WindowMessage::activation.
constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t WA_ACTIVE = 1;
// Set in the high 16 bits while the window is minimised.
constexpr uint32_t ACTIVATION_MINIMIZED = 0x10000;

// Flags of a touch input.
constexpr uint32_t TOUCHEVENTF_MOVE = 0x0001;
constexpr uint32_t TOUCHEVENTF_DOWN = 0x0002;
constexpr uint32_t TOUCHEVENTF_UP = 0x0004;

constexpr int32_t MOUSE_BUTTON_LEFT = 0;
constexpr int32_t MOUSE_BUTTON_RIGHT = 1;
constexpr int32_t MOUSE_BUTTON_MIDDLE = 2;
constexpr int32_t WHEEL_DELTA = 120;

struct TouchInput {
    // Screen position in hundredths of a pixel; Window::screenToClient turns x / 100, y / 100 into
    // client pixels.
    int32_t x = 0;
    int32_t y = 0;
    // The touch point; never 0 (the mouse's contact) and never negative.
    int32_t id = 0;
    uint32_t flags = 0; // TOUCHEVENTF_*
};

struct WindowMessage {
    WindowMessageType type = WindowMessageType::Activate;
    // Activate: the state (WA_*) in the low word, ACTIVATION_MINIMIZED when the window is minimised.
    // Like the wParam of a Win32 activation, a window that loses focus by being minimised reports a
    // non-zero value; only a real loss of focus while not minimised is 0.
    uint32_t activation = 0;
    char16_t character = 0;
    // Mouse position in client pixels (back-buffer pixels while the device presents scaled), signed.
    int32_t x = 0;
    int32_t y = 0;
    int32_t button = 0;     // MOUSE_BUTTON_*
    int32_t wheelDelta = 0; // WHEEL_DELTA per notch, positive away from the user
    TouchInput touch;
};

using WindowProcedure = std::function<void(const WindowMessage&)>;

struct WorkArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class Window {
  public:
    struct Impl;

    // Creates the window, hidden, with a caption, a close box and a fixed client size at (x, y).
    // Null when the video system or the window cannot be created.
    static std::unique_ptr<Window> create(const std::string& title, int32_t x, int32_t y, int32_t width,
                                          int32_t height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void setProcedure(WindowProcedure procedure);

    // Shows the window, raises it and takes the input focus, so a freshly started program is in front
    // even without a window manager.
    void showInFront();
    // True when the window has the input focus (always once shown where the system has no focus).
    bool isForeground() const;
    bool isMinimized() const;

    // True when a message waits; collects pending system events first. Never blocks.
    bool peekMessage();
    // Takes the next message, waiting for one. False for the quit message, with its exit code.
    bool getMessage(WindowMessage& message, int& exitCode);
    // Passes the message to the procedure, or to defaultProcedure when none is set.
    void dispatchMessage(const WindowMessage& message);
    // Close: destroys the window. Everything else: nothing.
    void defaultProcedure(const WindowMessage& message);
    // Queues a message (a close request, typically).
    void postMessage(const WindowMessage& message);
    // Queues the quit message; getMessage returns false when it reaches it.
    void postQuitMessage(int exitCode);
    // Hides the window for good and queues Destroy.
    void destroy();
    bool isDestroyed() const;

    // Borderless when full screen, else a caption and close box without a sizing border.
    void setFullScreenStyle(bool bFullScreen);
    // Shows the window restored with its client area at (left, top), in work-area coordinates.
    void setPlacement(int32_t left, int32_t top, int32_t width, int32_t height);
    void setNotTopmost();
    // The desktop area not taken by panels, in screen pixels.
    WorkArea getWorkArea() const;

    // Screen pixels to client pixels and back, through the device's presentation scale.
    void screenToClient(int32_t& x, int32_t& y) const;
    void clientToScreen(int32_t& x, int32_t& y) const;

    Impl& impl() { return *pImpl; }

  private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> pImpl;
};

// The system cursor: shown or hidden (a flag, not a counter). Nothing happens without a window.
void showCursor(bool bShow);
// Moves the system cursor to a screen position.
void setCursorPosition(int32_t x, int32_t y);

} // namespace platform
