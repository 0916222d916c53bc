// ryxtool userdata: the fields of a settings and high-score file or a profile file, checked first.

#include "LevelStatsFields.h"
#include "RyxToolCommands.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ByteBuffer.h"
#include "io/LittleEndian.h"
#include "io/MemoryIniFile.h"
#include "io/SignedDataFile.h"
#include "language/Language.h"
#include "language/TextEscapes.h"
#include "object/EventDispatcher.h"
#include "records/GameConfiguration.h"
#include "records/ProfileManager.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace {

// Part of the key: the hash covers the record's name followed by this text. checkImage() and
// readUserRecord() must use the same value, or an image that passed the check would be unpacked
// with another key.
const std::u16string FILE_VERSION = u"1.11";

std::string quoted(std::string_view utf8) {
    return "\"" + escapeText(utf8ToWide(utf8)) + "\"";
}

// Two digits per byte, zeros included, so the length of the text shows the byte count. The buffer
// has room for the digits and the terminator.
std::string hex(const uint8_t* bytes, size_t count) {
    std::string text;
    char buffer[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x", bytes[i]);
        text += buffer;
    }
    return text;
}

void line(const std::string& field, const std::string& value) {
    std::printf("%s = %s\n", field.c_str(), value.c_str());
}

// A number that loading replaces is marked with what it loads as.
void rangedLine(const std::string& field, int32_t value, const ValueRange& range) {
    const std::string mark =
        range.contains(value) ? "" : " (out of range; loads as " + std::to_string(range.fallback) + ")";
    line(field, std::to_string(value) + mark);
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

// Why the file's image cannot be this record, or nothing when it can.
std::optional<std::string> checkImage(const std::vector<uint8_t>& image, const std::u16string& name,
                                      uint32_t size) {
    // The least size covers the header and the length field, so the digest and the record length
    // can be read below without running past the end. A 10-byte file is reported as "too short (10
    // bytes)".
    const size_t minimum = SignedDataFile::HEADER_SIZE + SignedDataFile::RECORD_LENGTH_SIZE;
    if (image.size() < minimum || image.size() > SignedDataFile::maxImageSize(size)) {
        return std::string(image.size() < minimum ? "too short" : "too long") + " (" +
               std::to_string(image.size()) + " bytes)";
    }
    // The key comes from the name, so a sound file examined under another name fails the digest
    // test, not a later one.
    const uint32_t key = hashFileName(name + FILE_VERSION);
    const uint8_t* payload = image.data() + SignedDataFile::HEADER_SIZE;
    // The digest covers everything after the header, the record length field included.
    const size_t payloadLength = image.size() - SignedDataFile::HEADER_SIZE;
    Md5Digest stored;
    std::copy_n(image.begin() + SignedDataFile::DIGEST_OFFSET, stored.size(), stored.begin());
    if (!md5Equal(stored, md5DigestWithKey(key, payload, payloadLength))) {
        return "digest does not match this name and version";
    }
    const uint32_t recordLength = readLittleEndian32(payload);
    // The length must match exactly. A shorter or longer record is refused, not padded or cut.
    if (recordLength != size) {
        return "record length " + std::to_string(recordLength) + " instead of " + std::to_string(size);
    }
    // This unpacked copy is thrown away. It is made to learn whether the data inflates.
    SignedDataFile file;
    if (!file.unpack(image.data(), image.size(), key, size)) {
        return "does not inflate";
    }
    return std::nullopt;
}

// Sets up the global config, dispatcher, input and language objects, in that order, and reads the
// names after the language is chosen. The array is returned by value, so the caller's copy does
// not depend on those objects.
std::array<std::u16string, RyxInput::INPUT_CODE_COUNT> inputCodeNames() {
    ryx->pConfig = std::make_unique<MemoryIniFile>(ByteBuffer());
    ryx->pEventDispatcher = std::make_unique<EventDispatcher>();
    ryx->pRyxInput = std::make_unique<RyxInput>();
    ryx->pLanguage = std::make_unique<Language>();
    getLanguage()->setLanguage(0);
    return ryx->pRyxInput->inputCodeNames;
}

std::string digestLine(const HIGHSCOREENTRY& entry) {
    // Indexed by the numeric value of digestState(), so the order here must follow that
    // enumeration.
    static const char* const STATES[] = {"zero", "unsigned", "signed and valid", "signed and invalid"};
    return hex(entry.digest.data(), entry.digest.size()) + " (" +
           STATES[static_cast<int>(entry.digestState(HIGHSCORE_SIGN_CONSTANT))] + ")";
}

// The Winsock form: family, then port and address in network byte order, then eight zero bytes.
std::string addressLine(const std::array<uint8_t, GameConfiguration::MASTER_SERVER_ADDRESS_SIZE>& address) {
    // The port has its high byte first: bytes 31 and 144 give 31 * 256 + 144 = 8080. The family
    // below is read the other way round, low byte first, so bytes 2 and 0 give 2.
    const int port = address[2] << 8 | address[3];
    return "family " + std::to_string(address[0] | address[1] << 8) + ", " + std::to_string(address[4]) +
           "." + std::to_string(address[5]) + "." + std::to_string(address[6]) + "." +
           std::to_string(address[7]) + " port " + std::to_string(port) + ", padding " +
           hex(address.data() + 8, 8);
}

// readFrom() gets a bare pointer, so the record must hold GameConfiguration::SIZE bytes.
// readUserRecord() has made sure of that by comparing the record length.
void printSettings(const std::vector<uint8_t>& record) {
    GameConfiguration c{GameConfiguration::DefaultsOnly{}};
    c.readFrom(record.data());
    const auto names = inputCodeNames();
    line("gameId", quoted(c.gameId.text()));
    line("version", quoted(c.version.text()));
    line("reserved", hex(c.reserved.data(), c.reserved.size()));
    line("machineId", std::to_string(c.machineId) + " (replaced by this machine's id on loading)");
    // The view is built with an explicit size, since a fixed array of characters need not end in a
    // zero.
    line("countryCode", quoted(std::string_view(c.countryCode.data(), c.countryCode.size())));
    for (int i = 0; i < GameConfiguration::NUM_HIGHSCORES; ++i) {
        const HIGHSCOREENTRY& entry = c.highScores[i];
        const std::string prefix = "highScores[" + std::to_string(i) + "].";
        line(prefix + "digest", digestLine(entry));
        line(prefix + "name", quoted(entry.name.text()));
        line(prefix + "levelIndex", std::to_string(entry.levelIndex));
        line(prefix + "points", std::to_string(entry.points));
        line(prefix + "score", std::to_string(entry.score));
        line(prefix + "timeSeconds", std::to_string(entry.timeSeconds));
        line(prefix + "timestamp", std::to_string(entry.timestamp));
    }
    rangedLine("detail", c.detail, GameConfiguration::DETAIL_RANGE);
    rangedLine("maxFps", c.maxFps, GameConfiguration::MAX_FPS_RANGE);
    line("bFullScreen", flag(c.bFullScreen));
    line("bLetterbox", flag(c.bLetterbox));
    line("bBilinearFilter", flag(c.bBilinearFilter));
    line("bVSync", flag(c.bVSync));
    line("bShowFps", flag(c.bShowFps));
    rangedLine("audioQuality", c.audioQuality, GameConfiguration::AUDIO_QUALITY_RANGE);
    rangedLine("soundVolume", c.soundVolume, GameConfiguration::SOUND_VOLUME_RANGE);
    rangedLine("musicVolume", c.musicVolume, GameConfiguration::MUSIC_VOLUME_RANGE);
    line("bInGameMusic", flag(c.bInGameMusic));
    line("bMuteAudio", flag(c.bMuteAudio));
    line("bAllowCheats", flag(c.bAllowCheats));
    line("bInGameHelp", flag(c.bInGameHelp));
    line("reservedByte", std::to_string(c.reservedByte));
    line("bInGameClock", flag(c.bInGameClock));
    line("bNetworkConfigured", flag(c.bNetworkConfigured));
    line("masterServerAddress", addressLine(c.masterServerAddress));
    rangedLine("countryIndex", c.countryIndex, GameConfiguration::COUNTRY_INDEX_RANGE);
    line("countryDirection", "(" + formatDouble(c.countryDirection.x) + ", " +
                                 formatDouble(c.countryDirection.y) + ", " +
                                 formatDouble(c.countryDirection.z) + ")");
    for (int i = 0; i < GameConfiguration::NUM_KEY_BINDINGS; ++i) {
        const std::string prefix =
            "keyBindings[" + wideToUtf8(GameConfiguration::KEY_BINDING_NAMES[i]) + "].";
        const KeyBinding& fallback = GameConfiguration::DEFAULT_KEY_BINDINGS[i];
        const std::pair<const char*, int32_t> codes[] = {{"primary", c.keyBindings[i].primary},
                                                         {"alternative", c.keyBindings[i].alternative}};
        for (const auto& [slot, code] : codes) {
            // The fallback differs by binding and by slot, so the range is built anew for each
            // code. Comparing with a std::string compares the text; two char pointers would
            // compare addresses.
            const ValueRange range{0, GameConfiguration::LAST_INPUT_CODE,
                                   slot == std::string("primary") ? fallback.primary : fallback.alternative};
            // The range test also guards the lookup: a code outside it must not be used as an
            // index into names.
            const std::string name = range.contains(code)
                                         ? " \"" + escapeText(names[code]) + "\""
                                         : " (out of range; loads as " + std::to_string(range.fallback) + ")";
            line(prefix + slot, std::to_string(code) + name);
        }
    }
    rangedLine("arrowPlacement", c.arrowPlacement, GameConfiguration::ARROW_PLACEMENT_RANGE);
    line("startTime", std::to_string(c.startTime));
    line("playTime", std::to_string(c.playTime));
    line("bNewPlayerPrompt", flag(c.bNewPlayerPrompt));
}

void printLevelStats(const std::string& prefix, const LevelStats& stats) {
    for (const LevelStatsField& field : levelStatsFields()) {
        std::string value = formatField(stats, field);
        // get_if gives a pointer to the member pointer, or null when the field is not a double.
        // That is why the value is reached with two stars.
        const auto* time = std::get_if<double LevelStats::*>(&field.member);
        // Catches NaN and both infinities. The other field types cannot hold such values and are
        // printed without a mark.
        if (time && !std::isfinite(stats.**time)) {
            value += " (out of range; loads as 0)";
        }
        line(prefix + field.name, value);
    }
}

void printProfiles(const std::vector<uint8_t>& record) {
    ProfileManager profiles{ProfileManager::FreeSlotsOnly{}};
    profiles.readFrom(record.data());
    rangedLine("currentProfile", profiles.currentProfile, ProfileManager::CURRENT_PROFILE_RANGE);
    for (int i = 0; i < ProfileManager::NUM_SLOTS; ++i) {
        const ProfileData& slot = profiles.slots[i];
        const std::string prefix = "slots[" + std::to_string(i) + "]";
        // An empty name is what marks a slot as free, so whatever else the slot holds is not
        // printed.
        if (slot.name.empty()) {
            line(prefix, "free");
            continue;
        }
        line(prefix + ".name", quoted(slot.name.text()));
        line(prefix + ".profileId", std::to_string(slot.profileId));
        for (int level = 0; level < ProfileData::NUMLEVELS; ++level) {
            // The prefix grows with the nesting, giving names such as "slots[0].levels[3]." before
            // the field's own name.
            printLevelStats(prefix + ".levels[" + std::to_string(level) + "].", slot.levels[level]);
        }
        printLevelStats(prefix + ".totals.", slot.totals);
        // NO_LEVEL is both the lowest accepted value and the fallback, so it prints without a
        // mark, while a level past the last one is marked as loading as NO_LEVEL.
        rangedLine(prefix + ".currentLevel", slot.currentLevel,
                   {ProfileData::NO_LEVEL, ProfileData::NUMLEVELS - 1, ProfileData::NO_LEVEL});
    }
}

} // namespace

