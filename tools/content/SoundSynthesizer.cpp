/*
 * Turns a recipe into mono samples by adding up its layers, one call per repeated copy. For each
 * sample the pitch is worked out first, then a noise, harmonic or oscillator value, then the
 * filter, and last the envelope and tremolo gain. Phases, noise and filter memory belong to one
 * copy and start afresh with the next. The sum is not limited, so overlapping layers can leave
 * -1..1 until the caller normalises.
 */
#include "SoundSynthesizer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TWO_PI = 2.0 * M_PI;

double oscillator(SoundLayer::Wave wave, double phase) {
    // Phase counts cycles, not radians. Taking the floor away also wraps negative phases, which
    // modulation can cause: -0.25 becomes 0.75.
    const double p = phase - std::floor(phase);
    switch (wave) {
    case SoundLayer::Wave::Sine:
        return std::sin(TWO_PI * p);
    case SoundLayer::Wave::Triangle:
        // Rises from -1 at 0 to 1 at half a cycle and falls back: 0.25 and 0.75 both give 0.
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case SoundLayer::Wave::Square:
        return p < 0.5 ? 1.0 : -1.0;
    case SoundLayer::Wave::Saw:
        return 2.0 * p - 1.0;
    case SoundLayer::Wave::Noise:
        // Noise has no phase; addLayer draws it from NoiseSource instead.
        break;
    }
    return 0.0;
}

// The same numbers on every machine: the sound files are reproducible.
class NoiseSource {
  public:
    explicit NoiseSource(uint32_t seed) : state(seed * 2654435761u + 1) {}
    double next() {
        // Relies on unsigned arithmetic wrapping at 32 bits, which is defined and the same
        // everywhere.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits map to -1 up to just below 1: 0 gives -1 and 8388608 gives 0. The low
        // bits of such a generator repeat quickly and are dropped.
        return double(state >> 8) / double(1u << 23) - 1.0;
    }

  private:
    uint32_t state;
};

// Topology-preserving state-variable filter: stable at any cutoff below the Nyquist frequency.
class StateVariableFilter {
  public:
    double process(double input, SoundLayer::Filter type, double cutoff, double resonance, int sampleRate) {
        // The tangent grows without bound towards half the sample rate, so the cutoff is capped:
        // 19845 Hz at 44100 Hz.
        const double g = std::tan(M_PI * std::min(cutoff, 0.45 * sampleRate) / sampleRate);
        const double k = 1.0 / resonance;
        // Solves the feedback loop for the current sample from the two stored states, so no delay
        // of one sample enters it.
        const double high = (input - (g + k) * band - low) / (1.0 + g * (g + k));
        const double bandOut = g * high + band;
        const double lowOut = g * bandOut + low;
        // The states move on after both outputs are computed, since those need the old values.
        band = g * high + bandOut;
        low = g * bandOut + lowOut;
        switch (type) {
        case SoundLayer::Filter::LowPass:
            return lowOut;
        case SoundLayer::Filter::HighPass:
            return high;
        case SoundLayer::Filter::BandPass:
            return bandOut;
        case SoundLayer::Filter::None:
            break;
        }
        return input;
    }

  private:
    double low = 0.0;
    double band = 0.0;
};

// The parts multiply. With attack 0.1, decay 0.5, release 0.2 and duration 1, t = 0.9 gives
// exp(-1.6) = 0.202 times 0.5, about 0.101. An attack, decay or release of 0 leaves its part out.
double envelope(const SoundLayer& layer, double t, double duration) {
    double gain = layer.attack > 0.0 ? std::min(1.0, t / layer.attack) : 1.0;
    if (layer.decay > 0.0 && t > layer.attack) {
        gain *= std::exp(-(t - layer.attack) / layer.decay);
    }
    if (layer.release > 0.0 && t > duration - layer.release) {
        gain *= std::max(0.0, (duration - t) / layer.release);
    }
    return gain;
}

double sweep(double from, double to, double progress) {
    // Equal times give equal ratios: from 440 to 880 the halfway point is 622.3, not 660. The
    // start must not be 0.
    return from * std::pow(to / from, progress);
}

} // namespace

