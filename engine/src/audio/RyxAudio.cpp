/*
 * Brings up the audio library, logs what it offers and tracks the current music. Start-up runs in
 * a fixed order: configuration, version check, library options, device list, then opening a
 * device. If sound is muted or no real device opens, bNoAudio is set and the silent device is
 * opened, so the library is initialized either way. Other audio code asks isAudioOff before it
 * creates samples. The music pointer is not owned: it is replaced or cleared here, but its stream
 * is not deleted.
 */
#include "audio/RyxAudio.h"

#include "audio/SoundStream.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "io/MemoryIniFile.h"
#include "util/StringUtils.h"

#include <ryx/platform/Audio.h>

RuntimeClass RyxAudio::classRecord(u"RyxAudio", &RyxAudio::classRecord, nullptr);

namespace {

using namespace platform;

// The start-up steps log as the constructor.
constexpr const char16_t* STARTUP = u"RyxAudio::RyxAudio";

// DirectSound's certified-driver bit: no output here reports it, the log still names it.
constexpr uint32_t CAPS_CERTIFIED = 0x40;

struct CapabilityName {
    uint32_t bit;
    const char16_t* name;
};

// The names begin with a space so that logCapabilities can join them without a separator; the
// table order is the log order.
constexpr CapabilityName CAPABILITY_NAMES[] = {
    {AUDIO_CAPS_CONTINUOUSRATE, u" DSCAPS_CONTINUOUSRATE"},
    {AUDIO_CAPS_EMULDRIVER, u" DSCAPS_EMULDRIVER"},
    {CAPS_CERTIFIED, u" DSCAPS_CERTIFIED"},
    {AUDIO_CAPS_SECONDARYMONO, u" DSCAPS_SECONDARYMONO"},
    {AUDIO_CAPS_SECONDARYSTEREO, u" DSCAPS_SECONDARYSTEREO"},
    {AUDIO_CAPS_SECONDARY8BIT, u" DSCAPS_SECONDARY8BIT"},
    {AUDIO_CAPS_SECONDARY16BIT, u" DSCAPS_SECONDARY16BIT"},
};

const char16_t* flagText(uint32_t flags, uint32_t bit, const char16_t* name) {
    // An unset bit gives an empty string rather than null, so the result can go straight to a %s.
    return (flags & bit) ? name : u"";
}

std::u16string driverText(const std::string& driver) {
    return driver.empty() ? u"none" : utf8ToWide(driver);
}

// Must be called right after the call that failed, since the library keeps only the latest error
// code.
std::u16string lastErrorName() {
    return RyxAudio::getBASSErrorString(audioErrorGetCode());
}

} // namespace

RyxAudio::RyxAudio() {
    RYX_LOG(u"Starting...");
    readConfiguration();
    checkVersion(audioGetVersion());
    // Both options are set before any device is listed or opened; listDevices converts the names
    // it gets from UTF-8.
    audioSetConfig(AUDIO_CONFIG_DEV_DEFAULT, 1);
    audioSetConfig(AUDIO_CONFIG_UNICODE, 1);
    const int32_t deviceCount = listDevices();
    if (bNoAudio) {
        RYX_LOG(u"Sound has been muted.");
    } else if (!openRealDevice(deviceCount)) {
        // From here on a failed start counts the same as configured muting.
        bNoAudio = true;
    }
    if (bNoAudio) {
        openSilentDevice();
    }
    logDeviceInfo();
    RYX_LOG(u"Started.");
}

RyxAudio::~RyxAudio() {
    // Stores the rate in use, so a configured rate that was out of range is replaced by the
    // default in the configuration.
    writeConfiguration();
    audioFree();
}

void RyxAudio::writeConfiguration() {
    if (ryx->pConfig) {
        ryx->pConfig->setInt(frequency, classRecord.name, u"frequency");
    }
}

void RyxAudio::readConfiguration() {
    // Start-up needs the configuration, whereas writeConfiguration does without it.
    RYX_ASSERT(ryx->pConfig != nullptr);
    MemoryIniFile& config = *ryx->pConfig;
    const std::u16string& section = classRecord.name;
    bNoAudio = config.boolSetting(section, u"bNoAudio", false);
    frequency = config.intSetting(section, u"frequency", DEFAULT_FREQUENCY);
    config.intSetting(section, u"channels", DEFAULT_CHANNELS);
    // Even the silent device refuses other rates, and that failure would stop the program.
    if (frequency < static_cast<int>(AUDIO_MIN_DEVICE_RATE) ||
        frequency > static_cast<int>(AUDIO_MAX_DEVICE_RATE)) {
        RYX_LOG_AS(STARTUP, u"Ignoring the output rate %d Hz; using %d Hz.", frequency, DEFAULT_FREQUENCY);
        frequency = DEFAULT_FREQUENCY;
    }
}

void RyxAudio::checkVersion(uint32_t version) {
    RYX_LOG_AS(STARTUP, u"Using BASS version %08x", version);
    // The most significant byte is the major version, so a plain integer comparison orders
    // versions: 0x02040900 is below 0x02040a08 and fails.
    if (version < MINIMUM_VERSION) {
        raiseAssertionFailure(u"Assertion failed.", "BASS_GetVersion() >= 0x02040a08", STARTUP, __FILE__,
                              __LINE__);
    }
}

