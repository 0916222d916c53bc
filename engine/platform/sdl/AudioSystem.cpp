/*
 * Owns the audio device, the loaded samples and the playing channels, and connects callers with
 * the output that asks for sound. init opens an output whose callback is render; render mixes the
 * channels into 16-bit stereo. Samples are decoded in full and played through channels taken from
 * them, while a stream is one channel with its own decoder. One mutex guards this shared state,
 * and it is released while an output is opened, closed or updated, because render takes it too.
 * Samples and streams need an open device, and free discards them all.
 */
#include "AudioSystem.h"

#include "../headless/HeadlessAudioBackend.h"
#include "AudioDecoder.h"
#include "AudioMixer.h"
#include "NullAudioOutput.h"
#include "SampleSource.h"
#include "SdlAudioBackend.h"
#include "StreamSource.h"
#include "ryx/platform/Clock.h"
#include "ryx/platform/Headless.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace platform {

namespace {

constexpr uint32_t MAX_PLAYBACKS = 65535;
// A handle keeps its kind in the top 4 bits and a running number in the low 28, so the kinds
// cannot collide.
constexpr uint32_t HANDLE_KIND_SHIFT = 28;
constexpr uint32_t HANDLE_NUMBER_MASK = (1u << HANDLE_KIND_SHIFT) - 1;
// The share of a new measurement in the load figure: one slow buffer moves it by a tenth of the
// difference.
constexpr float CPU_SMOOTHING = 0.1f;
constexpr const char* SILENT_DEVICE_NAME = "No sound";
constexpr uint32_t OUTPUT_CAPS = AUDIO_CAPS_CONTINUOUSRATE | AUDIO_CAPS_EMULDRIVER |
                                 AUDIO_CAPS_SECONDARYMONO | AUDIO_CAPS_SECONDARYSTEREO |
                                 AUDIO_CAPS_SECONDARY8BIT | AUDIO_CAPS_SECONDARY16BIT;
constexpr uint32_t SPEAKERS = 2;

bool isGlobalVolume(uint32_t option) {
    return option == AUDIO_CONFIG_GVOL_SAMPLE || option == AUDIO_CONFIG_GVOL_STREAM ||
           option == AUDIO_CONFIG_GVOL_MUSIC;
}

bool isKnownOption(uint32_t option) {
    return option == AUDIO_CONFIG_DEV_DEFAULT || option == AUDIO_CONFIG_UNICODE || isGlobalVolume(option);
}

} // namespace

AudioSystem& AudioSystem::instance() {
    // Built on first use; the language makes that initialization happen once even if several
    // threads arrive together.
    static AudioSystem system;
    return system;
}

// A device left open at exit is closed before the channels its thread mixes are destroyed.
AudioSystem::~AudioSystem() {
    free();
}

// The default backend follows the platform in use, which may change while no device is open (a
// process that runs a headless engine after a windowed one).
AudioBackend& AudioSystem::backend() {
    // Chosen on demand, not in the constructor. A backend put in by setBackend is kept whatever
    // the platform, unless it was null, in which case a default one is created here.
    const bool bHeadless = isHeadlessPlatform();
    const bool bStale = bDefaultBackend && bDefaultBackendHeadless != bHeadless && !output;
    if (!installedBackend || bStale) {
        installedBackend.reset();
        if (bHeadless) {
            installedBackend = std::make_unique<HeadlessAudioBackend>();
        } else {
            installedBackend = std::make_unique<SdlAudioBackend>();
        }
        bDefaultBackend = true;
        bDefaultBackendHeadless = bHeadless;
    }
    return *installedBackend;
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> replacement) {
    std::lock_guard lock(mutex);
    // Ignored while an output exists or is being opened, since openOutput uses the backend without
    // holding the lock.
    if (!output && !bOpening) {
        installedBackend = std::move(replacement);
        bDefaultBackend = false;
    }
}

int32_t AudioSystem::setConfig(uint32_t option, uint32_t value) {
    std::lock_guard lock(mutex);
    if (!isKnownOption(option)) {
        return AUDIO_ERROR_ILLTYPE;
    }
    // Just the global volumes have an upper limit. A new one is heard from the next rendered
    // buffer on, because the mixing reads the settings anew each time.
    if (isGlobalVolume(option) && value > AUDIO_MAX_GLOBAL_VOLUME) {
        return AUDIO_ERROR_ILLPARAM;
    }
    config[option] = value;
    return AUDIO_OK;
}