PcmAudio SoundSynthesizer::render(const SoundRecipe& recipe, int sampleRate) {
    PcmAudio audio;
    audio.sampleRate = sampleRate;
    audio.channels = 1;
    audio.samples.assign(size_t(std::llround(recipe.length * sampleRate)), 0.0f);
    for (const SoundLayer& layer : recipe.layers) {
        for (int copy = 0; copy < layer.repeatCount; ++copy) {
            // Twelve semitones double the frequency. The factor reaches the pitch but not the
            // filter cutoffs, which stay the same for each copy.
            const double pitchFactor = std::pow(2.0, copy * layer.repeatSemitones / 12.0);
            addLayer(layer, layer.start + copy * layer.repeatInterval, pitchFactor, recipe.length, audio);
        }
    }
    return audio;
}

void SoundSynthesizer::addLayer(const SoundLayer& layer, double start, double pitchFactor, double soundLength,
                                PcmAudio& audio) {
    // An open-ended layer runs to the end of the sound, so its later copies are shorter. One
    // starting past the end gets a negative duration, and with it no samples.
    const double duration = layer.duration > 0.0 ? layer.duration : soundLength - start;
    const size_t first = size_t(std::max(0.0, std::round(start * audio.sampleRate)));
    const size_t count = size_t(std::max(0.0, std::round(duration * audio.sampleRate)));
    NoiseSource noise(layer.seed);
    StateVariableFilter filter;
    double phase = 0.0;
    double modulatorPhase = 0.0;
    const double dt = 1.0 / audio.sampleRate;
    // A layer reaching past the end of the sound is cut there, whatever is left of its release.
    for (size_t i = 0; i < count && first + i < audio.samples.size(); ++i) {
        const double t = double(i) * dt;
        const double progress = duration > 0.0 ? t / duration : 0.0;
        double frequency = sweep(layer.frequency, layer.frequencyEnd, progress) * pitchFactor;
        if (layer.vibratoRate > 0.0) {
            frequency *=
                std::pow(2.0, layer.vibratoSemitones / 12.0 * std::sin(TWO_PI * layer.vibratoRate * t));
        }
        double value = 0.0;
        if (layer.wave == SoundLayer::Wave::Noise) {
            value = noise.next();
        } else if (!layer.harmonics.empty()) {
            for (size_t h = 0; h < layer.harmonics.size(); ++h) {
                // Partials too close to half the sample rate are left out, as those above it would
                // fold back as false tones. At 5000 Hz and 44100 samples a second, 15000 stays and
                // 20000 goes.
                if (frequency * double(h + 1) < 0.45 * audio.sampleRate) {
                    value += layer.harmonics[h] * std::sin(TWO_PI * phase * double(h + 1));
                }
            }
        } else {
            // The index is in radians and the phase in cycles, hence the division: an index of 2
            // shifts the phase by up to 0.318 cycles.
            const double modulation =
                layer.fmRatio > 0.0 ? layer.fmIndex * std::sin(TWO_PI * modulatorPhase) / TWO_PI : 0.0;
            value = oscillator(layer.wave, phase + modulation);
        }
        // Adding up small steps keeps the wave continuous while the frequency moves; frequency
        // times t would jump in phase under a sweep or vibrato.
        phase += frequency * dt;
        modulatorPhase += frequency * layer.fmRatio * dt;
        if (layer.filter != SoundLayer::Filter::None) {
            const double cutoff = sweep(layer.cutoff, layer.cutoffEnd, progress);
            value = filter.process(value, layer.filter, cutoff, layer.resonance, audio.sampleRate);
        }
        double gain = layer.amplitude * envelope(layer, t, duration);
        if (layer.tremoloRate > 0.0) {
            // Swings between 1 and 1 - depth, starting at full gain because the cosine is 1 at t =
            // 0.
            gain *= 1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(TWO_PI * layer.tremoloRate * t));
        }
        audio.samples[first + i] += float(value * gain);
    }
}
