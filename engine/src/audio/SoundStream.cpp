/*
 * Plays a piece of music through a platform stream that reads from the file's mapped or loaded
 * bytes, so those bytes have to outlive the stream. Playing, stopping and changing the volume
 * first recreate a released stream, which lets a purge or a lost device drop everything and leave
 * the reload to the next use. bSilent marks a stream that is muted or fading out, and
 * resumePosition carries the place in the music across a release.
 */
#include "audio/SoundStream.h"

#include "audio/RyxAudio.h"
#include "audio/SoundChannel.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "io/FileManager.h"
#include "util/MathUtils.h"

#include <algorithm>

int32_t streamBytes = 0;

SoundStream::SoundStream(int flags, const std::u16string& fileName)
    : sourceData(MEMORYFILE_DELAYED, fileName), fileName(fileName), flags(flags),
      bDiskOnly(ryx->pFileManager->bDiskOnly) {
    if (ryx->bEnableDelayedLoad) {
        ryx->pFileManager->verifyFile(fileName);
    } else {
        recreateSoundStream();
    }
}

SoundStream::~SoundStream() {
    release();
}

void SoundStream::recreateSoundStream() {
    if (RyxAudio::isAudioOff()) {
        return;
    }
    loadSourceData();
    const std::span<const uint8_t> bytes = sourceBytes();
    streamBytes += static_cast<int32_t>(bytes.size());
    const uint32_t bassFlags = (flags & FLAG_LOOP) ? platform::AUDIO_SAMPLE_LOOP : 0;
    pStream = platform::audioStreamCreateFile(bytes.data(), bytes.size(), bassFlags);
    if (pStream == 0) {
        RYX_CHECK_CALL(
            "pStream = BASS_StreamCreateFile( true, sourceData.block.pData, 0, sourceData.block.size, "
            "bassFlags)",
            RyxAudio::getBASSErrorString(platform::audioErrorGetCode()));
    }
}

void SoundStream::loadSourceData() {
    FileManager& files = *ryx->pFileManager;
    const bool bPreviousDiskOnly = files.bDiskOnly;
    // The setting from construction time applies to the load, which can come much later when the
    // file manager's own flag differs; that flag is put back at the end.
    files.bDiskOnly = bDiskOnly;
    mappedData = files.mapStored(fileName);
    if (mappedData) {
        sourceData.unload();
    } else {
        sourceData.load();
    }
    files.bDiskOnly = bPreviousDiskOnly;
}

std::span<const uint8_t> SoundStream::sourceBytes() const {
    if (mappedData) {
        return {mappedData->data(), static_cast<size_t>(mappedData->size())};
    }
    if (sourceData.data) {
        return {sourceData.data->data, static_cast<size_t>(sourceData.data->size)};
    }
    return {};
}

void SoundStream::ensureCreated() {
    if (pStream == 0) {
        recreateSoundStream();
    }
}

bool SoundStream::isActive() const {
    return pStream != 0 && platform::audioChannelIsActive(pStream) != platform::AUDIO_ACTIVE_STOPPED;
}

void SoundStream::setVolume(float volume, double seconds) {
    ensureCreated();
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    // Set as soon as a fade-out begins, not when it ends, so play restarts a fading stream and
    // rememberPosition records no place for it.
    bSilent = clamped == 0;
    SoundChannel::setOrSlideVolume(pStream, clamped, seconds);
}

void SoundStream::play(float position) {
    ensureCreated();
    // A stream fading out or muted is started again; only one that is heard is left alone.
    if (pStream == 0 || (isActive() && !bSilent)) {
        return;
    }
    platform::audioChannelSetAttribute(pStream, platform::AUDIO_ATTRIB_VOL, 1);
    bSilent = false;
    platform::audioChannelPlay(pStream, true);
    const uint64_t length = platform::audioChannelGetLength(pStream);
    if (position > 0 && length > 0 && length != platform::AUDIO_INVALID_POSITION) {
        // A position of 0.25 in a stream of length 1,000,000 seeks to 250,000; values above 1
        // count as 1.
        const double fraction = std::min(position, 1.0f);
        platform::audioChannelSetPosition(pStream,
                                          static_cast<uint64_t>(fraction * static_cast<double>(length)));
    }
}

void SoundStream::stop() {
    ensureCreated();
    if (pStream != 0) {
        platform::audioChannelStop(pStream);
    }
}

void SoundStream::release() {
    if (pStream != 0) {
        // The size has to be read before the data is dropped below, since sourceBytes is empty
        // afterwards. The stream goes before the bytes it reads from.
        streamBytes -= static_cast<int32_t>(sourceBytes().size());
        platform::audioChannelStop(pStream);
        platform::audioStreamFree(pStream);
        pStream = 0;
    }
    mappedData.reset();
    sourceData.unload();
}

void SoundStream::onRYXmodeChange(int oldMode, int newMode) {
    // The position is taken before the release because it is queried through the stream's handle.
    // On the way back play recreates the stream, and clearing resumePosition keeps a later
    // ordinary pause from seeking again.
    if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN) {
        rememberPosition();
        release();
    } else if (oldMode == MODE_PAUSED && newMode == MODE_OK && resumePosition > 0) {
        play(resumePosition);
        resumePosition = 0;
    }
}

void SoundStream::rememberPosition() {
    if (!isActive() || bSilent) {
        return;
    }
    const uint64_t length = platform::audioChannelGetLength(pStream);
    const uint64_t position = platform::audioChannelGetPosition(pStream);
    if (length > 0 && length != platform::AUDIO_INVALID_POSITION &&
        position != platform::AUDIO_INVALID_POSITION) {
        resumePosition = inverseLerpClamped(0, static_cast<float>(length), static_cast<float>(position));
    }
}

void SoundStream::onPurge() {
    // A stream that still plays keeps its data through a purge; a stopped one is loaded again by
    // ensureCreated when next used.
    if (pStream != 0 && !isActive()) {
        release();
    }
}