int32_t AudioSystem::getConfig(uint32_t option, uint32_t& value) {
    std::lock_guard lock(mutex);
    if (!isKnownOption(option)) {
        return AUDIO_ERROR_ILLTYPE;
    }
    const auto found = config.find(option);
    // An option that was not set reads as full volume for the three volumes and as 0 for the
    // others.
    value = found != config.end() ? found->second : isGlobalVolume(option) ? AUDIO_MAX_GLOBAL_VOLUME : 0;
    return AUDIO_OK;
}

int32_t AudioSystem::getDeviceInfo(int32_t device, AudioDeviceInfo& info) {
    std::lock_guard lock(mutex);
    // openDevice holds the resolved number, so a device opened as the default is flagged under its
    // real number.
    const uint32_t initFlag = (bRunning && device == openDevice) ? AUDIO_DEVICE_INIT : 0;
    if (device == AUDIO_SILENT_DEVICE) {
        info = {SILENT_DEVICE_NAME, "", AUDIO_DEVICE_ENABLED | initFlag};
        return AUDIO_OK;
    }
    const std::vector<AudioBackendDevice> devices = backend().listDevices();
    // Listed devices count from 1, so device 1 is devices[0]. The test for values below 1 comes
    // first because a negative number would turn huge in the cast.
    if (device < 1 || static_cast<size_t>(device) > devices.size()) {
        return AUDIO_ERROR_DEVICE;
    }
    const AudioBackendDevice& listed = devices[static_cast<size_t>(device) - 1];
    info = {listed.name, listed.driver,
            AUDIO_DEVICE_ENABLED | (listed.bDefault ? AUDIO_DEVICE_DEFAULT : 0) | initFlag};
    return AUDIO_OK;
}

int32_t AudioSystem::init(int32_t device, uint32_t frequency, uint32_t flags) {
    {
        std::lock_guard lock(mutex);
        if (output || bOpening) {
            return AUDIO_ERROR_ALREADY;
        }
        if (frequency < AUDIO_MIN_DEVICE_RATE || frequency > AUDIO_MAX_DEVICE_RATE) {
            return AUDIO_ERROR_ILLPARAM;
        }
        // Reserves the system while the lock is released below: a second init now fails with
        // AUDIO_ERROR_ALREADY, though output is still empty.
        bOpening = true;
        deviceRate = frequency;
    }
    // Opened without the lock: the output's thread may start rendering at once.
    std::unique_ptr<AudioOutput> opened;
    int32_t openedDevice = device;
    const int32_t error = openOutput(device, frequency, opened, openedDevice);
    std::lock_guard lock(mutex);
    // Cleared before the error is looked at, so a failed attempt does not block the next init.
    bOpening = false;
    if (error != AUDIO_OK) {
        return error;
    }
    output = std::move(opened);
    openDevice = openedDevice;
    initFlags = flags;
    bPaused = false;
    cpuPercent = 0;
    // Until this is set, render answers with silence, so a thread that starts early does not mix
    // with half-prepared state.
    bRunning = true;
    return AUDIO_OK;
}

int32_t AudioSystem::openOutput(int32_t device, uint32_t frequency, std::unique_ptr<AudioOutput>& opened,
                                int32_t& openedDevice) {
    // Captures this, so the output must not outlive the system; the destructor closes it through
    // free.
    AudioRenderFunction render = [this](int16_t* out, uint32_t frames) { this->render(out, frames); };
    // The silent device needs no backend, so it works on a machine without audio hardware.
    if (device == AUDIO_SILENT_DEVICE) {
        opened = std::make_unique<NullAudioOutput>(frequency, std::move(render));
        return AUDIO_OK;
    }
    std::vector<AudioBackendDevice> devices;
    {
        // Held just for the listing. It must be released before open, whose output may call render
        // and wait for this same lock.
        std::lock_guard lock(mutex);
        devices = backend().listDevices();
    }
    if (device == AUDIO_DEFAULT_DEVICE) {
        const auto isDefault = [](const AudioBackendDevice& listed) { return listed.bDefault; };
        const auto found = std::find_if(devices.begin(), devices.end(), isDefault);
        // No devices gives 0, which the range check below rejects. Without a marked default the
        // first device is taken, and a mark on the third entry gives 3.
        device = devices.empty()
                     ? 0
                     : 1 + static_cast<int32_t>(found == devices.end() ? 0 : found - devices.begin());
    }
    if (device < 1 || static_cast<size_t>(device) > devices.size()) {
        return AUDIO_ERROR_DEVICE;
    }
    // Reported if the backend returns no output and leaves the error untouched.
    int32_t error = AUDIO_ERROR_DRIVER;
    opened = backend().open(static_cast<size_t>(device) - 1, frequency, std::move(render), error);
    openedDevice = device;
    return opened ? AUDIO_OK : error;
}

