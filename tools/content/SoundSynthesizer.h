#pragma once
#include "PcmAudio.h"
#include "SoundRecipe.h"

// Renders a sound recipe to mono samples: every layer mixed at its time, unscaled (the encoder's caller
// normalises).
class SoundSynthesizer {
  public:
    static constexpr int SAMPLE_RATE = 44100;

    static PcmAudio render(const SoundRecipe& recipe, int sampleRate = SAMPLE_RATE);

  private:
    static void addLayer(const SoundLayer& layer, double start, double pitchFactor, double soundLength,
                         PcmAudio& audio);
};
