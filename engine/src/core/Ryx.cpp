/*
 * Builds the engine, loads its settings and takes it down again. The constructors publish the
 * global pointer first, open the log and then create the services in order; the windowed one also
 * reads the static configuration, the user configuration and the engine settings, in that order.
 * The destructor saves the settings while graphics and audio still exist, then releases the
 * services one by one with the logger last. With the debug features unlocked, it also lists the
 * objects still alive.
 */
#include "core/Ryx.h"

#include "audio/RyxAudio.h"
#include "core/Console.h"
#include "core/ErrorManager.h"
#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/TimeKeeper.h"
#include "input/RyxInput.h"
#include "io/FileManager.h"
#include "io/FileUtils.h"
#include "io/MemoryIniFile.h"
#include "io/ResourceManager.h"
#include "net/RyxNetwork.h"
#include "object/ChildIterator.h"
#include "object/EventDispatcher.h"
#include "object/RyxBase.h"
#include "render/RyxGraphics.h"
#include "text/FontGDI.h"
#include "util/Random.h"

#include <ryx/platform/Clock.h>

Ryx* ryx = nullptr;

RuntimeClass Ryx::classRecord(u"Ryx", nullptr, nullptr);

// While this is null, the engine starts without text tables and pLanguage stays empty.
Ryx::LanguageFactory Ryx::languageFactory = nullptr;

namespace {
constexpr int DEBUG_UNLOCK_CODE = 61370;
constexpr int32_t DEBUG_FONT_PIXEL_HEIGHT = 12;
const std::u16string ENGINE_SECTION = u"Ryx";
}  // namespace

std::u16string getUserConfigFileName() { return getGameShortName() + u".cfg"; }

std::u16string getStaticConfigFileName() { return getGameShortName() + u".cfg.static"; }

// Settings are loaded from FVL.cfg in the user folder and saved to it; FVL.cfg.static in the
// program folder is only read here.
std::u16string getUserConfigPath() { return getGameUserFolder() + getUserConfigFileName(); }

std::u16string getStaticConfigPath() { return getGameProgramFolder() + getStaticConfigFileName(); }

// A fatal error that a test's sink turns into an exception leaves no engine behind: `ryx` goes back to
// null when the construction is abandoned.
Ryx::Ryx(platform::Window* hWindowHandle) try : hWindowHandle(hWindowHandle) {
    // Set before any service is created, because RYX_LOG and the error path reach the logger
    // through this pointer.
    ryx = this;
    seedRandomGenerator(platform::timeGetTime() / 1000);
    startLog(getGameUserFolder() + getGameShortName() + u".log", u"Ryx engine");
    dumpSystemInfo();
    pErrorManager = std::make_unique<ErrorManager>();
    pTimeKeeper = std::make_unique<TimeKeeper>();
    pFileManager = std::make_unique<FileManager>();
    // Holds for both configuration reads; readUserConfig clears it at its end, so readStaticConfig
    // has to run before it.
    pFileManager->bDiskOnly = true;
    readStaticConfig();
    readUserConfig();
    readEngineSettings();
    pResourceManager = std::make_unique<ResourceManager>();
    pEventDispatcher = std::make_unique<EventDispatcher>();
    pRyxInput = std::make_unique<RyxInput>();
    pRyxGraphics = std::make_unique<RyxGraphics>();
    pRyxInput->initPointer();
    pRyxAudio = std::make_unique<RyxAudio>();
    pDebugFont = std::make_unique<FontGDI>(DEBUG_FONT_PIXEL_HEIGHT, V3(1.0f, 1.0f, 1.0f), u"Arial");
    pConsole = std::make_unique<Console>();
    pRyxNetwork = std::make_unique<RyxNetwork>();
    if (languageFactory) {
        pLanguage = languageFactory();
    }
    timer.start(0.001);
    RYX_LOG(u"Started.");
} catch (...) {
    // The members are already destroyed when this handler runs, so only the global may be touched.
    ryx = nullptr;
    throw;
}

// No configuration is read here: pConfig stays null, which makes saveConfig return at once, and
// bDebugLocked keeps its default, so the destructor lists no leaks.
Ryx::Ryx(const HeadlessStartup& startup) {
    ryx = this;
    seedRandomGenerator(startup.randomSeed);
    startLog(startup.logPath, u"Ryx engine, headless");
    pErrorManager = std::make_unique<ErrorManager>();
    pTimeKeeper = std::make_unique<TimeKeeper>();
    // Without configuration files to read, the file manager starts in its normal archive mode.
    pFileManager = std::make_unique<FileManager>();
    pResourceManager = std::make_unique<ResourceManager>();
    pRyxNetwork = std::make_unique<RyxNetwork>();
    timer.start(0.001);
    RYX_LOG(u"Started.");
}

void Ryx::startLog(const std::u16string& logPath, const char16_t* banner) {
    pLogger = std::make_unique<Logger>(logPath);
    pLogger->write(u"%s", banner);
    pLogger->write(u"Version: RyxDX9 build %hs %hs", __DATE__, __TIME__);
}

void Ryx::readStaticConfig() {
    const std::u16string path = getStaticConfigPath();
    pFileManager->verifyFile(path);
    int32_t size = 0;
    pFileManager->openDisk(path, &size);
    // A negative size becomes a huge unsigned value in the cast and is refused too.
    if (static_cast<size_t>(size) > MAX_USER_FILE_BYTES) {
        RYX_ERROR(u"The configuration file '%s' is larger than %lu bytes; it cannot be right.", path,
                  static_cast<unsigned long>(MAX_USER_FILE_BYTES));
    }
    MemoryIniFile staticConfig(path);
    singleLanguage = staticConfig.getInt(u"Language", u"singleLanguage");
    bHoliday = staticConfig.getBool(u"Edition", u"bHoliday");
    ditherDepth = staticConfig.getInt(u"Graphics", u"ditherDepth");
    hq2x = staticConfig.getInt(u"Graphics", u"hq2x");
    languageMask = staticConfig.getString(u"Language", u"languageMask");
}