int32_t AudioSystem::free() {
    std::unique_ptr<AudioOutput> closing;
    {
        std::lock_guard lock(mutex);
        if (!output) {
            return AUDIO_ERROR_INIT;
        }
        // From here on a waiting render call produces silence, and with output moved away other
        // calls see no open device.
        bRunning = false;
        closing = std::move(output);
    }
    // Closed without the lock: closing waits for the output's thread, which may be waiting for it.
    closing.reset();
    // The channels may go only now that the output is destroyed, since its thread could still have
    // been mixing them. All sample, channel and stream handles become invalid here.
    std::lock_guard lock(mutex);
    channels.clear();
    samples.clear();
    openDevice = -1;
    // Nothing is mixed any more: the load figure goes back to what it is before the first start.
    cpuPercent = 0;
    return AUDIO_OK;
}

int32_t AudioSystem::getInfo(AudioInfo& info) {
    std::lock_guard lock(mutex);
    if (!output) {
        return AUDIO_ERROR_INIT;
    }
    info = AudioInfo{};
    info.flags = OUTPUT_CAPS;
    info.minrate = AUDIO_MIN_FREQUENCY;
    info.maxrate = AUDIO_MAX_FREQUENCY;
    info.minbuf = output->bufferMilliseconds();
    info.latency = output->bufferMilliseconds();
    info.initflags = initFlags;
    info.speakers = SPEAKERS;
    info.freq = deviceRate;
    return AUDIO_OK;
}

int32_t AudioSystem::pause() {
    std::lock_guard lock(mutex);
    if (!output) {
        return AUDIO_ERROR_INIT;
    }
    bPaused = true;
    return AUDIO_OK;
}

int32_t AudioSystem::start() {
    std::lock_guard lock(mutex);
    if (!output) {
        return AUDIO_ERROR_INIT;
    }
    bPaused = false;
    return AUDIO_OK;
}

int32_t AudioSystem::stopAll() {
    std::lock_guard lock(mutex);
    if (!output) {
        return AUDIO_ERROR_INIT;
    }
    // The handles are copied first because stopping a sample channel erases it from the map, which
    // would break a loop running over that map.
    std::vector<AudioHandle> handles;
    for (const auto& [handle, channel] : channels) {
        handles.push_back(handle);
    }
    for (AudioHandle handle : handles) {
        if (Channel* channel = findChannel(handle)) {
            stopChannel(handle, *channel);
        }
    }
    return AUDIO_OK;
}

int32_t AudioSystem::update() {
    AudioOutput* updating = nullptr;
    {
        std::lock_guard lock(mutex);
        if (!output) {
            return AUDIO_ERROR_INIT;
        }
        updating = output.get();
    }
    // The silent device renders from here, which takes the lock.
    updating->update();
    return AUDIO_OK;
}

float AudioSystem::getCpu() {
    std::lock_guard lock(mutex);
    return cpuPercent;
}

// Called by the output whenever it needs sound; has to fill all 2 * frames values. Time spent
// waiting for the lock is not measured, as the clock is read after taking it.
void AudioSystem::render(int16_t* out, uint32_t frames) {
    std::lock_guard lock(mutex);
    const int64_t startTicks = queryPerformanceCounter();
    // Leaving early moves no position or slide, so a pause resumes exactly where it began. The
    // load figure also keeps its last value.
    if (!bRunning || bPaused) {
        std::fill(out, out + 2 * frames, int16_t{0});
        return;
    }
    // A member and not a local, so its memory is reused and normally no allocation is needed once
    // the largest buffer size was seen.
    mixBuffer.resize(2 * static_cast<size_t>(frames));
    mixPlayingChannels(mixBuffer.data(), frames);
    AudioMixer::toPcm16(mixBuffer.data(), out, mixBuffer.size());
    measureCpu(queryPerformanceCounter() - startTicks, frames);
}

