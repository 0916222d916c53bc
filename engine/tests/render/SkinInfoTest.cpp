/*
 * Checks how an image and its optional ini become a list of frames, and how that list is packed
 * into a compiled block and read back. The tests write small images into a temporary folder, read
 * them through SkinInfoFile, and compare the records or the bytes of the block. A block is five
 * 32-bit header fields followed by six per frame, so n frames take 20 + 24n bytes. Later tests
 * take the block from an archive or have it written while archives are being built.
 */
#include "core/Ryx.h"
#include "io/ByteBuffer.h"
#include "io/FileManager.h"
#include "io/WadWriter.h"
#include "render/SkinInfo.h"
#include "render/SkinInfoFile.h"
#include "support/ImageTestSupport.h"

namespace {

// The bytes are copied out because the ByteBuffer is freed when this function returns.
Bytes blockBytes(const SkinInfo& info) {
    const std::unique_ptr<ByteBuffer> block = info.toBlock();
    return Bytes(block->data, block->data + block->size);
}

Bytes fields(std::initializer_list<int32_t> values) {
    Bytes bytes;
    for (int32_t value : values) {
        appendInt32(bytes, value);
    }
    return bytes;
}

} // namespace

class SkinInfoTest : public ArchiveTest {
  protected:
    // The base set-up has to come first, since the file manager changed here is reached through
    // ryx. With bUseWad off, reads go to the loose files that the tests write.
    void SetUp() override {
        ArchiveTest::SetUp();
        ryx->pFileManager->bUseWad = false;
    }

    void write(const std::string& name, const Bytes& bytes) { writeFileBytes(folder / name, bytes); }
    void writeText(const std::string& name, const std::string& text) { write(name, bytesOf(text)); }
};

TEST_F(SkinInfoTest, ImageWithoutIniIsOneWholeFrame) {
    write("tile.tga", TgaFile{64, 32, std::vector<UColor>(64 * 32)}.bytes());
    write("tile.bmp", BmpFile{64, 32, std::vector<UColor>(64 * 32)}.bytes());
    write("tile.jpg", jpegFile(64, 32, JCS_RGB, 3));
    // clang-format off
    const Bytes tga = {0x01, 0, 0, 0,  0x40, 0, 0, 0,  0x20, 0, 0, 0,  0x01, 0, 0, 0,  0x01, 0, 0, 0,
                       0, 0, 0, 0,  0, 0, 0, 0,  0x40, 0, 0, 0,  0x20, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0};
    // clang-format on
    Bytes opaque = tga;
    // Byte 12 is the lowest byte of the fourth header field, the alpha flag. It is 1 for the TGA
    // and 0 for the BMP and JPEG; the rest of the block is the same.
    opaque[12] = 0;
    EXPECT_EQ(blockBytes(SkinInfoFile::read(u"tile.tga")), tga);
    EXPECT_EQ(blockBytes(SkinInfoFile::read(u"tile.bmp")), opaque);
    EXPECT_EQ(blockBytes(SkinInfoFile::read(u"tile.jpg")), opaque);
}

TEST_F(SkinInfoTest, IniSectionsBecomeFramesInOrder) {
    write("hero.tga", TgaFile{40, 20, std::vector<UColor>(40 * 20)}.bytes());
    // The sections stand in reverse order, so the expected records show that the number in the
    // name decides the place, not the position in the file. An origin_adjust key that is left out
    // counts as 0.
    writeText("hero.tga.ini",
              "[Skin 1]\r\nleft=20\r\ntop=0\r\nwidth=20\r\nheight=20\r\norigin_adjust_y=-3\r\n"
              "[Skin 0]\r\nleft=0\r\ntop=2\r\nwidth=20\r\nheight=18\r\norigin_adjust_x=4\r\n");
    const SkinInfo info = SkinInfoFile::read(u"hero.tga");
    EXPECT_EQ(info.records, (std::vector<SkinRecord>{{0, 2, 20, 18, 4, 0}, {20, 0, 20, 20, 0, -3}}));
    const Bytes block = blockBytes(info);
    ASSERT_EQ(block.size(), 20u + 48);
    EXPECT_EQ(readInt32LE(block.data() + 16), 2);
}

TEST_F(SkinInfoTest, IniFaultsAreFatal) {
    write("hero.tga", TgaFile{8, 8, std::vector<UColor>(64)}.bytes());
    // Unlike the origin adjustments, width has no default: Skin 1 lacks it and the read fails.
    writeText("hero.tga.ini",
              "[Skin 0]\nleft=0\ntop=0\nwidth=8\nheight=8\n[Skin 1]\nleft=0\ntop=0\nheight=8\n");
    EXPECT_NE(fatalErrorOf([] {
                  SkinInfoFile::read(u"hero.tga");
              }).find("Key 'width' could not be found in section 'Skin 1'."),
              std::string::npos);
    writeText("hero.tga.ini",
              "[Skin 0]\nleft=0\ntop=0\nwidth=8\nheight=8\n[Skin 2]\nleft=0\ntop=0\nwidth=8\nheight=8\n");
    EXPECT_NE(fatalErrorOf([] { SkinInfoFile::read(u"hero.tga"); }).find("in section 'Skin 1'."),
              std::string::npos)
        << "frames are numbered without gaps";
    EXPECT_NE(fatalErrorOf([] { SkinInfoFile::read(u"missing.tga"); }).find("missing.tga"),
              std::string::npos);
}

