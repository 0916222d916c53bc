#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Stand-in for the BASS audio library: one output device, samples decoded whole, sample channels and
// streams decoded while they play, all mixed in software to 16-bit stereo at the device's rate.
// Every call sets the calling thread's error code (audioErrorGetCode); a failing call returns false,
// 0 or AUDIO_INVALID_POSITION. audioInit, audioFree and audioUpdate come from one thread.
namespace platform {

// A sample, a channel of a sample or a stream; 0 is no handle. Channel calls take channels and streams.
using AudioHandle = uint32_t;

// The library version reported, in BASS's encoding (2.4.10.8).
constexpr uint32_t AUDIO_VERSION = 0x02040a08;

// Error codes with BASS's numbers (audioErrorName gives their documented names).
constexpr int32_t AUDIO_OK = 0;
constexpr int32_t AUDIO_ERROR_MEM = 1;
constexpr int32_t AUDIO_ERROR_FILEOPEN = 2;
constexpr int32_t AUDIO_ERROR_DRIVER = 3;
constexpr int32_t AUDIO_ERROR_BUFLOST = 4;
constexpr int32_t AUDIO_ERROR_HANDLE = 5;
constexpr int32_t AUDIO_ERROR_FORMAT = 6;
constexpr int32_t AUDIO_ERROR_POSITION = 7;
constexpr int32_t AUDIO_ERROR_INIT = 8;
constexpr int32_t AUDIO_ERROR_START = 9;
constexpr int32_t AUDIO_ERROR_SSL = 10;
constexpr int32_t AUDIO_ERROR_ALREADY = 14;
constexpr int32_t AUDIO_ERROR_NOCHAN = 18;
constexpr int32_t AUDIO_ERROR_ILLTYPE = 19;
constexpr int32_t AUDIO_ERROR_ILLPARAM = 20;
constexpr int32_t AUDIO_ERROR_NO3D = 21;
constexpr int32_t AUDIO_ERROR_NOEAX = 22;
constexpr int32_t AUDIO_ERROR_DEVICE = 23;
constexpr int32_t AUDIO_ERROR_NOPLAY = 24;
constexpr int32_t AUDIO_ERROR_FREQ = 25;
constexpr int32_t AUDIO_ERROR_NOTFILE = 27;
constexpr int32_t AUDIO_ERROR_NOHW = 29;
constexpr int32_t AUDIO_ERROR_EMPTY = 31;
constexpr int32_t AUDIO_ERROR_NONET = 32;
constexpr int32_t AUDIO_ERROR_CREATE = 33;
constexpr int32_t AUDIO_ERROR_NOFX = 34;
constexpr int32_t AUDIO_ERROR_NOTAVAIL = 37;
constexpr int32_t AUDIO_ERROR_DECODE = 38;
constexpr int32_t AUDIO_ERROR_DX = 39;
constexpr int32_t AUDIO_ERROR_TIMEOUT = 40;
constexpr int32_t AUDIO_ERROR_FILEFORM = 41;
constexpr int32_t AUDIO_ERROR_SPEAKER = 42;
constexpr int32_t AUDIO_ERROR_VERSION = 43;
constexpr int32_t AUDIO_ERROR_CODEC = 44;
constexpr int32_t AUDIO_ERROR_ENDED = 45;
constexpr int32_t AUDIO_ERROR_BUSY = 46;
constexpr int32_t AUDIO_ERROR_UNKNOWN = -1;

// Configuration options (audioSetConfig) with BASS's numbers. The default output always follows the
// system's default device, and device names are always UTF-8; both options are kept for their values.
constexpr uint32_t AUDIO_CONFIG_DEV_DEFAULT = 36;
constexpr uint32_t AUDIO_CONFIG_UNICODE = 42;
// Global volumes, 0 to 10000 (the default): of sample channels, of streams, and of MOD music, which
// is kept for its value (there is no MOD music here). A channel plays at its own volume times its kind's.
constexpr uint32_t AUDIO_CONFIG_GVOL_SAMPLE = 4;
constexpr uint32_t AUDIO_CONFIG_GVOL_STREAM = 5;
constexpr uint32_t AUDIO_CONFIG_GVOL_MUSIC = 6;
constexpr uint32_t AUDIO_MAX_GLOBAL_VOLUME = 10000;

// Device flags (AudioDeviceInfo::flags).
constexpr uint32_t AUDIO_DEVICE_ENABLED = 1;
constexpr uint32_t AUDIO_DEVICE_DEFAULT = 2;
constexpr uint32_t AUDIO_DEVICE_INIT = 4;

// audioInit: the system's default device, the silent device, and the 3D flag (accepted, no effect).
constexpr int32_t AUDIO_DEFAULT_DEVICE = -1;
constexpr int32_t AUDIO_SILENT_DEVICE = 0;
constexpr uint32_t AUDIO_DEVICE_3D = 4;

// Output capability bits of AudioInfo::flags, with DirectSound's numbers.
constexpr uint32_t AUDIO_CAPS_CONTINUOUSRATE = 0x10;
constexpr uint32_t AUDIO_CAPS_EMULDRIVER = 0x20;
constexpr uint32_t AUDIO_CAPS_SECONDARYMONO = 0x100;
constexpr uint32_t AUDIO_CAPS_SECONDARYSTEREO = 0x200;
constexpr uint32_t AUDIO_CAPS_SECONDARY8BIT = 0x400;
constexpr uint32_t AUDIO_CAPS_SECONDARY16BIT = 0x800;

// Sample and stream flags. VAM (hardware voice management) is accepted and has no effect here.
constexpr uint32_t AUDIO_SAMPLE_LOOP = 4;
constexpr uint32_t AUDIO_SAMPLE_VAM = 0x40;
constexpr uint32_t AUDIO_SAMPLE_OVER_VOL = 0x10000; // a full sample takes over its quietest channel
constexpr uint32_t AUDIO_SAMPLE_OVER_POS = 0x20000; // ... the channel furthest along
constexpr uint32_t AUDIO_SAMPLE_OVER_MASK = 0x30000;

// Channel attributes.
constexpr uint32_t AUDIO_ATTRIB_FREQ = 1; // Hz; setting 0 restores the sample's or stream's own rate
constexpr uint32_t AUDIO_ATTRIB_VOL = 2;  // 0 to 1; a slide to a negative value fades out, then stops
constexpr uint32_t AUDIO_ATTRIB_PAN = 3;  // -1 (left) to 1 (right)

// The range a channel's frequency is held in: up to 100 times the highest source rate.
constexpr uint32_t AUDIO_MIN_FREQUENCY = 100;
constexpr uint32_t AUDIO_MAX_FREQUENCY = 38400000;

// audioChannelIsActive results.
constexpr uint32_t AUDIO_ACTIVE_STOPPED = 0;
constexpr uint32_t AUDIO_ACTIVE_PLAYING = 1;

constexpr uint64_t AUDIO_INVALID_POSITION = ~uint64_t{0};

// Largest decoded sample (PCM bytes) audioSampleLoad accepts; larger ones fail with AUDIO_ERROR_MEM.
constexpr uint64_t AUDIO_MAX_SAMPLE_BYTES = 64ull << 20;

struct AudioDeviceInfo {
    std::string name;   // UTF-8
    std::string driver; // empty when the device has none (the silent device)
    uint32_t flags = 0; // AUDIO_DEVICE_*
};

struct AudioInfo {
    uint32_t flags = 0; // AUDIO_CAPS_*
    uint32_t hwsize = 0;
    uint32_t hwfree = 0;
    uint32_t freesam = 0;
    uint32_t free3d = 0;
    uint32_t minrate = 0;
    uint32_t maxrate = 0;
    bool eax = false;
    uint32_t minbuf = 0; // ms of the output buffer
    uint32_t dsver = 0;
    uint32_t latency = 0; // ms
    uint32_t initflags = 0;
    uint32_t speakers = 0;
    uint32_t freq = 0; // the output rate
};

struct AudioSampleInfo {
    uint32_t freq = 0; // default rate of its channels
    float volume = 1;
    float pan = 0;
    uint32_t flags = 0;
    uint32_t length = 0;  // PCM bytes (16-bit)
    uint32_t max = 0;     // most simultaneous playbacks
    uint32_t origres = 0; // bits per sample of the source
    uint32_t chans = 0;
};

uint32_t audioGetVersion();

bool audioSetConfig(uint32_t option, uint32_t value);
// AUDIO_INVALID_POSITION's low 32 bits (0xFFFFFFFF) for an unknown option.
uint32_t audioGetConfig(uint32_t option);

// Device 0 is the silent device, then the system's default device, then every other output device.
// False with AUDIO_ERROR_DEVICE past the last one. Without a working sound system only device 0 exists.
bool audioGetDeviceInfo(int32_t device, AudioDeviceInfo& info);

// The output rates audioInit accepts; any other fails with AUDIO_ERROR_ILLPARAM.
constexpr uint32_t AUDIO_MIN_DEVICE_RATE = 1000;
constexpr uint32_t AUDIO_MAX_DEVICE_RATE = 384000;

// Opens a device (AUDIO_DEFAULT_DEVICE for the system's default) at `frequency` Hz. One device is open at
// a time. The silent device never fails at an accepted rate: it plays nothing and advances its channels
// on audioUpdate.
bool audioInit(int32_t device, uint32_t frequency, uint32_t flags);
bool audioFree();
bool audioGetInfo(AudioInfo& info);

int32_t audioErrorGetCode();
// The documented name of an error code ("BASS_OK", "BASS_ERROR_MEM" ...); null for a code without one.
const char* audioErrorName(int32_t code);

// Pauses and restarts all output; channels keep their state (and stay active) while paused.
bool audioPause();
bool audioStart();
// Stops every channel and stream: samples' channels are freed, streams stay ready to play again.
// Output goes on (audioStart after it, as with the original library, changes nothing then).
bool audioStop();
// Lets the silent device advance its channels by the time gone since the last update.
bool audioUpdate();
// Time spent mixing as a percentage of the time played.
float audioGetCPU();

// Decodes a whole Ogg Vorbis or PCM WAV file from memory (the bytes are copied) into a sample that
// at most `maxPlaybacks` channels play at once.
AudioHandle audioSampleLoad(const void* data, uint32_t length, uint32_t maxPlaybacks, uint32_t flags);
bool audioSampleGetInfo(AudioHandle sample, AudioSampleInfo& info);
// A new channel of the sample, stopped, at the sample's default rate, volume and pan. It holds one of the
// sample's playbacks until it is stopped or ends. When all are in use: the channel furthest along
// (OVER_POS) or the quietest (OVER_VOL) is stopped and replaced, else AUDIO_ERROR_NOCHAN.
AudioHandle audioSampleGetChannel(AudioHandle sample);
// The sample's channels that exist now (obtained and not yet stopped or ended).
bool audioSampleGetChannels(AudioHandle sample, std::vector<AudioHandle>& channels);
bool audioSampleFree(AudioHandle sample);

// A stream decoding an Ogg Vorbis or PCM WAV file while it plays. The bytes are not copied: they must
// stay in place until audioStreamFree.
AudioHandle audioStreamCreateFile(const void* data, uint64_t length, uint32_t flags);
bool audioStreamFree(AudioHandle stream);

// Starts a channel or stream; with `restart` (or when it has ended) from its beginning.
bool audioChannelPlay(AudioHandle channel, bool restart);
// Stops it; a sample's channel is freed (its handle becomes invalid).
bool audioChannelStop(AudioHandle channel);
uint32_t audioChannelIsActive(AudioHandle channel);
bool audioChannelSetAttribute(AudioHandle channel, uint32_t attribute, float value);
bool audioChannelGetAttribute(AudioHandle channel, uint32_t attribute, float& value);
// Moves an attribute linearly to `value` over `milliseconds` of played time.
bool audioChannelSlideAttribute(AudioHandle channel, uint32_t attribute, float value, uint32_t milliseconds);
bool audioChannelIsSliding(AudioHandle channel, uint32_t attribute);
// Lengths and positions are PCM bytes (16-bit frames of the source's channel count).
uint64_t audioChannelGetLength(AudioHandle channel);
uint64_t audioChannelGetPosition(AudioHandle channel);
bool audioChannelSetPosition(AudioHandle channel, uint64_t position);

} // namespace platform
