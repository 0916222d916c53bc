// Arbitrary record images through the settings, profile and statistics records: parsing, the
// checks loading applies, writing back, and the three score operations.

#include "records/GameConfiguration.h"
#include "records/LevelStats.h"
#include "records/ProfileManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The input repeated or cut to the record's size.
std::vector<uint8_t> image(const uint8_t* data, size_t size, size_t recordSize) {
    // The zero fill is what remains for an empty input, which also keeps i % size from dividing by
    // zero. Three bytes a, b, c in a record of five become a, b, c, a, b.
    std::vector<uint8_t> bytes(recordSize, 0);
    for (size_t i = 0; size > 0 && i < recordSize; ++i) {
        bytes[i] = data[i % size];
    }
    return bytes;
}

// The bytes must be a full record image, since the output buffer takes its size from them. The
// caller's record is left in its validated state for further use.
template <class Record> void roundTrip(Record& record, const std::vector<uint8_t>& bytes) {
    record.readFrom(bytes.data());
    record.validate();
    std::vector<uint8_t> written(bytes.size());
    record.writeTo(written.data());
    Record again = record;
    again.readFrom(written.data());
}

void scoreOperations(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> first = image(data, size, LevelStats::SIZE);
    // The second image starts halfway: with 5 bytes it uses the 3 from index 2. With one byte both
    // images are the same.
    const std::vector<uint8_t> second = image(data + size / 2, size - size / 2, LevelStats::SIZE);
    LevelStats best;
    best.readFrom(first.data());
    LevelStats run;
    run.readFrom(second.data());
    run.computeScore();
    best.mergeBest(run);
    LevelStats totals;
    totals.accumulate(best);
    totals.accumulate(run);
}

} // namespace

// The first byte picks the record; the rest is its image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t choice = data[0] % 3;
    ++data;
    --size;
    if (choice == 0) {
        GameConfiguration settings{GameConfiguration::DefaultsOnly{}};
        roundTrip(settings, image(data, size, GameConfiguration::SIZE));
        // The second argument runs from -1 to 10: a byte of 23 gives 23 % 12 - 1 = 10.
        settings.insertHighScore(size > 0 ? data[0] : 0, size > 1 ? data[1] % 12 - 1 : 0, 10, 500, true,
                                 u"F");
    } else if (choice == 1) {
        // The manager is static and outlives the input, so each run loads a new image over the
        // last one's state.
        static ProfileManager profiles{ProfileManager::FreeSlotsOnly{}};
        const std::vector<uint8_t> bytes = image(data, size, ProfileManager::SIZE);
        profiles.readFrom(bytes.data());
        profiles.validate();
        profiles.onCurrentProfileChanged();
        // currentProfile is the index as it stands after validation, so deletion follows validate.
        profiles.deleteProfile(profiles.currentProfile);
        std::vector<uint8_t> written(ProfileManager::SIZE);
        profiles.writeTo(written.data());
    } else {
        scoreOperations(data, size);
    }
    return 0;
}