TEST_F(SkinInfoTest, BlockLengthMustMatchItsCount) {
    const Bytes valid = blockBytes(SkinInfo::wholeImage(64, 32, true));
    // A size below 20 leaves no room for the count at bytes 16 to 19, so only the length is
    // changed then.
    const auto changed = [&valid](size_t size, int32_t count) {
        Bytes bytes = valid;
        bytes.resize(size);
        if (size >= 20) {
            putInt32(bytes, 16, count);
        }
        return bytes;
    };
    // One record needs exactly 20 + 24 = 44 bytes, so a byte less or any other count is refused.
    // For the largest count the needed length does not fit 32 bits: 20 + 24 * 2147483647 would
    // wrap to -4.
    const struct {
        Bytes bytes;
        std::string message;
    } cases[] = {
        {changed(19, 1), "Skin information 'x.preload' is too short for its header: 19 bytes."},
        {changed(43, 1), "Skin information 'x.preload' is damaged: 43 bytes for 1 records."},
        {changed(44, 2), "Skin information 'x.preload' is damaged: 44 bytes for 2 records."},
        {changed(44, 0), "Skin information 'x.preload' is damaged: 44 bytes for 0 records."},
        {changed(44, -1), "Skin information 'x.preload' is damaged: 44 bytes for -1 records."},
        {changed(44, 0x7FFFFFFF), "44 bytes for 2147483647 records."},
    };
    for (const auto& c : cases) {
        const std::string error =
            fatalErrorOf([&c] { SkinInfo::fromBlock(c.bytes.data(), c.bytes.size(), u"x.preload"); });
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    Bytes flagged = valid;
    // These bytes make the alpha field 256, which is not zero as a whole although its lowest byte
    // is.
    flagged[12] = 0;
    flagged[13] = 1;
    const SkinInfo read = SkinInfo::fromBlock(flagged.data(), flagged.size(), u"x.preload");
    EXPECT_FALSE(read.bHasAlpha) << "only the lowest byte of the alpha field counts";
    EXPECT_EQ(read.records, (std::vector<SkinRecord>{{0, 0, 64, 32, 0, 0}}));
}

TEST_F(SkinInfoTest, ArchivesCarryTheCompiledBlock) {
    WadWriter writer(u"skins.dat", false);
    // A header with a count of 1 and one record, 44 bytes. Dropping the last byte gives the second
    // entry 43 bytes under the same count. The archive holds no images, so the block alone must be
    // enough to read the frames.
    Bytes block = fields({1, 10, 10, 0, 1, 2, 3, 4, 5, 6, 7});
    writer.addFile(u"art/a.tga.ini.preload", block);
    block.pop_back();
    writer.addFile(u"art/b.tga.ini.preload", block);
    ASSERT_TRUE(writer.write(wide(folder / "skins.dat")));
    ryx->pFileManager->bUseWad = true;
    ryx->pFileManager->useWad(wide(folder / "skins.dat"));
    EXPECT_EQ(SkinInfoFile::read(u"art/a.tga").records, (std::vector<SkinRecord>{{2, 3, 4, 5, 6, 7}}));
    EXPECT_NE(fatalErrorOf([] {
                  SkinInfoFile::read(u"art/b.tga");
              }).find("'art/b.tga.ini.preload' is damaged: 43 bytes for 1 records."),
              std::string::npos);
}

TEST_F(SkinInfoTest, BuildingArchivesWritesAndRecordsThePreloadFile) {
    write("tile.tga", TgaFile{2, 2, std::vector<UColor>(4)}.bytes());
    FileManager& files = *ryx->pFileManager;
    // In this mode a read also writes the block beside the image and enters its name in wadTable.
    files.bCreateWads = true;
    SkinInfoFile::read(u"tile.tga");
    EXPECT_EQ(readFileBytes(folder / "tile.tga.ini.preload"), blockBytes(SkinInfo::wholeImage(2, 2, true)));
    EXPECT_TRUE(files.wadTable.contains(u"tile.tga.ini.preload"));
    files.bCreateWads = false;
    files.wadTable.clear();
}

TEST_F(SkinInfoTest, RecordsGiveSourceRectAndAnchor) {
    const SkinRecord record{3, 5, 33, 20, 0, 0};
    // PixelRect is ordered left, top, bottom, right: bottom is 5 + 20 = 25 and right is 3 + 33 =
    // 36.
    EXPECT_EQ(record.sourceRect(), (PixelRect{3, 5, 25, 36}));
    // An odd width moves the anchor by -0.5 and an odd height by +0.5; even sizes leave it at 0.
    EXPECT_EQ(record.anchor(1), V3(-0.5f, 0, 0));
    EXPECT_EQ((SkinRecord{0, 0, 32, 21, 0, 0}.anchor(1)), V3(0, 0.5f, 0));
    // The adjustments are divided by the argument and x changes sign: 4 / 2 gives -2, and -2 / 2
    // gives -1.
    EXPECT_EQ((SkinRecord{0, 0, 32, 32, 4, -2}.anchor(2)), V3(-2, -1, 0));
}