// Needs the lock held. It hands the mixer pointers into the channel map, so nothing may be erased
// until the mix is done.
void AudioSystem::mixPlayingChannels(float* out, uint32_t frames) {
    playing.clear();
    const float sampleVolume = globalVolume(AUDIO_CONFIG_GVOL_SAMPLE);
    const float streamVolume = globalVolume(AUDIO_CONFIG_GVOL_STREAM);
    for (auto& [handle, channel] : channels) {
        if (channel.mixer.bPlaying) {
            // A sample value of 0 marks a stream; this decides which of the two global volumes
            // applies.
            channel.mixer.globalVolume = channel.sample != 0 ? sampleVolume : streamVolume;
            playing.push_back(&channel.mixer);
        }
    }
    AudioMixer::mix(playing.data(), playing.size(), deviceRate, out, frames);
    ended.clear();
    for (auto& [handle, channel] : channels) {
        // Sample channels are used once and go away when they end or fade out. Streams stay in the
        // map, so they can be played again.
        if (channel.sample != 0 && (channel.mixer.bEnded || channel.mixer.bFadedOut)) {
            ended.push_back(handle);
        }
        channel.mixer.bFadedOut = false;
    }
    // Freed in a second loop, because erasing inside the loop above would invalidate its iterator.
    for (AudioHandle handle : ended) {
        freeChannel(handle);
    }
}

float AudioSystem::globalVolume(uint32_t option) const {
    const auto found = config.find(option);
    const uint32_t value = found == config.end() ? AUDIO_MAX_GLOBAL_VOLUME : found->second;
    return static_cast<float>(value) / static_cast<float>(AUDIO_MAX_GLOBAL_VOLUME);
}

// Compares the time spent mixing with the playing time of the buffer. 441 frames at 44100 Hz last
// 10 ms; if mixing took 1 ms the load is 10 percent, and a figure of 0 rises to 1.
void AudioSystem::measureCpu(int64_t ticks, uint32_t frames) {
    const double seconds = static_cast<double>(ticks) / static_cast<double>(queryPerformanceFrequency());
    const double played = static_cast<double>(frames) / deviceRate;
    const auto percent = static_cast<float>(100.0 * seconds / played);
    cpuPercent += (percent - cpuPercent) * CPU_SMOOTHING;
}

AudioHandle AudioSystem::newHandle(HandleKind kind) {
    for (;;) {
        nextHandle = (nextHandle + 1) & HANDLE_NUMBER_MASK;
        const AudioHandle handle = static_cast<uint32_t>(kind) << HANDLE_KIND_SHIFT | nextHandle;
        // The number wraps after 28 bits, so those still in use are skipped. Number 0 is skipped
        // as well, because callers use a handle of 0 for failure or no sample.
        if (nextHandle != 0 && !samples.contains(handle) && !channels.contains(handle)) {
            return handle;
        }
    }
}

// The pointer is good while the lock is held and the channel is not erased; do not keep it beyond
// that.
AudioSystem::Channel* AudioSystem::findChannel(AudioHandle handle) {
    const auto found = channels.find(handle);
    return found == channels.end() ? nullptr : &found->second;
}

