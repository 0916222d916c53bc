// ryxtool userdata FILE --set FIELD=VALUE...: prepares a settings and high-score file, for tests.

#include "RyxToolCommands.h"
#include "io/SignedDataFile.h"
#include "records/GameConfiguration.h"
#include "util/StringUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

using Setter = std::function<bool(GameConfiguration&, const std::string&)>;

// Only the form a number prints back as is taken: the text is parsed, printed with %d and
// compared. "7" and "-7" pass, while "007", "+7" and the empty text are refused, so two spellings
// never stand for one value.
std::optional<int32_t> integer(const std::string& text) {
    const std::optional<int> value = scanInt(utf8ToWide(text));
    if (!value || formatString(u"%d", *value) != utf8ToWide(text)) {
        return std::nullopt;
    }
    return *value;
}

// The setter keeps the member pointer and applies it to the configuration it is later called with.
// A refused text leaves the field as it was.
Setter integerField(int32_t GameConfiguration::*field) {
    return [field](GameConfiguration& c, const std::string& text) {
        const std::optional<int32_t> value = integer(text);
        if (value) {
            c.*field = *value;
        }
        return value.has_value();
    };
}

// Only the exact words "true" and "false" count; "1" or "True" is refused rather than read as
// false.
Setter flagField(bool GameConfiguration::*field) {
    return [field](GameConfiguration& c, const std::string& text) {
        if (text != "true" && text != "false") {
            return false;
        }
        c.*field = text == "true";
        return true;
    };
}

// The size is tested first because both characters are indexed below. They are stored as typed,
// with no change of case.
bool setCountryCode(GameConfiguration& c, const std::string& text) {
    if (text.size() != 2) {
        return false;
    }
    c.countryCode = {text[0], text[1]};
    return true;
}

// Built at the first call and shared afterwards. The keys are matched exactly, case included, and
// a new plain setting needs only another line here.
const std::map<std::string, Setter>& settingFields() {
    static const std::map<std::string, Setter> fields = {
        {"detail", integerField(&GameConfiguration::detail)},
        {"maxFps", integerField(&GameConfiguration::maxFps)},
        {"bFullScreen", flagField(&GameConfiguration::bFullScreen)},
        {"soundVolume", integerField(&GameConfiguration::soundVolume)},
        {"musicVolume", integerField(&GameConfiguration::musicVolume)},
        {"bMuteAudio", flagField(&GameConfiguration::bMuteAudio)},
        {"bNetworkConfigured", flagField(&GameConfiguration::bNetworkConfigured)},
        {"countryIndex", integerField(&GameConfiguration::countryIndex)},
        {"countryCode", setCountryCode},
    };
    return fields;
}

// "highScores[N].FIELD": the entry's field; the entry is signed again.
bool setHighScoreField(GameConfiguration& c, const std::string& name, const std::string& text) {
    int index = -1;
    char field[32] = {};
    // Both conversions must succeed: "highScores[3].points" gives 3 and "points", while
    // "highScores[3]" fills only the index and is refused. %31s leaves room for the closing null
    // in field, and the range test must come before the index reaches the array.
    if (std::sscanf(name.c_str(), "highScores[%d].%31s", &index, field) != 2 || index < 0 ||
        index >= GameConfiguration::NUM_HIGHSCORES) {
        return false;
    }
    HIGHSCOREENTRY& entry = c.highScores[index];
    const std::string member = field;
    if (member == "name") {
        entry.name = utf8ToWide(text);
    } else {
        const std::optional<int32_t> value = integer(text);
        int32_t HIGHSCOREENTRY::*target = member == "points"        ? &HIGHSCOREENTRY::points
                                          : member == "score"       ? &HIGHSCOREENTRY::score
                                          : member == "timeSeconds" ? &HIGHSCOREENTRY::timeSeconds
                                                                    : nullptr;
        // Number and member are both checked before the write, so a refusal leaves the entry and
        // its digest untouched.
        if (!value || !target) {
            return false;
        }
        entry.*target = *value;
    }
    // The digest is cleared first so that the new one cannot depend on the old, and it is computed
    // after the field has changed so that it covers the new value.
    entry.digest = {};
    entry.digest = entry.computeDigest(HIGHSCORE_SIGN_CONSTANT);
    return true;
}

// The split is at the first '=', so a value may contain more of them: "highScores[0].name=a=b"
// sets the name to "a=b".
bool setField(GameConfiguration& c, const std::string& assignment) {
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    const std::string name = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (name.rfind("highScores[", 0) == 0) {
        return setHighScoreField(c, name, value);
    }
    const auto found = settingFields().find(name);
    return found != settingFields().end() && found->second(c, value);
}

} // namespace

int runUserDataSetCommand(const std::vector<std::string>& args) {
    // The file is args[0] and the assignments start at args[2], so three arguments mean at least
    // one assignment.
    if (args.size() < 3) {
        return RYXTOOL_EXIT_USAGE;
    }
    const std::filesystem::path path(args[0]);
    const std::u16string name = utf8ToWide(path.filename().string());
    if (name != getHighScoreFileName()) {
        std::fprintf(stderr, "ryxtool: userdata --set: only %s can be set.\n",
                     wideToUtf8(getHighScoreFileName()).c_str());
        return RYXTOOL_EXIT_USAGE;
    }
    // A bare file name has an empty parent path, which becomes the current folder.
    const std::u16string folder = utf8ToWide(path.parent_path().empty() ? "." : path.parent_path().string());
    GameConfiguration configuration{GameConfiguration::DefaultsOnly{}};
    std::array<uint8_t, GameConfiguration::SIZE> image{};
    const UserFileState state =
        readSignedDataFile(folder, name, GameConfiguration::VERSION, image.data(), GameConfiguration::SIZE);
    // Tested before anything is changed, so that an existing file that cannot be read is not
    // replaced by defaults.
    if (!maySaveOver(state)) {
        std::fprintf(stderr, "ryxtool: %s: exists but cannot be read; left as it is\n", args[0].c_str());
        return RYXTOOL_EXIT_FAULT;
    }
    // In the other states that get this far the configuration keeps its defaults, and the
    // assignments apply to those.
    if (state == UserFileState::Loaded) {
        configuration.readFrom(image.data());
    }
    // Assignments apply in order, so the last one for a field wins. The first refusal returns
    // before the save, which leaves the file on disk as it was even if earlier assignments
    // succeeded.
    for (size_t i = 2; i < args.size(); ++i) {
        if (!setField(configuration, args[i])) {
            std::fprintf(stderr, "ryxtool: userdata --set: cannot set '%s'\n", args[i].c_str());
            return RYXTOOL_EXIT_USAGE;
        }
    }
    image = configuration.toBytes();
    if (!saveSignedDataFile(folder, name, GameConfiguration::VERSION, image.data(),
                            GameConfiguration::SIZE)) {
        std::fprintf(stderr, "ryxtool: %s: could not be written\n", args[0].c_str());
        return RYXTOOL_EXIT_FAULT;
    }
    return EXIT_SUCCESS;
}
