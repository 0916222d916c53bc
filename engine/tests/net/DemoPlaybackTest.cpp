/*
 * Checks the demo file format and its timed playback. A test first records messages into demo.rec
 * or writes broken bytes there, then opens a playback and moves the injected clock forward to see
 * which messages come due. The recorder must be gone before the file is read.
 */
#include "core/TimeKeeper.h"
#include "io/FileStream.h"
#include "net/DemoPlayback.h"
#include "net/DemoRecorder.h"
#include "net/NetTestSupport.h"

#include <gtest/gtest.h>

namespace {

class DemoTest : public NetTest {
protected:
    std::u16string path() const { return folder.wideFile("demo.rec"); }

    // Records messages of the given lengths at 10.0, 10.5, 11.0 ... seconds.
    void record(const std::vector<int>& lengths) {
        // Recorder and stream end with this function, so the file is complete when a test opens
        // it.
        DemoRecorder recorder(std::make_unique<FileStream>(STREAM_WRITE, path()));
        double time = 10.0;
        for (int length : lengths) {
            Packet message(Packet::NETWORK, length);
            // The fill letter follows from the length, so a mixed-up record shows: 5 gives 'f' and
            // 512 gives 's'.
            const std::string bytes(static_cast<size_t>(length), static_cast<char>('a' + length % 26));
            message.writeBytes(bytes.data(), length);
            message.rewindToRead();
            message.time = time;
            time += 0.5;
            recorder.record(message);
        }
    }
    std::unique_ptr<DemoPlayback> play() {
        return std::make_unique<DemoPlayback>(std::make_unique<FileStream>(STREAM_READ, path()),
                                              (*engine)->pTimeKeeper->getTime());
    }
};

TEST_F(DemoTest, RecordsAreTimeLengthAndBytes) {
    record({0, 5, 512});
    const std::string file = readWholeFile(folder.file("demo.rec"));
    // Three headers of 12 bytes, then 0 + 5 + 512 payload bytes.
    ASSERT_EQ(file.size(), 3u * 12 + 517);
    // 10.0 as a little-endian double, then the length 0.
    EXPECT_EQ(file.substr(0, 12), std::string("\0\0\0\0\0\0\x24\x40\0\0\0\0", 12));
    // The first record has no payload, so the second starts at 12; its length follows the 8-byte
    // time.
    EXPECT_EQ(file.substr(12 + 8, 4), std::string("\x05\0\0\0", 4));
}

TEST_F(DemoTest, PlaybackDeliversEachRecordWhenItIsDue) {
    record({0, 5, 512});
    auto playback = play();
    auto first = playback->next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLength(), 0);
    // Times count from the first record: recorded at 10.0, it is due at once, and the next only
    // half a second later.
    EXPECT_EQ(playback->next(), nullptr);
    advance(0.5);
    auto second = playback->next();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(bytesOf(*second), Bytes(5, 'f'));
    EXPECT_FALSE(second->isWriting());
    EXPECT_FALSE(playback->bEnded);
    advance(0.5);
    auto third = playback->next();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getLength(), 512);
    // The end is known as soon as the last record is handed out, without another call.
    EXPECT_TRUE(playback->bEnded);
    EXPECT_EQ(playback->next(), nullptr);
}

TEST_F(DemoTest, ABrokenFileEndsThePlayback) {
    // The byte counts are given explicitly because the texts contain zeros. The first case
    // promises 9 bytes and has 3, the second has length -1, and the third claims 0x00040001 =
    // 262145 bytes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut in the bytes", std::string("\0\0\0\0\0\0\x24\x40\x09\0\0\0abc", 15)},
        {"negative length", std::string("\0\0\0\0\0\0\x24\x40\xff\xff\xff\xff", 12)},
        {"length above a packet", std::string("\0\0\0\0\0\0\x24\x40\x01\0\x04\0", 12)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        writeWholeFile(folder.file("demo.rec"), c.bytes);
        auto playback = play();
        EXPECT_EQ(playback->next(), nullptr) << c.name;
        EXPECT_TRUE(playback->bEnded) << c.name;
    }
}

}  // namespace
