/*
 * Loads a whole sample into the audio library and starts playbacks of it. The three play methods
 * meet in playWithFrequency, which loads the sample if needed, checks the repeat interval and
 * hands the playback to a temporary SoundChannel. The sample can be freed on a mode change or
 * purge, and a handle of 0 makes the next play load it again. Loading and freeing keep soundBytes
 * in step.
 */
#include "audio/Sound.h"

#include "audio/RyxAudio.h"
#include "audio/SoundChannel.h"
#include "audio/SoundPlayListener.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "io/FileManager.h"
#include "io/MemoryFile.h"
#include "util/Random.h"

#include <cmath>
#include <vector>

RuntimeClass Sound::classRecord(u"Sound", &RyxBase::classRecord, nullptr);

int32_t soundBytes = 0;

namespace {
constexpr double SEMITONE_FACTOR = 1.0595;
} // namespace

Sound::Sound(int flags, int maxPlaybacks, const std::u16string& fileName)
    : fileName(fileName), flags(flags), savedMaxPlaybacks(maxPlaybacks),
      bDiskOnly(ryx->pFileManager->bDiskOnly) {
    // With delayed loading the file is only verified here, and the first play loads it.
    if (ryx->bEnableDelayedLoad) {
        ryx->pFileManager->verifyFile(fileName);
    } else if (!RyxAudio::isAudioOff()) {
        recreateSound();
    } else if (ryx->pFileManager->bCreateWads) {
        // Read all the same, so archives built without a sound device still hold the sound.
        MemoryFile recorded(0, fileName);
    }
}

Sound::~Sound() {
    freeSample();
}

// Call it only while pSample is 0: a second load would overwrite the handle and count its bytes
// twice.
void Sound::recreateSound() {
    if (RyxAudio::isAudioOff()) {
        return;
    }
    FileManager& files = *ryx->pFileManager;
    const bool bPreviousDiskOnly = files.bDiskOnly;
    // A reload can happen long after construction, so the file manager's setting from that time is
    // put in place for the read and then restored.
    files.bDiskOnly = bDiskOnly;
    MemoryFile f(0, fileName);
    files.bDiskOnly = bPreviousDiskOnly;
    const uint32_t bassFlags = (flags & FLAG_LOOP) ? platform::AUDIO_SAMPLE_LOOP : 0;
    pSample = platform::audioSampleLoad(
        f.data->data, static_cast<uint32_t>(f.data->size), static_cast<uint32_t>(savedMaxPlaybacks),
        bassFlags | platform::AUDIO_SAMPLE_OVER_POS | platform::AUDIO_SAMPLE_VAM);
    if (pSample == 0) {
        RYX_CHECK_CALL("pSample = BASS_SampleLoad( true, f.block.pData, 0, f.block.size, savedMaxPlaybacks, "
                       "bassFlags | BASS_SAMPLE_OVER_POS | BASS_SAMPLE_VAM)",
                       RyxAudio::getBASSErrorString(platform::audioErrorGetCode()));
    }
    info = {};
    if (!platform::audioSampleGetInfo(pSample, info)) {
        RYX_CHECK_CALL("BASS_SampleGetInfo(pSample, &info)",
                       RyxAudio::getBASSErrorString(platform::audioErrorGetCode()));
    }
    soundBytes += static_cast<int32_t>(info.length);
}

void Sound::play() {
    // Drawn whether or not the sound is heard, so the generator runs the same with and without audio.
    const double r = randomFraction();
    // With minPitch -0.1, maxPitch 0.2 and r 0.5 the factor is 1.05.
    playWithFrequency(static_cast<float>(1.0 + minPitch + (maxPitch - minPitch) * r));
}

void Sound::playWithFrequency(float f) {
    if (pSample == 0) {
        recreateSound();
    }
    if (pSample == 0) {
        // With audio off no channel is made, so the listener is told here instead of in
        // SoundChannel::play.
        notifySoundPlayed(*this);
        return;
    }
    // Checked before a channel is taken: taking one may stop the oldest playback of a busy sample.
    if (!isPlayAllowed(ryx->pTimeKeeper->getTime())) {
        return;
    }
    SoundChannel channel(this);
    channel.setFrequency(f, 0);
    // Marks the channel as played, so the sound goes on after the local object is destroyed.
    channel.play();
}

void Sound::playSemitones(int n) {
    // Twelve semitones give about 2.0008, nearly an octave. From n = 80 the factor exceeds 100 and
    // would be taken as a rate in Hz.
    playWithFrequency(static_cast<float>(std::pow(SEMITONE_FACTOR, n)));
}

void Sound::onRYXmodeChange(int oldMode, int newMode) {
    if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN) {
        freeSample();
    }
}

void Sound::onPurge() {
    std::vector<platform::AudioHandle> channels;
    // Frees only when the query succeeds and finds no channel in use, so a purge does not cut off
    // a sound.
    if (pSample != 0 && platform::audioSampleGetChannels(pSample, channels) && channels.empty()) {
        freeSample();
    }
}

void Sound::freeSample() {
    if (pSample == 0) {
        return;
    }
    // Subtracts the length that loading added, so info must stay unchanged while the sample is
    // loaded.
    soundBytes -= static_cast<int32_t>(info.length);
    platform::audioSampleFree(pSample);
    pSample = 0;
}
