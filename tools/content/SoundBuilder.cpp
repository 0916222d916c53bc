#include "SoundBuilder.h"

#include "OggVorbisCodec.h"
#include "SoundRecipe.h"
#include "SoundSynthesizer.h"
#include "WavReader.h"

namespace {

constexpr float SILENCE_THRESHOLD = 0.001f;
constexpr double MUSIC_TAIL_SECONDS = 0.3;

size_t framesOf(double seconds, const PcmAudio& audio) {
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

void SoundBuilder::buildMusic(const std::string& wavPath, const std::string& oggPath, bool bLoop) {
    PcmAudio audio = WavReader::read(wavPath);
    if (!bLoop) {
        audio.trimTrailingSilence(SILENCE_THRESHOLD, framesOf(MUSIC_TAIL_SECONDS, audio));
        audio.fadeEnds(0, framesOf(MUSIC_TAIL_SECONDS, audio));
    }
    finish(audio, bLoop);
    OggVorbisCodec::encode(audio, VORBIS_QUALITY, oggPath);
}
