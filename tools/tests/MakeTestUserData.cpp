// Writes the user files that the ryxtool userdata test reads: a settings and high-score file and a
// profile file, each sound, and damaged copies of the settings file.
// Usage: make_test_userdata FOLDER

#include "io/SignedDataFile.h"
#include "records/GameConfiguration.h"
#include "records/ProfileManager.h"
#include "util/Random.h"

#include <ryx/platform/Clock.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

// main hands this to the platform's C time source, so code that reads that clock gets the same
// second in each run.
constexpr int64_t FIXED_TIME = 1'700'000'000;

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The key is the hash of the file name with "1.11" appended, so the same record signed under
// another name gets another digest; renamed.hst is made that way.
std::vector<uint8_t> signedImage(const std::vector<uint8_t>& record, const std::u16string& name) {
    SignedDataFile file;
    file.pack(record.data(), static_cast<uint32_t>(record.size()), hashFileName(name + u"1.11"));
    return file.image();
}

std::vector<uint8_t> settingsRecord() {
    GameConfiguration settings{GameConfiguration::DefaultsOnly{}};
    settings.insertHighScore(1234, 3, 95, 900, true, u"Ann \"the\" Elf");
    settings.insertHighScore(500, 5, 120, 640, false, u"Bo");
    settings.insertHighScore(700, 7, 80, 820, true, u"Cy");
    // Written past insertHighScore, so only the points of entry 7 change and its other fields keep
    // what they held.
    settings.highScores[7].points = 7000;
    settings.maxFps = 7;
    settings.keyBindings[GameConfiguration::MAP].alternative = 999;
    const auto bytes = settings.toBytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> profileRecord() {
    // Seeded before the profiles exist, so that random draws made while building them repeat from
    // run to run.
    seedRandomGenerator(1);
    ProfileManager profiles{ProfileManager::FreeSlotsOnly{}};
    profiles.addProfile(u"Ann");
    profiles.addProfile(u"Bo");
    LevelStats run;
    run.parTime = 60;
    run.time = 75;
    run.presentsNeeded = 9;
    run.presentsDelivered = 7;
    profiles.slots[0].levels[0].mergeBest(run);
    profiles.slots[0].levels[0].bCompleted = true;
    // Puts a non-finite double into the second profile's record, beside the ordinary numbers of
    // the first.
    profiles.slots[1].levels[2].totalTime = std::numeric_limits<double>::infinity();
    profiles.deleteProfile(9);
    const auto bytes = profiles.toBytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: make_test_userdata FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    // Set before either record is built, so that neither can pick up the real time.
    platform::setCTimeSource([] { return FIXED_TIME; });
    const std::vector<uint8_t> settings = settingsRecord();
    const std::vector<uint8_t> image = signedImage(settings, u"FVL.hst");
    writeFile(folder + "FVL.hst", image);
    writeFile(folder + "FVL.pro", signedImage(profileRecord(), u"FVL.pro"));

    std::vector<uint8_t> flipped = image;
    // One bit changes and the length stays, so only a check of the content can tell this copy from
    // the sound file.
    flipped[100] ^= 1;
    writeFile(folder + "flipped.hst", flipped);
    writeFile(folder + "short.hst", std::vector<uint8_t>(image.begin(), image.begin() + 66));
    std::vector<uint8_t> longer = image;
    // One byte more than the largest image a record of this size may have; resize fills the added
    // bytes with zeros.
    longer.resize(SignedDataFile::maxImageSize(GameConfiguration::SIZE) + 1);
    writeFile(folder + "long.hst", longer);
    writeFile(folder + "renamed.hst", signedImage(settings, u"FVL.pro"));
    // The record loses its last byte before packing, so the signature matches and only the
    // record's size is wrong.
    writeFile(folder + "cut.hst",
              signedImage(std::vector<uint8_t>(settings.begin(), settings.end() - 1), u"FVL.hst"));
    // A sound header and record length over bytes that are no zlib stream.
    std::vector<uint8_t> garbage(image.begin(), image.begin() + SignedDataFile::HEADER_SIZE + 4);
    garbage.insert(garbage.end(), 40, 0xAB);
    // The digest covers what follows the header, here 4 length bytes and 40 filler bytes. Without
    // a matching digest the file would already fail as badly signed, before its zlib data
    // mattered.
    const Md5Digest digest =
        md5DigestWithKey(hashFileName(u"FVL.hst1.11"), garbage.data() + SignedDataFile::HEADER_SIZE,
                         garbage.size() - SignedDataFile::HEADER_SIZE);
    std::copy(digest.begin(), digest.end(), garbage.begin() + SignedDataFile::DIGEST_OFFSET);
    writeFile(folder + "garbage.hst", garbage);
    writeFile(folder + "other.dat", image);
    return 0;
}