int runUserDataCommand(const std::vector<std::string>& args) {
    // Tested before the argument count, because the count check below accepts no form with --set.
    if (args.size() >= 2 && args[1] == "--set") {
        return runUserDataSetCommand(args);
    }
    if (args.size() != 1 && !(args.size() == 3 && args[1] == "--as")) {
        return RYXTOOL_EXIT_USAGE;
    }
    const std::string& path = args[0];
    // The name decides both the kind of record and the key. A copy stored under another file name
    // is therefore read by giving its original name after --as.
    const std::u16string name =
        utf8ToWide(args.size() == 3 ? args[2] : std::filesystem::path(path).filename().string());
    const bool bSettings = name == getHighScoreFileName();
    if (!bSettings && name != getProfileFileName()) {
        std::fprintf(stderr, "ryxtool: userdata: '%s' is neither %s nor %s; name the record with --as.\n",
                     wideToUtf8(name).c_str(), wideToUtf8(getHighScoreFileName()).c_str(),
                     wideToUtf8(getProfileFileName()).c_str());
        return RYXTOOL_EXIT_USAGE;
    }
    const uint32_t size = bSettings ? GameConfiguration::SIZE : ProfileManager::SIZE;
    std::vector<uint8_t> record;
    // The reason has already been printed by readUserRecord(), so only the exit code is left to
    // give.
    if (!readUserRecord(path, name, size, record)) {
        return RYXTOOL_EXIT_FAULT;
    }
    if (bSettings) {
        printSettings(record);
    } else {
        printProfiles(record);
    }
    return EXIT_SUCCESS;
}

// Returns false after reporting the problem on standard error, and then leaves record as it was.
// On success record holds exactly size bytes.
bool readUserRecord(const std::string& path, const std::u16string& name, uint32_t size,
                    std::vector<uint8_t>& record) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "ryxtool: %s: missing\n", path.c_str());
        return false;
    }
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (const std::optional<std::string> problem = checkImage(image, name, size)) {
        std::fprintf(stderr, "ryxtool: %s: %s\n", path.c_str(), problem->c_str());
        return false;
    }
    SignedDataFile signedFile;
    // The result needs no test: checkImage() has just unpacked the same bytes with the same key
    // and size.
    signedFile.unpack(image.data(), image.size(), hashFileName(name + FILE_VERSION), size);
    record = signedFile.record();
    return true;
}