void Ryx::readUserConfig() {
    pFileManager->bDiskOnly = false;
    pLogger->write(u"HQ2X: %d", hq2x);
    pFileManager->bDiskOnly = true;
    pConfig = MemoryIniFile::loadUserFile(getUserConfigPath());
    pFileManager->bDiskOnly = false;
}

void Ryx::readEngineSettings() {
    MemoryIniFile& config = *pConfig;
    config.stringSetting(ENGINE_SECTION, u"warning",
                         u"Do NOT modify this file unless you are explicitly instructed to do so!");
    debugLevel = config.intSetting(ENGINE_SECTION, u"debugLevel", 0);
    // A missing debugCode defaults to 1, which is not the unlock code, so the features stay
    // locked. A file with debugLevel 7 and no debugCode therefore ends with level 0.
    bDebugLocked = config.intSetting(ENGINE_SECTION, u"debugCode", 1) != DEBUG_UNLOCK_CODE;
    if (bDebugLocked) {
        debugLevel = 0;
    }
    defaultLanguage = config.intSetting(ENGINE_SECTION, u"defaultLanguage", -2);
    bTickWhilePaused = config.boolSetting(ENGINE_SECTION, u"bTickWhilePaused", false);
    // Delayed loading stays off while bCreateWads is set, whatever the configuration says; this
    // needs the file manager to exist already.
    bEnableDelayedLoad = config.boolSetting(ENGINE_SECTION, u"bEnableDelayedLoad", true) && !pFileManager->bCreateWads;
}

void Ryx::saveConfig() {
    // A headless engine has no configuration to save.
    if (!pConfig) {
        return;
    }
    if (pRyxGraphics) {
        pRyxGraphics->saveConfig();
    }
    pConfig->setInt(defaultLanguage, ENGINE_SECTION, u"defaultLanguage");
    // Audio is deleted after the save: its settings go in now.
    if (pRyxAudio) {
        pRyxAudio->writeConfiguration();
    }
    // Last, so that the file includes the values set above.
    pConfig->save();
}

Ryx::~Ryx() {
    RYX_LOG(u"Initiating shutdown...");
    bShuttingDown = true;
    // The check also avoids a division by zero. busyTime is in seconds: 12 seconds over 600 frames
    // log an average of 20.0ms.
    if (frameCounter > 0) {
        RYX_LOG(u"Rendered %d frames, avg=%.1lfms.", frameCounter,
                static_cast<float>(busyTime) * 1000.0f / static_cast<float>(frameCounter));
    }
    saveConfig();
    // Each number is logged before the next release, so the last one in the log shows where a
    // shutdown stopped: "6..." without "7..." points to the graphics.
    RYX_LOG(u"1...");
    pLanguage.reset();
    RYX_LOG(u"2...");
    pRyxNetwork.reset();
    RYX_LOG(u"3...");
    pConsole.reset();
    RYX_LOG(u"4...");
    pDebugFont.reset();
    RYX_LOG(u"5...");
    pRyxAudio.reset();
    RYX_LOG(u"6...");
    pRyxGraphics.reset();
    RYX_LOG(u"7...");
    pRyxInput.reset();
    RYX_LOG(u"8...");
    pEventDispatcher.reset();
    RYX_LOG(u"9...");
    pResourceManager.reset();
    RYX_LOG(u"10...");
    pConfig.reset();
    RYX_LOG(u"11...");
    pFileManager.reset();
    RYX_LOG(u"12...");
    pTimeKeeper.reset();
    RYX_LOG(u"13...");
    pErrorManager.reset();
    RYX_LOG(u"14...");
    // Runs after the services are gone, so objects they released on the way out are not counted,
    // and before the logger goes, which the list needs.
    if (!bDebugLocked) {
        reportLeaks();
    }
    RYX_LOG(u"Done. Clean exit.");
    pLogger.reset();
    // A later engine may have taken over the pointer; it is cleared only if it still means this
    // one.
    if (ryx == this) {
        ryx = nullptr;
    }
}

void Ryx::reportLeaks() {
    // The helper logs under the destructor's name, since RYX_LOG would show its own.
    const char16_t* function = u"Ryx::~Ryx";
    RYX_LOG_AS(function, u"Objects still allocated (memory leaks?): %d", allObjects.countChildren());
    int n = 0;
    // n counts from 0 in list order, the same numbering parentText uses, so "parent=[3]" refers to
    // the line numbered 3.
    for (BasicLink* node = allObjects.firstChild; node; node = node->next, ++n) {
        RyxBase* object = static_cast<ObjectList*>(node)->owner;
        RYX_LOG_AS(function, u"%8d. %s\t\t\t(uid=%d %s)", n, object->getClass()->name, object->objectUID,
                parentText(object));
    }
}

std::u16string Ryx::parentText(const RyxBase* object) const {
    if (!object->parent) {
        return u"--";
    }
    int position = 0;
    for (BasicLink* node = allObjects.firstChild; node; node = node->next, ++position) {
        // The parent pointer is only compared, not followed, because the parent may already have
        // been deleted. A parent no longer in the list is reported as freed.
        if (static_cast<ObjectList*>(node)->owner == object->parent) {
            return formatString(u"parent=[%d]", position);
        }
    }
    return u"parent=***FREED***";
}