int32_t AudioSystem::sampleLoad(const void* data, uint32_t length, uint32_t maxPlaybacks, uint32_t flags,
                                AudioHandle& handle) {
    {
        std::lock_guard lock(mutex);
        if (!output) {
            return AUDIO_ERROR_INIT;
        }
    }
    // The take-over flags name alternative rules, so setting all of their bits at once is refused.
    if (maxPlaybacks < 1 || maxPlaybacks > MAX_PLAYBACKS ||
        (flags & AUDIO_SAMPLE_OVER_MASK) == AUDIO_SAMPLE_OVER_MASK) {
        return AUDIO_ERROR_ILLPARAM;
    }
    // Decoded without the lock, so the mixing thread is not held up.
    int32_t error = AUDIO_OK;
    std::shared_ptr<const DecodedSample> decoded =
        DecodedSample::decode(static_cast<const uint8_t*>(data), length, AUDIO_MAX_SAMPLE_BYTES, error);
    if (!decoded) {
        return error;
    }
    std::lock_guard lock(mutex);
    // Checked again because the device may have been closed while the lock was released for
    // decoding; a sample added then would belong to no open device.
    if (!output) {
        return AUDIO_ERROR_INIT;
    }
    Sample sample;
    sample.info.freq = decoded->rate;
    sample.info.flags = flags;
    // Counted in bytes of decoded PCM, not of the file: 1000 stereo frames are 2000 values and so
    // 4000 bytes.
    sample.info.length = static_cast<uint32_t>(decoded->pcm.size() * sizeof(int16_t));
    sample.info.max = maxPlaybacks;
    sample.info.origres = decoded->bitsPerSample;
    sample.info.chans = decoded->channels;
    sample.data = std::move(decoded);
    handle = newHandle(HandleKind::Sample);
    samples.emplace(handle, std::move(sample));
    return AUDIO_OK;
}

int32_t AudioSystem::sampleGetInfo(AudioHandle handle, AudioSampleInfo& info) {
    std::lock_guard lock(mutex);
    const auto found = samples.find(handle);
    if (found == samples.end()) {
        return AUDIO_ERROR_HANDLE;
    }
    info = found->second.info;
    return AUDIO_OK;
}

int32_t AudioSystem::sampleGetChannel(AudioHandle handle, AudioHandle& channelHandle) {
    std::lock_guard lock(mutex);
    const auto found = samples.find(handle);
    if (found == samples.end()) {
        return AUDIO_ERROR_HANDLE;
    }
    Sample& sample = found->second;
    // At its limit the sample must give up a channel before a new one is made. With a maximum of
    // 1, a sample that allows take-over replaces its channel on every call.
    if (sample.channels.size() >= sample.info.max) {
        const AudioHandle victim = takeOverChannel(sample);
        if (victim == 0) {
            return AUDIO_ERROR_NOCHAN;
        }
        freeChannel(victim);
    }
    Channel channel;
    channel.sample = handle;
    channel.source =
        std::make_unique<SampleSource>(sample.data, (sample.info.flags & AUDIO_SAMPLE_LOOP) != 0);
    // Points to the object owned by channel.source. That object stays in place when the channel is
    // moved into the map below, so the pointer remains valid.
    channel.mixer.source = channel.source.get();
    channel.mixer.volume.set(sample.info.volume);
    channel.mixer.pan.set(sample.info.pan);
    channel.mixer.frequency.set(static_cast<float>(sample.info.freq));
    channel.defaultRate = sample.info.freq;
    channel.bytesPerFrame = sample.info.chans * 2;
    channelHandle = newHandle(HandleKind::Channel);
    channels.emplace(channelHandle, std::move(channel));
    // Added at the back, so the list stays in the order of creation, which takeOverChannel relies
    // on to settle ties.
    sample.channels.push_back(channelHandle);
    return AUDIO_OK;
}

// The channel a full sample gives up for a new one; 0 when it allows no take-over. Among equals the
// channel obtained first goes.
AudioHandle AudioSystem::takeOverChannel(const Sample& sample) const {
    const uint32_t override = sample.info.flags & AUDIO_SAMPLE_OVER_MASK;
    if (override == 0 || sample.channels.empty()) {
        return 0;
    }
    const auto goesBefore = [&](AudioHandle first, AudioHandle second) {
        const MixerChannel& a = channels.at(first).mixer;
        const MixerChannel& b = channels.at(second).mixer;
        // By volume the quietest channel goes; any other rule takes the one furthest into the
        // sound, comparing whole frames first and fractions after.
        if (override == AUDIO_SAMPLE_OVER_VOL) {
            return a.volume.value < b.volume.value;
        }
        return std::pair(a.frame, a.fraction) > std::pair(b.frame, b.fraction);
    };
    AudioHandle victim = sample.channels.front();
    for (AudioHandle handle : sample.channels) {
        // The strict comparison leaves the earlier one in place on a tie: with volumes 0.5, 0.2
        // and 0.2 the second channel goes.
        if (goesBefore(handle, victim)) {
            victim = handle;
        }
    }
    return victim;
}