int32_t RyxAudio::listDevices() {
    RYX_LOG_AS(STARTUP, u"Available audio devices: ");
    RYX_LOG_AS(STARTUP, u"-1.  (default device)");
    int32_t device = 0;
    AudioDeviceInfo info;
    // The first index without information ends the list, so the count includes the silent device
    // 0.
    for (; audioGetDeviceInfo(device, info); ++device) {
        RYX_LOG_AS(STARTUP, u"%d.  %s (driver=%s) flags=%s %s %s", device, utf8ToWide(info.name),
                   driverText(info.driver), flagText(info.flags, AUDIO_DEVICE_ENABLED, u"ENABLED"),
                   flagText(info.flags, AUDIO_DEVICE_DEFAULT, u"DEFAULT"),
                   flagText(info.flags, AUDIO_DEVICE_INIT, u"INIT"));
    }
    return device;
}

bool RyxAudio::openRealDevice(int32_t deviceCount) {
    RYX_LOG_AS(STARTUP, u"Creating audio: %d Hz.", frequency);
    // With three listed devices the order is -1, 1, 2. Each attempt uses the same rate, and the
    // first success ends the loop.
    for (int32_t device = AUDIO_DEFAULT_DEVICE; device < deviceCount; ++device) {
        if (device == AUDIO_SILENT_DEVICE) {
            continue;
        }
        RYX_LOG_AS(STARTUP, u"Attempting to initialize device %d...", device);
        if (audioInit(device, static_cast<uint32_t>(frequency), AUDIO_DEVICE_3D)) {
            RYX_LOG_AS(STARTUP, u"...success!");
            return true;
        }
        RYX_LOG_AS(STARTUP, u"... failed with '%s'", lastErrorName());
    }
    return false;
}

void RyxAudio::openSilentDevice() {
    RYX_LOG_AS(STARTUP, u"Attempting to initialize device 0 (mute)...");
    // There is nothing left to fall back to, so a failure here is raised as an assertion failure.
    if (!audioInit(AUDIO_SILENT_DEVICE, static_cast<uint32_t>(frequency), AUDIO_DEVICE_3D)) {
        raiseAssertionFailure(lastErrorName(),
                              "BASS_Init(0, frequency, BASS_DEVICE_3D, ryx->hWindowHandle, NULL)", STARTUP,
                              __FILE__, __LINE__);
    }
}

void RyxAudio::logDeviceInfo() {
    AudioInfo info;
    audioGetInfo(info);
    logCapabilities(info);
    // The values are split into two tables because the true or false line for eax is logged
    // between them.
    const std::pair<const char16_t*, uint32_t> counts[] = {
        {u"info.hwsize", info.hwsize}, {u"info.hwfree", info.hwfree},   {u"info.freesam", info.freesam},
        {u"info.free3d", info.free3d}, {u"info.minrate", info.minrate}, {u"info.maxrate", info.maxrate},
    };
    for (const auto& [name, value] : counts) {
        RYX_LOG_AS(STARTUP, u"\t%s: %u", name, value);
    }
    RYX_LOG_AS(STARTUP, u"\tinfo.eax: %s", info.eax ? u"true" : u"false");
    const std::pair<const char16_t*, uint32_t> settings[] = {
        {u"info.minbuf", info.minbuf},     {u"info.dsver", info.dsver},
        {u"info.latency", info.latency},   {u"info.initflags", info.initflags},
        {u"info.speakers", info.speakers},
    };
    for (const auto& [name, value] : settings) {
        RYX_LOG_AS(STARTUP, u"\t%s: %u", name, value);
    }
}

void RyxAudio::logCapabilities(const AudioInfo& info) {
    std::u16string names;
    for (const CapabilityName& capability : CAPABILITY_NAMES) {
        // Two set bits give, for example, "info.flags: DSCAPS_CONTINUOUSRATE
        // DSCAPS_SECONDARYMONO".
        names += flagText(info.flags, capability.bit, capability.name);
    }
    RYX_LOG_AS(STARTUP, u"\t%s:%s", u"info.flags", names);
}

void RyxAudio::onRYXmodeChange(int oldMode, int newMode) {
    // Only the changes between MODE_OK and MODE_PAUSED act; any other pair leaves the output as it
    // is.
    if (oldMode == MODE_OK && newMode == MODE_PAUSED) {
        audioPause();
    } else if (oldMode == MODE_PAUSED && newMode == MODE_OK) {
        audioStart();
    }
}

void RyxAudio::stopAllSounds() {
    if (!bNoAudio) {
        platform::audioStop();
        // Stopping halts the whole output, so without this restart later sounds would stay silent.
        platform::audioStart();
    }
    pMusic = nullptr;
}

void RyxAudio::setMusic(SoundStream* music) {
    // Setting the track that already plays lets it run on instead of starting over.
    if (music == pMusic) {
        return;
    }
    if (pMusic) {
        // The old track is stopped before the new one starts, so the two do not overlap.
        pMusic->stop();
    }
    pMusic = music;
    if (pMusic) {
        pMusic->play(0);
    }
}

void RyxAudio::fadeMusic(float volume, double seconds) {
    if (!pMusic) {
        return;
    }
    pMusic->setVolume(volume, seconds);
    if (volume == 0) {
        // Clearing the pointer while the slide still runs means that a following setMusic does not
        // cut the fade short, and that setting the same track again starts it anew. Only exactly 0
        // does this; a fade to 0.1 keeps the track current.
        pMusic = nullptr;
    }
}

bool RyxAudio::isAudioOff() {
    // The null test comes first, so this can be asked when there is no audio object.
    return !ryx->pRyxAudio || ryx->pRyxAudio->bNoAudio;
}

std::u16string RyxAudio::getBASSErrorString(int code) {
    const char* name = audioErrorName(code);
    if (!name) {
        // The conversion below needs a name, so this relies on RYX_ERROR not returning.
        RYX_ERROR(u"Unknown BASS error: %08x", code);
    }
    return utf8ToWide(name);
}
