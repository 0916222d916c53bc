/*
 * Forms the plain function interface to the audio engine: calls go to the single AudioSystem,
 * whose methods return an error code and hand results back through reference parameters. The
 * helper succeeded() stores that code for the calling thread and turns it into a bool, from which
 * the wrappers build their return value: true or false, a handle or 0, a number or a marker for
 * failure. audioErrorGetCode then tells why a call failed. The stored code is replaced by the next
 * forwarded call, even a successful one, so it has to be read right after the failure.
 */
#include "ryx/platform/Audio.h"

#include "AudioSystem.h"

#include <utility>

namespace platform {

namespace {

// One per thread, so a failing call on one thread does not disturb the code another thread is
// about to read.
thread_local int32_t lastAudioError = AUDIO_OK;

// Stores the code on success as well, which clears an earlier error.
bool succeeded(int32_t error) {
    lastAudioError = error;
    return error == AUDIO_OK;
}

AudioSystem& audio() {
    return AudioSystem::instance();
}

} // namespace

uint32_t audioGetVersion() {
    return AUDIO_VERSION;
}

bool audioSetConfig(uint32_t option, uint32_t value) {
    return succeeded(audio().setConfig(option, value));
}

// A failure gives the low 32 bits of AUDIO_INVALID_POSITION, since 0 is a legal setting. Options
// without a range check can hold that number too; audioErrorGetCode tells the two apart.
uint32_t audioGetConfig(uint32_t option) {
    uint32_t value = 0;
    return succeeded(audio().getConfig(option, value)) ? value
                                                       : static_cast<uint32_t>(AUDIO_INVALID_POSITION);
}

bool audioGetDeviceInfo(int32_t device, AudioDeviceInfo& info) {
    return succeeded(audio().getDeviceInfo(device, info));
}

bool audioInit(int32_t device, uint32_t frequency, uint32_t flags) {
    return succeeded(audio().init(device, frequency, flags));
}

bool audioFree() {
    return succeeded(audio().free());
}

bool audioGetInfo(AudioInfo& info) {
    return succeeded(audio().getInfo(info));
}

// Reading does not reset the code, so repeated calls give the same answer until another audio call
// on this thread.
int32_t audioErrorGetCode() {
    return lastAudioError;
}

// Returns a string literal that needs no freeing, or null for a code that is not in the table. The
// stored error is left alone, so audioErrorName(audioErrorGetCode()) can be repeated.
const char* audioErrorName(int32_t code) {
    static const std::pair<int32_t, const char*> names[] = {
        {AUDIO_OK, "BASS_OK"},
        {AUDIO_ERROR_MEM, "BASS_ERROR_MEM"},
        {AUDIO_ERROR_FILEOPEN, "BASS_ERROR_FILEOPEN"},
        {AUDIO_ERROR_DRIVER, "BASS_ERROR_DRIVER"},
        {AUDIO_ERROR_BUFLOST, "BASS_ERROR_BUFLOST"},
        {AUDIO_ERROR_HANDLE, "BASS_ERROR_HANDLE"},
        {AUDIO_ERROR_FORMAT, "BASS_ERROR_FORMAT"},
        {AUDIO_ERROR_POSITION, "BASS_ERROR_POSITION"},
        {AUDIO_ERROR_INIT, "BASS_ERROR_INIT"},
        {AUDIO_ERROR_START, "BASS_ERROR_START"},
        {AUDIO_ERROR_SSL, "BASS_ERROR_SSL"},
        {AUDIO_ERROR_ALREADY, "BASS_ERROR_ALREADY"},
        {AUDIO_ERROR_NOCHAN, "BASS_ERROR_NOCHAN"},
        {AUDIO_ERROR_ILLTYPE, "BASS_ERROR_ILLTYPE"},
        {AUDIO_ERROR_ILLPARAM, "BASS_ERROR_ILLPARAM"},
        {AUDIO_ERROR_NO3D, "BASS_ERROR_NO3D"},
        {AUDIO_ERROR_NOEAX, "BASS_ERROR_NOEAX"},
        {AUDIO_ERROR_DEVICE, "BASS_ERROR_DEVICE"},
        {AUDIO_ERROR_NOPLAY, "BASS_ERROR_NOPLAY"},
        {AUDIO_ERROR_FREQ, "BASS_ERROR_FREQ"},
        {AUDIO_ERROR_NOTFILE, "BASS_ERROR_NOTFILE"},
        {AUDIO_ERROR_NOHW, "BASS_ERROR_NOHW"},
        {AUDIO_ERROR_EMPTY, "BASS_ERROR_EMPTY"},
        {AUDIO_ERROR_NONET, "BASS_ERROR_NONET"},
        {AUDIO_ERROR_CREATE, "BASS_ERROR_CREATE"},
        {AUDIO_ERROR_NOFX, "BASS_ERROR_NOFX"},
        {AUDIO_ERROR_NOTAVAIL, "BASS_ERROR_NOTAVAIL"},
        {AUDIO_ERROR_DECODE, "BASS_ERROR_DECODE"},
        {AUDIO_ERROR_DX, "BASS_ERROR_DX"},
        {AUDIO_ERROR_TIMEOUT, "BASS_ERROR_TIMEOUT"},
        {AUDIO_ERROR_FILEFORM, "BASS_ERROR_FILEFORM"},
        {AUDIO_ERROR_SPEAKER, "BASS_ERROR_SPEAKER"},
        {AUDIO_ERROR_VERSION, "BASS_ERROR_VERSION"},
        {AUDIO_ERROR_CODEC, "BASS_ERROR_CODEC"},
        {AUDIO_ERROR_ENDED, "BASS_ERROR_ENDED"},
        {AUDIO_ERROR_BUSY, "BASS_ERROR_BUSY"},
        {AUDIO_ERROR_UNKNOWN, "BASS_ERROR_UNKNOWN"},
    };
    for (const auto& [value, name] : names) {
        if (value == code) {
            return name;
        }
    }
    return nullptr;
}

// Silences the whole device and leaves the channels' own state alone, so audioChannelIsActive
// still reports a playing channel as playing during the pause.
bool audioPause() {
    return succeeded(audio().pause());
}

bool audioStart() {
    return succeeded(audio().start());
}

bool audioStop() {
    return succeeded(audio().stopAll());
}

bool audioUpdate() {
    return succeeded(audio().update());
}

float audioGetCPU() {
    // getCpu has no error code to pass on, so success is recorded by hand to keep the rule that a
    // call replaces the previous error.
    lastAudioError = AUDIO_OK;
    return audio().getCpu();
}

// 0 can stand for failure because AudioSystem does not hand out a handle whose number part is 0.
AudioHandle audioSampleLoad(const void* data, uint32_t length, uint32_t maxPlaybacks, uint32_t flags) {
    AudioHandle sample = 0;
    return succeeded(audio().sampleLoad(data, length, maxPlaybacks, flags, sample)) ? sample : 0;
}

bool audioSampleGetInfo(AudioHandle sample, AudioSampleInfo& info) {
    return succeeded(audio().sampleGetInfo(sample, info));
}

AudioHandle audioSampleGetChannel(AudioHandle sample) {
    AudioHandle channel = 0;
    return succeeded(audio().sampleGetChannel(sample, channel)) ? channel : 0;
}

bool audioSampleGetChannels(AudioHandle sample, std::vector<AudioHandle>& channels) {
    return succeeded(audio().sampleGetChannels(sample, channels));
}

bool audioSampleFree(AudioHandle sample) {
    return succeeded(audio().sampleFree(sample));
}

AudioHandle audioStreamCreateFile(const void* data, uint64_t length, uint32_t flags) {
    AudioHandle stream = 0;
    return succeeded(audio().streamCreate(data, length, flags, stream)) ? stream : 0;
}

bool audioStreamFree(AudioHandle stream) {
    return succeeded(audio().streamFree(stream));
}

bool audioChannelPlay(AudioHandle channel, bool restart) {
    return succeeded(audio().channelPlay(channel, restart));
}

bool audioChannelStop(AudioHandle channel) {
    return succeeded(audio().channelStop(channel));
}

// An unknown handle reads as stopped, which suits sample channels, whose handles disappear once
// they finish. The error code still tells the two cases apart.
uint32_t audioChannelIsActive(AudioHandle channel) {
    uint32_t state = AUDIO_ACTIVE_STOPPED;
    // Called just to record the error code; the state is returned either way.
    succeeded(audio().channelIsActive(channel, state));
    return state;
}

bool audioChannelSetAttribute(AudioHandle channel, uint32_t attribute, float value) {
    return succeeded(audio().channelSetAttribute(channel, attribute, value));
}

bool audioChannelGetAttribute(AudioHandle channel, uint32_t attribute, float& value) {
    return succeeded(audio().channelGetAttribute(channel, attribute, value));
}

bool audioChannelSlideAttribute(AudioHandle channel, uint32_t attribute, float value, uint32_t milliseconds) {
    return succeeded(audio().channelSlideAttribute(channel, attribute, value, milliseconds));
}

// False means either that nothing slides or that the call failed; the error code separates them.
bool audioChannelIsSliding(AudioHandle channel, uint32_t attribute) {
    bool bSliding = false;
    return succeeded(audio().channelIsSliding(channel, attribute, bSliding)) && bSliding;
}

// A length of 0 is a valid answer, so failure has its own marker here and in
// audioChannelGetPosition.
uint64_t audioChannelGetLength(AudioHandle channel) {
    uint64_t length = 0;
    return succeeded(audio().channelGetLength(channel, length)) ? length : AUDIO_INVALID_POSITION;
}

uint64_t audioChannelGetPosition(AudioHandle channel) {
    uint64_t position = 0;
    return succeeded(audio().channelGetPosition(channel, position)) ? position : AUDIO_INVALID_POSITION;
}

bool audioChannelSetPosition(AudioHandle channel, uint64_t position) {
    return succeeded(audio().channelSetPosition(channel, position));
}

// Has no effect while a device is open or being opened, and reports nothing about it, so install
// the backend before audioInit.
void setAudioBackend(std::unique_ptr<AudioBackend> backend) {
    AudioSystem::instance().setBackend(std::move(backend));
}

} // namespace platform
