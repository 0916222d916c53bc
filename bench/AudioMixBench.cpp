// Mixing cost of the audio layer beside SDL2_mixer: both play the same 32 looping channels through SDL's
// dummy audio driver for the same wall time, and the process's CPU time is compared.
// FROSTVALE_BENCH_SMOKE set in the environment runs each side for a moment only (for CI).
#include "ryx/platform/Audio.h"
#include "ryx/platform/Clock.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numbers>
#include <vector>

namespace {

// Measures how much CPU time the process burns while 32 looping tones play, once through the
// platform audio layer and once through SDL2_mixer, plus a run with resampling and one with an
// idle device. Each benchmark opens its device, starts the channels, sleeps for the wall time
// while the audio thread mixes, and closes the device again, so the sides do not overlap. Tone,
// volume and pan come from the same three functions on both sides to keep the work alike. The
// results go into the global figures, which main prints after the benchmarks have finished.
constexpr int DEVICE_RATE = 44100;
constexpr int CHANNELS = 32;
// Applies to the SDL2_mixer side only; audioInit is not given a buffer size here.
constexpr int BUFFER_FRAMES = 1024;

// A figure stays 0 when its benchmark was filtered out, and the summary then prints that 0.
struct Figures {
    double ryxPercent = 0;
    double mixerPercent = 0;
    double ryxResampledPercent = 0;
    double idlePercent = 0;
    float ryxMixingPercent = 0; // the layer's own measure of its mixing time (audioGetCPU)
    float ryxResampledMixingPercent = 0;
};
Figures figures;

// FROSTVALE_BENCH_SECONDS sets the wall time of each side (default 5 s).
uint32_t wallMilliseconds() {
    // Being set is enough, whatever the value, and it wins over FROSTVALE_BENCH_SECONDS.
    if (std::getenv("FROSTVALE_BENCH_SMOKE") != nullptr) {
        return 200;
    }
    const char* seconds = std::getenv("FROSTVALE_BENCH_SECONDS");
    // atoi gives 0 for text that is no number and cuts fractions, so "abc" and "0.5" both fall
    // back to 5000 ms, while "2" gives 2000 ms.
    const int chosen = seconds != nullptr ? std::atoi(seconds) : 0;
    return chosen > 0 ? static_cast<uint32_t>(chosen) * 1000 : 5000;
}

double processCpuSeconds() {
    timespec now{};
    // This clock adds up the CPU time of all threads of the process, so it catches mixing done on
    // an audio thread while the main thread sleeps.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Percent of one core the process used while the mixing ran for the wall time.
double cpuPercentWhilePlaying() {
    const double before = processCpuSeconds();
    platform::sleepMilliseconds(wallMilliseconds());
    // Divides by the requested wall time, not a measured one: 0.05 s of CPU time over 5 s is 1 %.
    return 100.0 * (processCpuSeconds() - before) / (wallMilliseconds() / 1000.0);
}

// Writes the lowest size bytes of the value, low byte first, whatever the machine's own byte
// order: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void appendLe(std::vector<uint8_t>& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// One second of a stereo tone as a WAV file at the device's rate.
std::vector<uint8_t> toneWav(double toneHz) {
    // As many frames as the device plays in a second, at 4 bytes each (two 16-bit channels), so
    // 176400 bytes of samples.
    const uint32_t frames = DEVICE_RATE;
    std::vector<uint8_t> bytes;
    for (const char* part : {"RIFF"}) {
        // Copies the four letters without the terminating zero, which would shift the rest of the
        // header.
        bytes.insert(bytes.end(), part, part + 4);
    }
    // The RIFF size leaves out its own 8 leading bytes: 44 header bytes plus 176400 of samples,
    // less 8, is 176436.
    appendLe(bytes, 36 + frames * 4, 4);
    for (const char* part : {"WAVE", "fmt "}) {
        bytes.insert(bytes.end(), part, part + 4);
    }
    // The format block: 16 bytes long, PCM (1), 2 channels, sample rate, bytes per second
    // (176400), bytes per frame (4) and bits per sample (16).
    appendLe(bytes, 16, 4);
    appendLe(bytes, 1, 2);
    appendLe(bytes, 2, 2);
    appendLe(bytes, DEVICE_RATE, 4);
    appendLe(bytes, DEVICE_RATE * 4, 4);
    appendLe(bytes, 4, 2);
    appendLe(bytes, 16, 2);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    appendLe(bytes, frames * 4, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        // The tones are whole numbers of Hz, so one second holds whole cycles and the loop joins
        // without a jump. The peak of 8000 is about a quarter of the 16-bit range.
        const auto value =
            static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * toneHz * i / DEVICE_RATE));
        // Going through uint16_t keeps the two's complement bits of negative samples; the same
        // value goes to left and right.
        appendLe(bytes, static_cast<uint16_t>(value), 2);
        appendLe(bytes, static_cast<uint16_t>(value), 2);
    }
    return bytes;
}

