/*
 * Follows a SoundStream through the life of its audio channel, which is opened on construction and
 * given up when the device is lost, on release() or in a purge. Freezing the engine frees the
 * channel but notes the position of music that is still heard, and the return to normal running
 * opens it again and plays on from there. The tally streamBytes is global, so tests compare it
 * with its value before the stream existed. Channel positions are in bytes, two per frame, while
 * play() and the resume position use seconds.
 */
#include "audio/SoundStream.h"

#include "audio/AudioEngineFixture.h"
#include "core/Ryx.h"
#include "io/WadWriter.h"
#include "support/FatalErrorCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace audiotest;
using namespace platform;

// One second of mono 16-bit music at the test rate: 20000 bytes.
constexpr uint64_t MUSIC_BYTES = 2 * AudioEngineTest::RATE;

class SoundStreamTest : public AudioEngineTest {
  protected:
    // Walks the modes one step at a time, down to frozen and back. The channel and the file data
    // in memory must both be gone at the frozen step, and stepMode() tells every object, not just
    // the one passed in.
    void loseAndRestoreDevice(SoundStream& music) {
        stepMode(MODE_OK, MODE_PAUSED);
        stepMode(MODE_PAUSED, MODE_FROZEN);
        EXPECT_EQ(music.pStream, 0u);
        EXPECT_EQ(music.sourceData.data, nullptr);
        stepMode(MODE_FROZEN, MODE_PAUSED);
        stepMode(MODE_PAUSED, MODE_OK);
    }
};

TEST_F(SoundStreamTest, MusicResumesWhereItWasAfterTheDeviceWasLost) {
    startAudioAtTestRate();
    const int32_t bytesBefore = streamBytes;
    SoundStream music(SoundStream::FLAG_LOOP, writeWav("music.wav", RATE));
    music.play(0);
    const int32_t fileBytes = streamBytes - bytesBefore;
    // The tally counts the whole file, so the WAV header makes it larger than the samples alone.
    EXPECT_GT(fileBytes, static_cast<int32_t>(MUSIC_BYTES));
    pull(RATE * 4 / 10);
    stepMode(MODE_OK, MODE_PAUSED);
    stepMode(MODE_PAUSED, MODE_FROZEN);
    // 4000 frames at 10000 per second are 0.4 seconds, which is byte 8000 of 20000 after the
    // resume.
    EXPECT_FLOAT_EQ(music.resumePosition, 0.4f);
    EXPECT_EQ(streamBytes, bytesBefore);
    stepMode(MODE_FROZEN, MODE_PAUSED);
    EXPECT_EQ(music.pStream, 0u) << "resumed before the engine runs";
    stepMode(MODE_PAUSED, MODE_OK);
    ASSERT_NE(music.pStream, 0u);
    EXPECT_EQ(audioChannelIsActive(music.pStream), AUDIO_ACTIVE_PLAYING);
    EXPECT_EQ(audioChannelGetPosition(music.pStream), MUSIC_BYTES * 4 / 10);
    // The saved position is used up by the resume.
    EXPECT_EQ(music.resumePosition, 0.0f);
    EXPECT_EQ(streamBytes, bytesBefore + fileBytes);
}

TEST_F(SoundStreamTest, MusicStoredWholeInAnArchivePlaysFromTheArchiveWithoutACopyInMemory) {
    startAudioAtTestRate();
    const std::vector<uint8_t> wav = makeWav(sineWave(440, RATE, RATE, 1), 1, RATE);
    WadWriter writer(u"music.dat", false);
    writer.addFile(u"sfx/music.wav", wav);
    ASSERT_TRUE(writer.write(home.folder.wideFile("music.dat")));
    FileManager& files = *engine->pFileManager;
    files.useWad(home.folder.wideFile("music.dat"));
    // The fixture limits reading to the disk, so this must be off for the name inside the archive
    // to be found.
    files.bDiskOnly = false;
    const int32_t bytesBefore = streamBytes;
    SoundStream music(SoundStream::FLAG_LOOP, u"sfx/music.wav");
    music.play(0);
    ASSERT_NE(music.pStream, 0u);
    // No copy is held in memory, yet the tally still includes the full size of the file.
    EXPECT_EQ(music.sourceData.data, nullptr);
    EXPECT_EQ(streamBytes, bytesBefore + static_cast<int32_t>(wav.size()));
    // 15000 frames of a 10000-frame loop end 5000 frames into the second pass, which is half of
    // the music's bytes.
    pull(RATE * 3 / 2);
    EXPECT_EQ(audioChannelIsActive(music.pStream), AUDIO_ACTIVE_PLAYING);
    EXPECT_EQ(audioChannelGetPosition(music.pStream), MUSIC_BYTES / 2) << "looped once";
    music.release();
    EXPECT_EQ(streamBytes, bytesBefore);
    files.bDiskOnly = true;
}

