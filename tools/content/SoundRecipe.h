#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One voice of a synthesised sound: an oscillator or noise with its pitch sweep, envelope and filters.
struct SoundLayer {
    enum class Wave { Sine, Triangle, Square, Saw, Noise };
    enum class Filter { None, LowPass, HighPass, BandPass };

    Wave wave = Wave::Sine;
    double start = 0.0;
    // Negative: to the end of the sound.
    double duration = -1.0;
    // Glides exponentially from the first to the second frequency over the duration.
    double frequency = 440.0;
    double frequencyEnd = 440.0;
    double amplitude = 1.0;
    double attack = 0.005;
    double release = 0.01;
    // Exponential decay time constant after the attack; 0: none.
    double decay = 0.0;
    double vibratoRate = 0.0;
    double vibratoSemitones = 0.0;
    double tremoloRate = 0.0;
    double tremoloDepth = 0.0;
    Filter filter = Filter::None;
    double cutoff = 1000.0;
    double cutoffEnd = 1000.0;
    double resonance = 0.707;
    // Amplitudes of the partials 1, 2, 3 ... of a sine layer (additive tone); empty: the plain sine.
    std::vector<double> harmonics;
    // A sine modulator at frequency x ratio, with this modulation index (bells, metal).
    double fmRatio = 0.0;
    double fmIndex = 0.0;
    // Plays the layer this many times, `repeatInterval` apart, each `repeatSemitones` higher.
    int repeatCount = 1;
    double repeatInterval = 0.0;
    double repeatSemitones = 0.0;
    uint32_t seed = 1;
};

// A sound effect written as a recipe, one statement a line ('#' starts a comment):
//   length SECONDS            the sound's length (required)
//   loop                      the sound loops: its end is faded into its start
//   sine|triangle|square|saw|noise KEY VALUES...   one layer; keys: at, dur, freq F [F2], amp, attack,
//       release, decay, vibrato RATE SEMITONES, tremolo RATE DEPTH, lowpass F [F2], highpass F [F2],
//       bandpass F Q, harmonics A1 A2 ..., fm RATIO INDEX, repeat COUNT INTERVAL [SEMITONES], seed N
class SoundRecipe {
  public:
    // Throws ContentError naming the file and line of a fault.
    static SoundRecipe parse(const std::string& text, const std::string& fileName);
    static SoundRecipe readFile(const std::string& path);

    double length = 0.0;
    bool bLoop = false;
    std::vector<SoundLayer> layers;
};
