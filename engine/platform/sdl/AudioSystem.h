#pragma once
#include "DecodedSample.h"
#include "MixerChannel.h"
#include "ryx/platform/Audio.h"
#include "ryx/platform/AudioBackend.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

// The state behind Audio.h: the open device, samples, channels and streams. The output's thread mixes
// under `mutex`; every call from the program takes it too, and none holds it while an output opens,
// updates or closes. Each operation returns an AUDIO_ERROR_* code.
class AudioSystem {
  public:
    static AudioSystem& instance();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void setBackend(std::unique_ptr<AudioBackend> replacement);

    int32_t setConfig(uint32_t option, uint32_t value);
    int32_t getConfig(uint32_t option, uint32_t& value);
    int32_t getDeviceInfo(int32_t device, AudioDeviceInfo& info);
    int32_t init(int32_t device, uint32_t frequency, uint32_t flags);
    int32_t free();
    int32_t getInfo(AudioInfo& info);
    int32_t pause();
    int32_t start();
    int32_t stopAll();
    int32_t update();
    float getCpu();

    int32_t sampleLoad(const void* data, uint32_t length, uint32_t maxPlaybacks, uint32_t flags,
                       AudioHandle& sample);
    int32_t sampleGetInfo(AudioHandle sample, AudioSampleInfo& info);
    int32_t sampleGetChannel(AudioHandle sample, AudioHandle& channel);
    int32_t sampleGetChannels(AudioHandle sample, std::vector<AudioHandle>& channels);
    int32_t sampleFree(AudioHandle sample);
    int32_t streamCreate(const void* data, uint64_t length, uint32_t flags, AudioHandle& stream);
    int32_t streamFree(AudioHandle stream);

    int32_t channelPlay(AudioHandle channel, bool restart);
    int32_t channelStop(AudioHandle channel);
    int32_t channelIsActive(AudioHandle channel, uint32_t& state);
    int32_t channelSetAttribute(AudioHandle channel, uint32_t attribute, float value);
    int32_t channelGetAttribute(AudioHandle channel, uint32_t attribute, float& value);
    int32_t channelSlideAttribute(AudioHandle channel, uint32_t attribute, float value,
                                  uint32_t milliseconds);
    int32_t channelIsSliding(AudioHandle channel, uint32_t attribute, bool& bSliding);
    int32_t channelGetLength(AudioHandle channel, uint64_t& length);
    int32_t channelGetPosition(AudioHandle channel, uint64_t& position);
    int32_t channelSetPosition(AudioHandle channel, uint64_t position);

  private:
    struct Sample {
        std::shared_ptr<const DecodedSample> data;
        AudioSampleInfo info;
        std::vector<AudioHandle> channels;
    };
    // A sample's channel (`sample` set) or a stream.
    struct Channel {
        AudioHandle sample = 0;
        std::unique_ptr<MixerSource> source;
        MixerChannel mixer;
        uint32_t defaultRate = 0;
        uint32_t bytesPerFrame = 0;
    };
    enum class HandleKind : uint32_t { Sample = 1, Channel = 2, Stream = 3 };

    AudioSystem() = default;
    AudioBackend& backend();
    void render(int16_t* out, uint32_t frames);
    void mixPlayingChannels(float* out, uint32_t frames);
    void measureCpu(int64_t ticks, uint32_t frames);
    // A global volume option as a factor 0..1.
    float globalVolume(uint32_t option) const;
    int32_t openOutput(int32_t device, uint32_t frequency, std::unique_ptr<AudioOutput>& output,
                       int32_t& openedDevice);
    AudioHandle newHandle(HandleKind kind);
    Channel* findChannel(AudioHandle handle);
    AudioHandle takeOverChannel(const Sample& sample) const;
    void freeChannel(AudioHandle handle);
    void stopChannel(AudioHandle handle, Channel& channel);
    float frequencyFor(const Channel& channel, float value) const;
    uint32_t framesOf(uint32_t milliseconds) const;

    std::mutex mutex;
    std::unique_ptr<AudioBackend> installedBackend;
    // Whether the backend was chosen here for the platform in use, and for which one.
    bool bDefaultBackend = false;
    bool bDefaultBackendHeadless = false;
    std::map<uint32_t, uint32_t> config;
    std::unique_ptr<AudioOutput> output;
    bool bOpening = false;
    bool bRunning = false; // a device is open and its state may be mixed
    bool bPaused = false;
    int32_t openDevice = -1; // the listed number of the open device
    uint32_t deviceRate = 0;
    uint32_t initFlags = 0;
    uint32_t nextHandle = 0;
    float cpuPercent = 0;
    std::unordered_map<AudioHandle, Sample> samples;
    std::unordered_map<AudioHandle, Channel> channels;
    std::vector<MixerChannel*> playing;
    std::vector<AudioHandle> ended;
    std::vector<float> mixBuffer;
};

} // namespace platform