TEST_F(SoundStreamTest, MusicSilencedOrStoppedBeforeTheLossDoesNotResume) {
    startAudioAtTestRate();
    SoundStream faded(SoundStream::FLAG_LOOP, writeWav("faded.wav", RATE));
    SoundStream stopped(SoundStream::FLAG_LOOP, writeWav("stopped.wav", RATE));
    faded.play(0);
    stopped.play(0);
    pull(1000);
    faded.setVolume(0, 0);
    stopped.stop();
    loseAndRestoreDevice(faded);
    // Back in normal running, no channel exists for either one: neither the silenced nor the
    // stopped music was opened again.
    EXPECT_EQ(faded.pStream, 0u);
    EXPECT_EQ(stopped.pStream, 0u);
}

TEST_F(SoundStreamTest, PlayLeavesAHeardStreamAloneAndRestartsAFadingOne) {
    startAudioAtTestRate();
    SoundStream music(SoundStream::FLAG_LOOP, writeWav("music.wav", RATE));
    music.play(0);
    pull(1000);
    music.play(0);
    // 1000 frames are 2000 bytes; a restart by the second play() would have put the position back
    // to 0.
    EXPECT_EQ(audioChannelGetPosition(music.pStream), 2000u);

    // The fade takes a full second and only a tenth of it is pulled, so play() meets a channel
    // that still sounds but is on its way out.
    music.setVolume(0, 1.0);
    pull(1000);
    music.play(0.5f);
    EXPECT_FALSE(music.bSilent);
    EXPECT_FALSE(audioChannelIsSliding(music.pStream, AUDIO_ATTRIB_VOL));
    EXPECT_EQ(audioChannelGetPosition(music.pStream), MUSIC_BYTES / 2);
    // Two seconds are longer than the cancelled fade had left, so a remnant of it would have ended
    // the channel by now.
    pull(RATE * 2);
    EXPECT_EQ(audioChannelIsActive(music.pStream), AUDIO_ACTIVE_PLAYING);
}

TEST_F(SoundStreamTest, PurgeFreesOnlyAStreamThatIsNotPlaying) {
    startAudioAtTestRate();
    SoundStream jingle(0, writeWav("jingle.wav", 1000));
    jingle.play(0);
    jingle.onPurge();
    EXPECT_NE(jingle.pStream, 0u);
    // The jingle does not loop, so 1100 frames carry it past its 1000 and it ends by itself.
    pull(1100);
    jingle.onPurge();
    EXPECT_EQ(jingle.pStream, 0u);
    EXPECT_EQ(jingle.sourceData.data, nullptr);
}

TEST_F(SoundStreamTest, WithAudioOffNothingIsCreatedAndNoCallFails) {
    setConfig("[RyxAudio]\r\nbNoAudio=Yes\r\n");
    startAudio();
    SoundStream music(SoundStream::FLAG_LOOP, writeWav("music.wav", RATE));
    engine->pRyxAudio->setMusic(&music);
    music.setVolume(0.5f, 1.0);
    engine->pRyxAudio->fadeMusic(0, 1.0);
    EXPECT_EQ(music.pStream, 0u);
    // With no channel to act on, the calls must also leave no error code behind.
    EXPECT_EQ(audioErrorGetCode(), AUDIO_OK);
}

TEST_F(SoundStreamTest, ADamagedFileIsFatalWithTheFailedCall) {
    startAudioAtTestRate();
    // The text begins with the Ogg signature, but no valid page follows it.
    writeWholeFile(home.folder.file("broken.ogg"), "OggS not really");
    // Construction alone is enough to fail, since that is when the channel is created.
    const std::u16string text =
        fatalTextOf([this] { SoundStream broken(0, home.folder.wideFile("broken.ogg")); });
    EXPECT_NE(text.find(u"Statement: pStream = BASS_StreamCreateFile( true, sourceData.block.pData, 0, "
                        u"sourceData.block.size, bassFlags)\n Function: SoundStream::recreateSoundStream()"),
              std::u16string::npos)
        << wideToUtf8(text);
}

} // namespace