void AudioSystem::freeChannel(AudioHandle handle) {
    const auto found = channels.find(handle);
    if (found == channels.end()) {
        return;
    }
    // A stream carries 0 here, which is no sample's handle, so the lookup finds nothing and just
    // the channel is erased. For a sample channel the sample's list is updated too, or it would
    // count a channel that is gone.
    const auto sample = samples.find(found->second.sample);
    if (sample != samples.end()) {
        std::erase(sample->second.channels, handle);
    }
    channels.erase(found);
}

int32_t AudioSystem::sampleGetChannels(AudioHandle handle, std::vector<AudioHandle>& list) {
    std::lock_guard lock(mutex);
    const auto found = samples.find(handle);
    if (found == samples.end()) {
        return AUDIO_ERROR_HANDLE;
    }
    list = found->second.channels;
    return AUDIO_OK;
}

int32_t AudioSystem::sampleFree(AudioHandle handle) {
    std::lock_guard lock(mutex);
    const auto found = samples.find(handle);
    if (found == samples.end()) {
        return AUDIO_ERROR_HANDLE;
    }
    for (AudioHandle channel : found->second.channels) {
        // Erased directly and not through freeChannel, which would remove entries from the very
        // list this loop runs over.
        channels.erase(channel);
    }
    samples.erase(found);
    return AUDIO_OK;
}

int32_t AudioSystem::streamCreate(const void* data, uint64_t length, uint32_t flags, AudioHandle& handle) {
    {
        std::lock_guard lock(mutex);
        if (!output) {
            return AUDIO_ERROR_INIT;
        }
    }
    // Matters where size_t is 32 bits wide: the cast below would otherwise cut the length without
    // notice.
    if (length > std::numeric_limits<size_t>::max()) {
        return AUDIO_ERROR_ILLPARAM;
    }
    int32_t error = AUDIO_OK;
    // Opened without the lock, as header parsing need not hold up the mixing. The decoder reads on
    // during playback, so the caller's bytes have to stay readable as long as the stream exists.
    std::unique_ptr<AudioDecoder> decoder =
        AudioDecoder::open(static_cast<const uint8_t*>(data), static_cast<size_t>(length), error);
    if (!decoder) {
        return error;
    }
    Channel stream;
    // Rate and channel count are read before the decoder is moved into the source.
    stream.defaultRate = decoder->rate();
    stream.bytesPerFrame = decoder->channels() * 2;
    stream.source = std::make_unique<StreamSource>(std::move(decoder), (flags & AUDIO_SAMPLE_LOOP) != 0);
    stream.mixer.source = stream.source.get();
    stream.mixer.volume.set(1);
    stream.mixer.pan.set(0);
    stream.mixer.frequency.set(static_cast<float>(stream.defaultRate));
    std::lock_guard lock(mutex);
    if (!output) {
        return AUDIO_ERROR_INIT;
    }
    handle = newHandle(HandleKind::Stream);
    channels.emplace(handle, std::move(stream));
    return AUDIO_OK;
}

int32_t AudioSystem::streamFree(AudioHandle handle) {
    std::lock_guard lock(mutex);
    const Channel* stream = findChannel(handle);
    // A sample's channel is refused as an unknown handle; those go through channelStop or
    // sampleFree, which keep the sample's list correct.
    if (stream == nullptr || stream->sample != 0) {
        return AUDIO_ERROR_HANDLE;
    }
    channels.erase(handle);
    return AUDIO_OK;
}

int32_t AudioSystem::channelPlay(AudioHandle handle, bool restart) {
    std::lock_guard lock(mutex);
    Channel* channel = findChannel(handle);
    if (channel == nullptr) {
        return AUDIO_ERROR_HANDLE;
    }
    MixerChannel& mixer = channel->mixer;
    // A stopped stream continues from its position unless restart is set, but one that reached its
    // end starts over in either case. If the seek fails, the mixer state is left as it was.
    if (restart || mixer.bEnded) {
        if (!channel->source->seek(0)) {
            return AUDIO_ERROR_POSITION;
        }
        mixer.frame = 0;
        mixer.fraction = 0;
        mixer.bEnded = false;
    }
    mixer.bPlaying = true;
    return AUDIO_OK;
}

