#pragma once

namespace platform {
struct WindowMessage;
}

// The window procedure: turns window messages into calls on the engine.
void windowProc(const platform::WindowMessage& message);