// Channel i: its tone, volume and pan, the same on both sides.
double toneOf(int i) {
    // 200 Hz for channel 0 up to 975 Hz for channel 31.
    return 200.0 + 25.0 * i;
}
float volumeOf(int i) {
    // From 0.3 up to 0.92, so no channel goes above full volume.
    return 0.3f + 0.02f * static_cast<float>(i);
}
float panOf(int i) {
    // Dividing by CHANNELS - 1 makes the ends exact: channel 0 is at -1 (left) and channel 31 at 1
    // (right).
    return -1.0f + 2.0f * static_cast<float>(i) / (CHANNELS - 1);
}

// With `bResampled`, every channel plays at a frequency of its own (0.75 to 1.25 times its rate).
double measureRyx(bool bResampled, bool bSilent, float* mixingPercent = nullptr) {
    if (!platform::audioInit(platform::AUDIO_DEFAULT_DEVICE, DEVICE_RATE, 0)) {
        std::fprintf(stderr, "audioInit failed: %s\n",
                     platform::audioErrorName(platform::audioErrorGetCode()));
        std::exit(1);
    }
    // A silent run skips the loop entirely, which leaves the device open with nothing to mix.
    for (int i = 0; i < CHANNELS && !bSilent; ++i) {
        const std::vector<uint8_t> wav = toneWav(toneOf(i));
        const platform::AudioHandle sample = platform::audioSampleLoad(
            wav.data(), static_cast<uint32_t>(wav.size()), 1, platform::AUDIO_SAMPLE_LOOP);
        const platform::AudioHandle channel = platform::audioSampleGetChannel(sample);
        platform::audioChannelSetAttribute(channel, platform::AUDIO_ATTRIB_VOL, volumeOf(i));
        platform::audioChannelSetAttribute(channel, platform::AUDIO_ATTRIB_PAN, panOf(i));
        if (bResampled) {
            // Runs from 0.75 for channel 0 to 1.25 for channel 31, so from 33075 Hz to 55125 Hz.
            const float factor = 0.75f + 0.5f * static_cast<float>(i) / (CHANNELS - 1);
            platform::audioChannelSetAttribute(channel, platform::AUDIO_ATTRIB_FREQ, DEVICE_RATE * factor);
        }
        platform::audioChannelPlay(channel, false);
    }
    const double percent = cpuPercentWhilePlaying();
    // Read before audioFree, while the device whose mixing it describes is still open.
    if (mixingPercent != nullptr) {
        *mixingPercent = platform::audioGetCPU();
    }
    platform::audioFree();
    return percent;
}

