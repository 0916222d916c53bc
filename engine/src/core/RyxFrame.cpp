/*
 * Runs one engine frame and steps the engine between its run modes. checkMode first settles the
 * mode against the device and the window focus, and when it returns false the call ends there.
 * Otherwise a ticking frame updates input, audio, the root and the console, then renders, records
 * statistics and draws the debug displays; a frame that does not tick only renders, flips and
 * waits. The timer's wait closes the frame and sets the stamps from which getFrameDelta derives
 * the next step.
 */
#include "audio/RyxAudio.h"
#include "audio/Sound.h"
#include "audio/SoundStream.h"
#include "core/Console.h"
#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "image/MemoryImageFile.h"
#include "input/RyxInput.h"
#include "io/FileUtils.h"
#include "object/EventDispatcher.h"
#include "render/HResult.h"
#include "render/RyxGraphics.h"
#include "render/Texture.h"
#include "text/FontGDI.h"

#include <ryx/platform/Audio.h>
#include <ryx/platform/Clock.h>

#include <algorithm>
#include <ctime>

namespace {

constexpr int KEY_RIGHT_SHIFT = 54;
constexpr int KEY_F9 = 67;
constexpr int KEY_F10 = 68;
constexpr int KEY_F11 = 87;
constexpr uint32_t PAUSED_SLEEP_MILLISECONDS = 500;
constexpr uint32_t UNFOCUSED_FROZEN_SLEEP_MILLISECONDS = 100;
constexpr uint32_t LOST_DEVICE_SLEEP_MILLISECONDS = 1000;
constexpr double MINIMUM_FRAME_TIME = 0.00001;

// The statistic rings hold int, so a larger count is stored as INT32_MAX: 3,000,000,000 becomes
// 2,147,483,647.
int clampedBytes(int64_t bytes) { return static_cast<int>(std::min<int64_t>(bytes, INT32_MAX)); }

}  // namespace

double Ryx::getFrameDelta() const {
    double delta = timer.tickStart - timer.prevTickStart;
    if (!bDebugLocked && pRyxInput) {
        if (pRyxInput->isKeyDown(KEY_F11)) {
            delta *= 5.0;
        } else if (pRyxInput->isKeyDown(KEY_F10)) {
            delta /= 10.0;
        }
    }
    return delta;
}

void Ryx::changeRYXmode(int targetMode) {
    RYX_LOG(u"Change request from %d to %d (t=%.3lf).", ryxMode, targetMode, pTimeKeeper->getTime());
    if (bShuttingDown) {
        RYX_LOG(u"Shutdown in progress -- ignoring.");
        return;
    }
    const bool bWasTicking = isTickingFrame();
    // The mode moves one step at a time, so a change from 3 to 1 is announced as 3 to 2, then 2 to
    // 1. TimeKeeper::onRYXmodeChange compares neighbouring modes and would miss a jump. ryxMode
    // already holds the new mode when the handlers run.
    while (ryxMode != targetMode) {
        const int oldMode = ryxMode;
        ryxMode += targetMode > ryxMode ? 1 : -1;
        RYX_LOG(u"Changing mode from %d to %d.", oldMode, ryxMode);
        if (pRyxAudio) {
            pRyxAudio->onRYXmodeChange(oldMode, ryxMode);
        }
        if (pRyxGraphics) {
            pRyxGraphics->onRYXmodeChange(oldMode, ryxMode);
        }
        if (pRyxInput) {
            pRyxInput->onRYXmodeChange(oldMode, ryxMode);
        }
        RYX_LOG(u"Notifying %d objects.", allObjects.countChildren());
        for (BasicLink* node = allObjects.firstChild; node;) {
            // Read before the call, so the walk goes on even if the object unlinks its own node in
            // its handler.
            BasicLink* nextNode = node->next;
            static_cast<ObjectList*>(node)->owner->onRYXmodeChange(oldMode, ryxMode);
            node = nextNode;
        }
    }
    if (!bWasTicking && isTickingFrame()) {
        // The waits of the frames that did not tick took their stamps from engine time that the end of
        // the discarded stretch has taken back; the pacing starts afresh from now.
        timer.start(timer.period);
    }
    RYX_LOG(u"Mode change complete.");
}

// Returns true when the frame may go on. A mode change returns false and the next call starts from
// the new mode, so a restored device comes back as MODE_PAUSED first and reaches MODE_OK one call
// later if the window has focus.
bool Ryx::checkMode() {
    const char16_t* function = u"Ryx::frame";
    platform::Direct3DDevice& device = *pRyxGraphics->dxDevice;
    if (ryxMode == MODE_OK || ryxMode == MODE_PAUSED) {
        const int32_t result = device.testCooperativeLevel();
        if (FAILED(result)) {
            RYX_LOG_AS(function, u"%s dxDevice->TestCooperativeLevel() returned %s.",
                       ryxMode == MODE_OK ? u"OK" : u"PAUSED", ErrorManager::hresultToString(result));
            changeRYXmode(MODE_FROZEN);
            return false;
        }
        if (bWindowFocus != (ryxMode == MODE_OK)) {
            changeRYXmode(bWindowFocus ? MODE_OK : MODE_PAUSED);
            return false;
        }
        if (ryxMode == MODE_PAUSED && !bTickWhilePaused) {
            platform::sleepMilliseconds(PAUSED_SLEEP_MILLISECONDS);
        }
        return true;
    }
    if (!bWindowFocus) {
        platform::sleepMilliseconds(UNFOCUSED_FROZEN_SLEEP_MILLISECONDS);
        return false;
    }
    const int32_t result = device.testCooperativeLevel();
    if (result == D3D_OK || result == D3DERR_DEVICENOTRESET) {
        if (pRyxGraphics->restorePresentation(true)) {
            changeRYXmode(MODE_PAUSED);
        } else {
            RYX_LOG_AS(function, u"restorePresentation() failed. Aborting...");
            platform::sleepMilliseconds(LOST_DEVICE_SLEEP_MILLISECONDS);
        }
        return false;
    }
    RYX_LOG_AS(function, u"FROZEN dxDevice->TestCooperativeLevel() returned %s.", ErrorManager::hresultToString(result));
    platform::sleepMilliseconds(LOST_DEVICE_SLEEP_MILLISECONDS);
    return false;
}

