#include "WindowProcedure.h"

#include "ProgramEntry.h"
#include "WMhooks.h"

#include <ryx/platform/Window.h>

namespace {

void deliverTouch(const platform::TouchInput& touch) {
    if (touch.flags & platform::TOUCHEVENTF_DOWN) {
        WMhooks::touchDown(touch.x, touch.y, touch.id);
    }
    if (touch.flags & platform::TOUCHEVENTF_UP) {
        WMhooks::touchUp(touch.x, touch.y, touch.id);
    }
    if (touch.flags & platform::TOUCHEVENTF_MOVE) {
        WMhooks::touchMove(touch.x, touch.y, touch.id);
    }
}

}  // namespace

// Mouse messages the system makes up from touches never reach here (the window layer leaves them
// out), so every mouse message is a real one.
void windowProc(const platform::WindowMessage& message) {
    using Type = platform::WindowMessageType;
    switch (message.type) {
    case Type::Destroy:
        mainWindow->postQuitMessage(0);
        return;
    case Type::Activate:
        // The whole value counts: losing the focus by being minimised reads as gained.
        if (message.activation != 0) {
            WMhooks::windowFocusGained();
        } else {
            WMhooks::windowFocusLost();
        }
        break;
    case Type::Close:
        onWindowClose();
        break;
    case Type::Character:
        WMhooks::characterTyped(message.character);
        break;
    case Type::MouseMove:
        WMhooks::mouseMove(message.x, message.y);
        break;
    case Type::MouseButtonDown:
        WMhooks::mouseButtonDown(message.x, message.y, message.button);
        break;
    case Type::MouseButtonUp:
        WMhooks::mouseButtonUp(message.x, message.y, message.button);
        break;
    case Type::MouseWheel:
        WMhooks::mouseWheel(message.wheelDelta);
        break;
    case Type::Touch:
        deliverTouch(message.touch);
        return;
    }
    mainWindow->defaultProcedure(message);
}
