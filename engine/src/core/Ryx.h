#pragma once
#include "core/DebugOverlay.h"
#include "core/FrameCounters.h"
#include "core/FrameTimestamps.h"
#include "core/RyxTimer.h"
#include "object/ObjectList.h"
#include "object/RuntimeClass.h"
#include "text/TextTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Logger;
class ErrorManager;
class FileManager;
class ResourceManager;
class TimeKeeper;
class MemoryIniFile;
class EventDispatcher;
class RyxInput;
class Context;
class RyxBase;
class RyxNetwork;
class RyxAudio;
class RyxGraphics;
class Console;
class FontGDI;

constexpr int MODE_FROZEN = 1;
constexpr int MODE_PAUSED = 2;
constexpr int MODE_OK = 3;

// How an engine without window, device or audio starts: tools and tests.
struct HeadlessStartup {
    // The log file; none when empty.
    std::u16string logPath;
    // The random generator's seed, fixed so that tools write the same bytes on every run.
    uint32_t randomSeed = 0;
};

namespace platform {
class Window;
}

// The user configuration and the static configuration beside the program.
std::u16string getUserConfigFileName();
std::u16string getStaticConfigFileName();
std::u16string getUserConfigPath();
std::u16string getStaticConfigPath();

// The engine object: its services, its mode and the engine-wide state many parts read.
class Ryx {
    RYX_DECLARE_ROOT_CLASS()

public:
    static constexpr int STAT_RING_SIZE = 512;
    // The statistics rings: work time in milliseconds, then resident bytes by kind.
    enum StatRing { RING_WORK_TIME, RING_TEXTURE_BYTES, RING_IMAGE_BYTES, RING_SOUND_BYTES, RING_STREAM_BYTES };

    // The engine of the program, on its main window.
    explicit Ryx(platform::Window* hWindowHandle);
    explicit Ryx(const HeadlessStartup& startup);
    Ryx(const Ryx&) = delete;
    Ryx& operator=(const Ryx&) = delete;
    virtual ~Ryx();

    // Writes the operating system, memory and process tree into the log and sets osName.
    void dumpSystemInfo();
    // The length of the last frame period: the step of the game clocks.
    // The frame step of the contexts: the frame timer's last period; while the debug features are
    // open, F11 speeds it up five times and F10 slows it down ten times.
    double getFrameDelta() const;
    // One frame over the root context stack (which may be null).
    void frame(Context* root);
    // Moves the engine mode one step at a time towards the target, telling every listener.
    void changeRYXmode(int targetMode);
    // Writes the engine's settings into the user configuration and saves it.
    void saveConfig();

    platform::Window* hWindowHandle = nullptr;

    std::unique_ptr<Logger> pLogger;
    std::unique_ptr<MemoryIniFile> pConfig;
    std::unique_ptr<ErrorManager> pErrorManager;
    std::unique_ptr<RyxGraphics> pRyxGraphics;
    std::unique_ptr<FileManager> pFileManager;
    std::unique_ptr<ResourceManager> pResourceManager;
    std::unique_ptr<TimeKeeper> pTimeKeeper;
    std::unique_ptr<RyxNetwork> pRyxNetwork;
    std::unique_ptr<RyxAudio> pRyxAudio;
    std::unique_ptr<Console> pConsole;
    RyxTimer timer;
    std::unique_ptr<FontGDI> pDebugFont;
    std::unique_ptr<EventDispatcher> pEventDispatcher;
    std::unique_ptr<RyxInput> pRyxInput;
    std::unique_ptr<TextTable> pLanguage;

    // Makes the game's text tables; the program sets it before it creates the engine.
    using LanguageFactory = std::unique_ptr<TextTable> (*)();
    static LanguageFactory languageFactory;

    bool bDebugLocked = true;
    int debugLevel = 0;
    std::u16string osName = u"<unknown>";
    int defaultLanguage = 0;
    bool bTickWhilePaused = false;
    double maxFrameTime = 1.0 / 30.0;
    double fps = 0;
    // The rate the last ticking frame's work alone would allow: 1 / work time.
    double possibleFps = 0;
    bool bShuttingDown = false;
    int singleLanguage = 0;
    std::u16string languageMask;
    bool bHoliday = false;
    int ditherDepth = 0;
    int hq2x = 0;
    bool bEnableDelayedLoad = false;
    bool bWindowFocus = true;
    bool bDeviceLost = false;
    int frameCounter = 0;
    int deviceClass = 1;
    FrameCounters stats;
    std::array<std::array<int, STAT_RING_SIZE>, 5> statRings{};
    ObjectList allObjects;
    double lastFrameEnd = 0;
    FrameTimestamps frameTimes;
    double busyTime = 0;
    Context* pCurrentContext = nullptr;
    int ryxMode = MODE_OK;
    DebugOverlay debugOverlay;

private:
    // The mode check at the start of a frame; false when this frame ends at once.
    bool checkMode();
    bool isTickingFrame() const;
    void resetFrameStatistics();
    void tickFrame(Context* root);
    void recordFrameStatistics();
    void serveScreenshotKey(Context* root);
    // The console and the debug overlay over the rendered frame.
    void drawDebugDisplays();
    void startLog(const std::u16string& logPath, const char16_t* banner);
    void readStaticConfig();
    void readUserConfig();
    void readEngineSettings();
    // Lists every object still alive at shutdown, with its class, UID and parent.
    void reportLeaks();
    std::u16string parentText(const RyxBase* object) const;
};

// The one engine instance.
extern Ryx* ryx;
