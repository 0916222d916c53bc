/*
 * Builds, configures and tears down the application object. Start-up has two halves:
 * initPreLoader() checks the class registry, mounts the archive, loads the step 0 rows and pushes
 * the loader; once the fonts exist, initPostLoader() makes the themes and layers and stacks the
 * first screens. applyConfiguration() and its helpers copy the stored settings into the engine and
 * can be called again after a change. Engine services are reached through the ryx pointer, which
 * must be valid throughout.
 */
#include "app/Global.h"

#include "app/ContextLogoSplash.h"
#include "app/ContextManager.h"
#include "app/ContextSnowLayer.h"
#include "app/ContextTitlePicture.h"
#include "app/ContextTitleSequence.h"
#include "app/LoadList.h"
#include "app/Loader.h"
#include "audio/RyxAudio.h"
#include "core/Console.h"
#include "core/ErrorManager.h"
#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "io/FileManager.h"
#include "menus/GUIthemeMinimal.h"
#include "menus/GUIthemeStandard.h"
#include "net/NetAddress.h"
#include "object/RuntimeClassManager.h"
#include "object/RyxBase.h"
#include "online/ContextCrashReport.h"
#include "records/HIGHSCOREENTRY.h"
#include "records/ProfileData.h"
#include "render/RyxGraphics.h"

#include <ryx/platform/Audio.h>

#include <algorithm>
#include <array>

Global* global = nullptr;

namespace {

constexpr std::array<int, 3> OUTPUT_FREQUENCIES = {11025, 22050, 44100};
constexpr float MAX_VOLUME_SETTING = 24.0f;
// The stored sizes of the network address and the socket address it wraps.
constexpr int NET_ADDRESS_SIZE = 16;
constexpr int SOCKADDR_IN_SIZE = 16;

// Scales a setting of 0 to 24 to the platform's range: 12 gives half the maximum. Clamping before
// the cast to unsigned matters, as a negative setting would otherwise turn into a huge volume.
uint32_t globalVolume(int32_t setting) {
    const auto volume = static_cast<int32_t>(static_cast<float>(setting) / MAX_VOLUME_SETTING *
                                             platform::AUDIO_MAX_GLOBAL_VOLUME);
    return static_cast<uint32_t>(std::clamp<int32_t>(volume, 0, platform::AUDIO_MAX_GLOBAL_VOLUME));
}

} // namespace

bool hasCrashReportFiles() {
    return FileManager::existsOnDisk(getCrashLogPath()) || FileManager::existsOnDisk(getCrashMiniDumpPath());
}

Global::Global() = default;

Global::~Global() {
    // Left alone, members would go in reverse order of declaration, resourceHolder first, while
    // screens and themes may still point at fonts it owns. Resetting by hand makes the resources
    // go after them.
    titlePicture.reset();
    snowLayer.reset();
    contextManager.reset();
    themeMinimal.reset();
    themeStandard.reset();
    resourceHolder.reset();
    pendingUrl.clear();
}

void Global::initPreLoader() {
    RuntimeClassManager* m = &RuntimeClassManager::getInstance();
    m->sortClasses();
    RYX_ASSERT(!m->bBadClasses);
    if (!ryx->bDebugLocked) {
        printRecordSizes();
    }
    resourceHolder = std::make_unique<RyxBase>();
    ryx->pFileManager->useWad(getArchivePath());
    // entryOfStep() never returns step 0 rows, so they are loaded here, at once, before the loader
    // screen is pushed.
    for (const LoadListEntry& entry : LoadList::entries()) {
        if (entry.step == 0) {
            Loader::loadListEntry(entry);
        }
    }
    contextManager = std::make_unique<ContextManager>();
    contextManager->pushContext(new Loader);
}

