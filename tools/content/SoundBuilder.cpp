/*
 * Runs the two pipelines that end in an Ogg Vorbis file. An effect is parsed, synthesised and
 * finished; music is read from a WAV file and either cut to its second pass or trimmed and faded.
 * Both are normalised just before encoding, because the earlier steps change the peak and the RMS.
 */
#include "SoundBuilder.h"

#include "ContentError.h"
#include "OggVorbisCodec.h"
#include "SoundRecipe.h"
#include "SoundSynthesizer.h"
#include "WavReader.h"

#include <cmath>

namespace {

constexpr float SILENCE_THRESHOLD = 0.001f;
constexpr double MUSIC_TAIL_SECONDS = 0.3;

size_t framesOf(double seconds, const PcmAudio& audio) {
    // Rounds down: 0.002 s at 44100 Hz is 88.2, so 88 frames.
    return size_t(seconds * audio.sampleRate);
}

} // namespace

void SoundBuilder::finish(PcmAudio& audio, bool bLoop) {
    if (bLoop) {
        audio.makeSeamlessLoop(framesOf(LOOP_CROSSFADE_SECONDS, audio));
    } else {
        audio.fadeEnds(framesOf(EDGE_FADE_SECONDS, audio), framesOf(EDGE_FADE_SECONDS, audio));
    }
    audio.normalize(TARGET_RMS, PEAK_LIMIT);
}

void SoundBuilder::buildSound(const std::string& recipePath, const std::string& oggPath) {
    const SoundRecipe recipe = SoundRecipe::readFile(recipePath);
    PcmAudio audio = SoundSynthesizer::render(recipe);
    finish(audio, recipe.bLoop);
    OggVorbisCodec::encode(audio, VORBIS_QUALITY, oggPath);
}

PcmAudio SoundBuilder::secondPass(const PcmAudio& twoPasses, double loopSeconds) {
    // Rounded to the nearest frame, since a product just below a whole number would otherwise lose
    // a frame of the loop.
    const size_t loopFrames = size_t(std::llround(loopSeconds * twoPasses.sampleRate));
    if (loopFrames == 0 || twoPasses.frames() < 2 * loopFrames) {
        throw ContentError("the tune is shorter than two passes of " + std::to_string(loopSeconds) +
                           " seconds");
    }
    // The copy brings the sample rate and channel count along; the samples are then replaced. A 2
    // s loop at 44100 Hz takes frames 88200 up to, but not including, 176400.
    PcmAudio loop = twoPasses;
    const size_t channels = size_t(loop.channels);
    loop.samples.assign(twoPasses.samples.begin() + ptrdiff_t(loopFrames * channels),
                        twoPasses.samples.begin() + ptrdiff_t(2 * loopFrames * channels));
    return loop;
}

void SoundBuilder::buildMusic(const std::string& wavPath, const std::string& oggPath, double loopSeconds) {
    PcmAudio audio = WavReader::read(wavPath);
    if (loopSeconds > 0.0) {
        audio = secondPass(audio, loopSeconds);
    } else {
        audio.trimTrailingSilence(SILENCE_THRESHOLD, framesOf(MUSIC_TAIL_SECONDS, audio));
        // As long as the tail just kept, so with enough silence after the last audible sample the
        // fade stays within it.
        audio.fadeEnds(0, framesOf(MUSIC_TAIL_SECONDS, audio));
    }
    audio.normalize(TARGET_RMS, PEAK_LIMIT);
    OggVorbisCodec::encode(audio, VORBIS_QUALITY, oggPath);
}