// For a sample channel this destroys the object behind the reference, so callers must not touch
// the channel afterwards. A stream keeps its position for the next play.
void AudioSystem::stopChannel(AudioHandle handle, Channel& channel) {
    if (channel.sample != 0) {
        freeChannel(handle);
    } else {
        channel.mixer.bPlaying = false;
        channel.mixer.bStopAfterFade = false;
    }
}

int32_t AudioSystem::channelStop(AudioHandle handle) {
    std::lock_guard lock(mutex);
    Channel* channel = findChannel(handle);
    if (channel == nullptr) {
        return AUDIO_ERROR_HANDLE;
    }
    stopChannel(handle, *channel);
    return AUDIO_OK;
}

int32_t AudioSystem::channelIsActive(AudioHandle handle, uint32_t& state) {
    std::lock_guard lock(mutex);
    const Channel* channel = findChannel(handle);
    // The state is set even for an unknown handle, so the caller can use it without looking at the
    // error.
    state = (channel != nullptr && channel->mixer.bPlaying) ? AUDIO_ACTIVE_PLAYING : AUDIO_ACTIVE_STOPPED;
    return channel == nullptr ? AUDIO_ERROR_HANDLE : AUDIO_OK;
}

// 0 asks for the file's own rate, so a 22050 Hz file goes back to 22050. Negative values are
// refused by the callers; the rest is clamped, not rejected.
float AudioSystem::frequencyFor(const Channel& channel, float value) const {
    if (value == 0) {
        return static_cast<float>(channel.defaultRate);
    }
    return std::clamp(value, static_cast<float>(AUDIO_MIN_FREQUENCY),
                      static_cast<float>(AUDIO_MAX_FREQUENCY));
}

uint32_t AudioSystem::framesOf(uint32_t milliseconds) const {
    // The product is formed in 64 bits: 100000 ms at 48000 Hz is 4,800,000,000, too much for 32
    // bits, while the result of 4,800,000 frames fits.
    return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds) * deviceRate / 1000);
}

int32_t AudioSystem::channelSetAttribute(AudioHandle handle, uint32_t attribute, float value) {
    std::lock_guard lock(mutex);
    Channel* channel = findChannel(handle);
    if (channel == nullptr) {
        return AUDIO_ERROR_HANDLE;
    }
    MixerChannel& mixer = channel->mixer;
    if (attribute == AUDIO_ATTRIB_FREQ) {
        if (value < 0) {
            return AUDIO_ERROR_ILLPARAM;
        }
        mixer.frequency.set(frequencyFor(*channel, value));
    } else if (attribute == AUDIO_ATTRIB_VOL) {
        mixer.volume.set(std::clamp(value, 0.0f, 1.0f));
        // An explicit volume cancels a pending fade-out stop, or the mixer would stop the channel
        // although the caller had just set a new level.
        mixer.bStopAfterFade = false;
    } else if (attribute == AUDIO_ATTRIB_PAN) {
        mixer.pan.set(std::clamp(value, -1.0f, 1.0f));
    } else {
        return AUDIO_ERROR_ILLTYPE;
    }
    return AUDIO_OK;
}

int32_t AudioSystem::channelGetAttribute(AudioHandle handle, uint32_t attribute, float& value) {
    std::lock_guard lock(mutex);
    const Channel* channel = findChannel(handle);
    if (channel == nullptr) {
        return AUDIO_ERROR_HANDLE;
    }
    if (attribute == AUDIO_ATTRIB_FREQ) {
        value = channel->mixer.frequency.value;
    } else if (attribute == AUDIO_ATTRIB_VOL) {
        value = channel->mixer.volume.value;
    } else if (attribute == AUDIO_ATTRIB_PAN) {
        value = channel->mixer.pan.value;
    } else {
        return AUDIO_ERROR_ILLTYPE;
    }
    return AUDIO_OK;
}