void Global::printRecordSizes() const {
    Console& console = *ryx->pConsole;
    console.print(u"sizeof(bool)=%d", static_cast<int>(sizeof(bool)));
    console.print(u"sizeof(NetAddress)=%d", NET_ADDRESS_SIZE);
    console.print(u"sizeof(sockaddr_in)=%d", SOCKADDR_IN_SIZE);
    console.print(u"sizeof(GameConfiguration)=%d", static_cast<int>(GameConfiguration::SIZE));
    console.print(u"sizeof(HIGHSCOREENTRY)=%d", static_cast<int>(HIGHSCOREENTRY::SIZE));
    console.print(u"sizeof(ProfileData)=%d", static_cast<int>(ProfileData::SIZE));
    console.print(u"sizeof(ProfileManager)=%d", static_cast<int>(ProfileManager::SIZE));
}

void Global::initPostLoader() {
    themeStandard = std::make_unique<GUIthemeStandard>();
    themeMinimal = std::make_unique<GUIthemeMinimal>();
    titlePicture = std::make_unique<ContextTitlePicture>();
    snowLayer = std::make_unique<ContextSnowLayer>();
    // Each push lands on top, so the player meets these in reverse: the crash report if there is
    // one, the logo, the title, then the game's own screens.
    pushFirstContexts();
    contextManager->pushContext(new ContextTitleSequence);
    contextManager->pushContext(new ContextLogoSplash);
    if (hasCrashReportFiles()) {
        contextManager->pushContext(new ContextCrashReport);
    }
    TimeKeeper& keeper = *ryx->pTimeKeeper;
    RYX_LOG(u"Global initialization complete at t=%.3lf sec.", keeper.getPhysicalTime());
}

void Global::applyConfiguration(int width, int height) {
    applyFramePeriod();
    applyAudioQuality();
    applyVolumes();
    if (RyxGraphics* graphics = ryx->pRyxGraphics.get()) {
        graphics->changePresentationParameters(width, height, configuration.bFullScreen,
                                               configuration.bLetterbox, configuration.bBilinearFilter,
                                               configuration.bVSync);
    }
    applyDetail();
}

void Global::applyDetail() const {
    if (RyxGraphics* graphics = ryx->pRyxGraphics.get()) {
        graphics->bDrawShadows = configuration.detail >= 1;
    }
}

// Both time stamps restart now, in the engine time the timer counts, so the next frame's step leaves out
// the time of the change and no discarded time lengthens the next wait.
void Global::applyFramePeriod() const {
    // A limit of zero or less would divide by zero or give a negative period, so the fallback
    // replaces it; 50 frames per second gives 0.02 s.
    const int32_t maxFps =
        configuration.maxFps > 0 ? configuration.maxFps : GameConfiguration::MAX_FPS_RANGE.fallback;
    ryx->timer.start(1.0 / static_cast<double>(maxFps));
}

void Global::applyAudioQuality() const {
    if (RyxAudio* audio = ryx->pRyxAudio.get()) {
        // The cast turns a negative quality into a very large index, so the one comparison rejects
        // both ends; 1 picks 22050, 3 the default.
        const auto quality = static_cast<size_t>(configuration.audioQuality);
        audio->frequency =
            quality < OUTPUT_FREQUENCIES.size() ? OUTPUT_FREQUENCIES[quality] : RyxAudio::DEFAULT_FREQUENCY;
    }
}

void Global::applyVolumes() const {
    const bool bMute = configuration.bMuteAudio;
    platform::audioSetConfig(platform::AUDIO_CONFIG_GVOL_SAMPLE,
                             bMute ? 0 : globalVolume(configuration.soundVolume));
    // Music and streams share the music setting. Muting sends zeros and leaves the stored volumes
    // alone, so unmuting brings them back.
    const uint32_t music = bMute ? 0 : globalVolume(configuration.musicVolume);
    platform::audioSetConfig(platform::AUDIO_CONFIG_GVOL_MUSIC, music);
    platform::audioSetConfig(platform::AUDIO_CONFIG_GVOL_STREAM, music);
}

void Global::saveUserData() {
    RYX_LOG(u"Saving.");
    profiles.save();
    configuration.save();
    ryx->saveConfig();
}