bool Ryx::isTickingFrame() const { return ryxMode == MODE_OK || (ryxMode == MODE_PAUSED && bTickWhilePaused); }

void Ryx::resetFrameStatistics() {
    stats = FrameCounters{};
}

void Ryx::tickFrame(Context* root) {
    ++frameCounter;
    pRyxInput->update();
    platform::audioUpdate();
    frameTimes.tickStart = pTimeKeeper->getTime();
    frameTimes.frameStart = pTimeKeeper->getTime();
    // Zero means that no frame has been recorded yet; the first frame time then counts from its
    // own start.
    if (lastFrameEnd == 0) {
        lastFrameEnd = frameTimes.frameStart;
    }
    if (root) {
        root->tickWrapper(0, 0);
        pEventDispatcher->processEvents(root);
    }
    frameTimes.eventsEnd = pTimeKeeper->getTime();
    if (pConsole) {
        pConsole->tickWrapper(0, 0);
    }
    frameTimes.consoleEnd = pTimeKeeper->getTime();
}

// Runs after the root has rendered but before the console draws, the flip and the wait, so work
// time leaves those out, while frame time runs from one recording to the next. With 0.02 s between
// recordings and 0.0125 s of work, fps is 50, possibleFps is 80 and the ring gets 12.
void Ryx::recordFrameStatistics() {
    const double now = pTimeKeeper->getTime();
    frameTimes.previousRenderEnd = frameTimes.renderEnd;
    frameTimes.renderEnd = now;
    double frameTime = now - lastFrameEnd;
    double workTime = now - frameTimes.frameStart;
    lastFrameEnd = now;
    busyTime += workTime;
    // Two equal clock readings would divide by zero below; the floor caps both rates at 100000.
    frameTime = std::max(frameTime, MINIMUM_FRAME_TIME);
    workTime = std::max(workTime, MINIMUM_FRAME_TIME);
    fps = 1.0 / frameTime;
    possibleFps = 1.0 / workTime;
    const size_t slot = static_cast<size_t>(frameCounter % STAT_RING_SIZE);
    statRings[RING_WORK_TIME][slot] = static_cast<int>(workTime * 1000);
    statRings[RING_TEXTURE_BYTES][slot] = clampedBytes(Texture::deviceBytes);
    statRings[RING_IMAGE_BYTES][slot] = clampedBytes(memoryImageFileBytes);
    statRings[RING_SOUND_BYTES][slot] = soundBytes;
    statRings[RING_STREAM_BYTES][slot] = streamBytes;
}

void Ryx::serveScreenshotKey(Context* root) {
    if (!pRyxInput->isKeyHit(KEY_F9)) {
        return;
    }
    const std::u16string name =
        formatString(u"%s%s %s %.3lf.%s", getGameUserFolder(), getGameShortName(),
                     formatUtcDate(static_cast<int64_t>(std::time(nullptr))), pTimeKeeper->getTime(),
                     pRyxInput->isKeyDown(KEY_RIGHT_SHIFT) ? u"tga" : u"bmp");
    pRyxGraphics->saveScreenshot(root, name);
}

void Ryx::drawDebugDisplays() {
    // Saved before the console renders, so its own drawing comes after the saved figures.
    debugOverlay.saveCounters(*this);
    if (!pConsole) {
        return;
    }
    pConsole->renderWrapper();
    if (debugLevel != 0 && pDebugFont) {
        debugOverlay.draw(*pConsole, *pDebugFont);
    }
}

void Ryx::frame(Context* root) {
    if (!checkMode()) {
        return;
    }
    // Fixed once for the whole frame: if the mode changes during the tick, the later steps still
    // match whether tickFrame set its stamps.
    const bool bTicking = isTickingFrame();
    resetFrameStatistics();
    if (bTicking) {
        tickFrame(root);
    }
    platform::Direct3DDevice& device = *pRyxGraphics->dxDevice;
    device.beginScene();
    pRyxGraphics->clear();
    if (root) {
        root->renderWrapper();
    }
    if (bTicking) {
        recordFrameStatistics();
        serveScreenshotKey(root);
        drawDebugDisplays();
    }
    device.endScene();
    frameTimes.sceneEnd = pTimeKeeper->getTime();
    pRyxGraphics->flip();
    // Frames that only render are paced too, so a paused window does not spin.
    if (bTicking) {
        frameTimes.presentEnd = pTimeKeeper->getTime();
    }
    timer.wait();
    if (bTicking) {
        frameTimes.waitEnd = pTimeKeeper->getTime();
    }
    pRyxInput->typedCharacter = 0;
    // A lost device is acted on last, after the scene is closed and flipped, so the handlers of
    // this mode change do not run inside an open scene.
    if (bDeviceLost) {
        RYX_ASSERT(ryxMode == MODE_OK);
        changeRYXmode(MODE_FROZEN);
        bDeviceLost = false;
    }
}