int32_t AudioSystem::channelSlideAttribute(AudioHandle handle, uint32_t attribute, float value,
                                           uint32_t milliseconds) {
    std::lock_guard lock(mutex);
    Channel* channel = findChannel(handle);
    if (channel == nullptr) {
        return AUDIO_ERROR_HANDLE;
    }
    MixerChannel& mixer = channel->mixer;
    const uint32_t frames = framesOf(milliseconds);
    if (attribute == AUDIO_ATTRIB_FREQ) {
        if (value < 0) {
            return AUDIO_ERROR_ILLPARAM;
        }
        mixer.frequency.slide(frequencyFor(*channel, value), frames);
    } else if (attribute == AUDIO_ATTRIB_VOL) {
        // A negative target means fade to silence and then stop: -1 is clamped to 0 and the flag
        // set. A later slide to 0 or more clears the flag, so the channel plays on.
        mixer.bStopAfterFade = value < 0;
        mixer.volume.slide(std::clamp(value, 0.0f, 1.0f), frames);
        // Without any frames to fade over, the stop happens at once and not in the next mix. A
        // sample channel no longer exists after this call.
        if (mixer.bStopAfterFade && frames == 0) {
            stopChannel(handle, *channel);
        }
    } else if (attribute == AUDIO_ATTRIB_PAN) {
        mixer.pan.slide(std::clamp(value, -1.0f, 1.0f), frames);
    } else {
        return AUDIO_ERROR_ILLTYPE;
    }
    return AUDIO_OK;
}

int32_t AudioSystem::channelIsSliding(AudioHandle handle, uint32_t attribute, bool& bSliding) {
    std::lock_guard lock(mutex);
    const Channel* channel = findChannel(handle);
    bSliding = false;
    if (channel == nullptr) {
        return AUDIO_ERROR_HANDLE;
    }
    const MixerChannel& mixer = channel->mixer;
    // Attribute 0 asks whether any of the three values is sliding.
    if (attribute == 0) {
        bSliding = mixer.isSliding();
    } else if (attribute == AUDIO_ATTRIB_FREQ) {
        bSliding = mixer.frequency.isSliding();
    } else if (attribute == AUDIO_ATTRIB_VOL) {
        bSliding = mixer.volume.isSliding();
    } else if (attribute == AUDIO_ATTRIB_PAN) {
        bSliding = mixer.pan.isSliding();
    } else {
        return AUDIO_ERROR_ILLTYPE;
    }
    return AUDIO_OK;
}

int32_t AudioSystem::channelGetLength(AudioHandle handle, uint64_t& length) {
    std::lock_guard lock(mutex);
    const Channel* channel = findChannel(handle);
    if (channel == nullptr) {
        return AUDIO_ERROR_HANDLE;
    }
    // Lengths and positions are in bytes of 16-bit PCM at the file's own channel count, so 1000
    // stereo frames give 4000.
    length = static_cast<uint64_t>(channel->source->lengthFrames()) * channel->bytesPerFrame;
    return AUDIO_OK;
}

int32_t AudioSystem::channelGetPosition(AudioHandle handle, uint64_t& position) {
    std::lock_guard lock(mutex);
    const Channel* channel = findChannel(handle);
    if (channel == nullptr) {
        return AUDIO_ERROR_HANDLE;
    }
    // The source converts the mixer's running frame into a frame of the file before it is scaled
    // to bytes.
    position =
        static_cast<uint64_t>(channel->source->fileFrame(channel->mixer.frame)) * channel->bytesPerFrame;
    return AUDIO_OK;
}

int32_t AudioSystem::channelSetPosition(AudioHandle handle, uint64_t position) {
    std::lock_guard lock(mutex);
    Channel* channel = findChannel(handle);
    if (channel == nullptr) {
        return AUDIO_ERROR_HANDLE;
    }
    // Rounds down to a whole frame: byte 10 of a stereo channel, at 4 bytes a frame, becomes frame
    // 2.
    const uint64_t frame = position / channel->bytesPerFrame;
    // The end itself is allowed. The range is tested before the seek, so a huge position is
    // refused before it is cast to a signed number.
    if (frame > static_cast<uint64_t>(channel->source->lengthFrames()) ||
        !channel->source->seek(static_cast<int64_t>(frame))) {
        return AUDIO_ERROR_POSITION;
    }
    channel->mixer.frame = static_cast<int64_t>(frame);
    channel->mixer.fraction = 0;
    // Without this the next channelPlay would take the channel for finished and go back to frame
    // 0, losing the new position.
    channel->mixer.bEnded = false;
    return AUDIO_OK;
}

} // namespace platform