double measureSdlMixer() {
    // The 0 for allowed changes makes SDL convert to the hardware's format if needed, so the mixer
    // works at exactly this rate, format and channel count.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudioDevice(DEVICE_RATE, AUDIO_S16SYS, 2, BUFFER_FRAMES, nullptr, 0) != 0) {
        std::fprintf(stderr, "SDL2_mixer failed: %s\n", SDL_GetError());
        std::exit(1);
    }
    // SDL2_mixer starts with 8 channels; the loop below addresses 32 by number.
    Mix_AllocateChannels(CHANNELS);
    std::vector<Mix_Chunk*> chunks;
    for (int i = 0; i < CHANNELS; ++i) {
        const std::vector<uint8_t> wav = toneWav(toneOf(i));
        // The loader decodes into a buffer of its own and the 1 makes it close the stream, so wav
        // may go away at the end of each pass.
        chunks.push_back(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
        // Maps 0 to 1 onto the mixer's 0 to 128: 0.3 becomes 38 and 0.92 becomes 118.
        Mix_Volume(i, static_cast<int>(std::lround(volumeOf(i) * MIX_MAX_VOLUME)));
        const float pan = panOf(i);
        // Lowers only the side the sound moves away from: pan -1 gives 255 left and 0 right, pan 0
        // gives 255 on both.
        Mix_SetPanning(i, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan))),
                       static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan))));
        Mix_PlayChannel(i, chunks.back(), -1);
    }
    const double percent = cpuPercentWhilePlaying();
    // Stops the channels before their chunks are freed, and the chunks are freed before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return percent;
}

// The benchmark's own time is mostly the sleep, so the figure of interest is passed on as a
// counter.
void report(benchmark::State& state, double percent) {
    state.counters["cpu_percent"] = percent;
    state.counters["wall_ms"] = wallMilliseconds();
}

void BM_IdleDevice(benchmark::State& state) {
    for (auto _ : state) {
        figures.idlePercent = measureRyx(false, true);
    }
    report(state, figures.idlePercent);
}

void BM_RyxMix32Looping(benchmark::State& state) {
    for (auto _ : state) {
        figures.ryxPercent = measureRyx(false, false, &figures.ryxMixingPercent);
    }
    report(state, figures.ryxPercent);
}

void BM_SdlMixer32Looping(benchmark::State& state) {
    for (auto _ : state) {
        figures.mixerPercent = measureSdlMixer();
    }
    report(state, figures.mixerPercent);
}

void BM_RyxMix32Resampled(benchmark::State& state) {
    for (auto _ : state) {
        figures.ryxResampledPercent = measureRyx(true, false, &figures.ryxResampledMixingPercent);
    }
    report(state, figures.ryxResampledPercent);
}

// One iteration each, since a single pass already lasts the whole wall time and the library would
// otherwise repeat it. Real time is used because the main thread mostly sleeps.
BENCHMARK(BM_RyxMix32Looping)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlMixer32Looping)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RyxMix32Resampled)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleDevice)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before SDL opens audio. The 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("Process CPU while playing 32 looping channels at %d Hz (%u ms each, %% of one core):\n",
                DEVICE_RATE, wallMilliseconds());
    std::printf("  idle device (no channels):   %7.3f %%\n", figures.idlePercent);
    std::printf("  our mixer, factor 1.0:       %7.3f %%\n", figures.ryxPercent);
    std::printf("  SDL2_mixer, same channels:   %7.3f %%\n", figures.mixerPercent);
    // Prints 0 when the SDL2_mixer side has no figure, instead of dividing by zero.
    std::printf("  ratio ours / SDL2_mixer:     %7.3f (goal: at most 1.5)\n",
                figures.mixerPercent > 0 ? figures.ryxPercent / figures.mixerPercent : 0.0);
    std::printf("  our mixer, 32 frequencies:   %7.3f %% (goal: below 1 %%)\n", figures.ryxResampledPercent);
    std::printf(
        "Time spent in the mixer itself (audioGetCPU): %.3f %% at factor 1.0, %.3f %% at 32 frequencies\n",
        figures.ryxMixingPercent, figures.ryxResampledMixingPercent);
    return 0;
}
