// ryxtool levelend: a finished run recorded into a data folder's profiles and high scores, as the
// level's end does, with the statistics lines that follow.

#include "LevelStatsFields.h"
#include "RyxToolCommands.h"
#include "ToolSupport.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ByteBuffer.h"
#include "io/MemoryIniFile.h"
#include "io/SignedDataFile.h"
#include "language/Language.h"
#include "language/TextEscapes.h"
#include "level/LevelEnd.h"
#include "level/StatsLine.h"
#include "object/EventDispatcher.h"
#include "records/GameConfiguration.h"
#include "records/ProfileManager.h"
#include "util/StringUtils.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

struct LevelEndOptions {
    std::string folder;
    // Left empty, player and level keep what the loaded profiles hold: the current slot and that
    // slot's current level.
    std::optional<std::u16string> player;
    std::optional<int32_t> level;
    int32_t frames = 0;
    bool bCheats = false;
    LevelStats run;
};

// Accepts a decimal integer that fills the whole text. "12x" fails because parsing stops before
// the end, "+5" because from_chars takes no plus sign, and a number too large for 32 bits through
// the error code.
std::optional<int32_t> parseInt(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// The first argument is the data folder; the rest are options or FIELD=VALUE pairs in any order,
// and a repeated option overrides the earlier one. False makes the command exit with the usage
// code.
bool parseOptions(const std::vector<std::string>& args, LevelEndOptions& options) {
    if (args.empty()) {
        return false;
    }
    options.folder = args[0];
    options.run.bEmpty = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that needs a value but comes last matches none of the option branches and is
        // tried as a field instead.
        const bool bHasValue = i + 1 < args.size();
        if (arg == "--cheats") {
            options.bCheats = true;
        } else if (arg == "--player" && bHasValue) {
            options.player = utf8ToWide(args[++i]);
        } else if ((arg == "--level" || arg == "--frames") && bHasValue) {
            const std::optional<int32_t> value = parseInt(args[++i]);
            if (!value) {
                return false;
            }
            if (arg == "--level") {
                options.level = *value;
            } else {
                options.frames = *value;
            }
        } else if (!assignField(options.run, arg)) {
            std::fprintf(stderr, "ryxtool: levelend: '%s' is no option or FIELD=VALUE.\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// The language and the input-code names of the texts.
void startTexts() {
    // The configuration is built on an empty buffer, so no ini file is read from disk.
    ryx->pConfig = std::make_unique<MemoryIniFile>(ByteBuffer());
    ryx->pEventDispatcher = std::make_unique<EventDispatcher>();
    ryx->pRyxInput = std::make_unique<RyxInput>();
    // This mode is later passed to levelEndHint, so the hint is the one for mouse play.
    ryx->pRyxInput->inputMode = RyxInput::INPUT_MODE_MOUSE;
    ryx->pLanguage = std::make_unique<Language>();
    getLanguage()->setLanguage(0);
}

// The player's slot made current: the first with the name, else a new one.
void selectPlayer(ProfileManager& profiles, const std::u16string& name) {
    // Names are compared exactly. If two slots share a name the lower one is taken, and a new
    // profile is added only after all slots have been compared.
    for (int32_t slot = 0; slot < ProfileManager::NUM_SLOTS; ++slot) {
        if (profiles.getProfileName(slot) == name) {
            profiles.currentProfile = slot;
            return;
        }
    }
    profiles.addProfile(name);
}

std::string number(double value) {
    return formatDouble(value);
}

std::string position(const V3& at) {
    return number(at.x) + "," + number(at.y);
}

void printLine(size_t n, const StatsLineSpec& line) {
    // The temporary strings live until the printf call ends, so their c_str pointers stay valid
    // for it. The bool members are promoted to int, which is what %d expects.
    std::printf("line %zu=caption=%s value=%s points=%s colour=%08x pitch=%d target=%s delay=%s duration=%s "
                "star=%d trophy=%d total=%d\n",
                n, quotedText(ryx->pLanguage->getText(line.captionId)).c_str(),
                quotedText(line.value).c_str(),
                quotedText(StatsLine::pointsTextFor(line.scorePart, line.bTotal)).c_str(), line.colour,
                line.counterPitch, position(line.target).c_str(), number(line.delay).c_str(),
                number(line.duration).c_str(), line.bStar, line.bTrophy, line.bTotal);
}

void printEndText(const char* key, const LevelEndText& text) {
    std::printf("%s=%s position=%s delay=%s\n", key, quotedText(text.text).c_str(),
                position(text.position).c_str(), number(text.delay).c_str());
}

// Prints key=value pairs in a fixed order, then the statistics lines, then the hint and the
// prompt. The scores come from the run, the record flags from the stored level entry.
void printResults(const LevelStats& run, const LevelStats* best, int32_t highScore, int32_t level,
                  const GameConfiguration& configuration) {
    const std::pair<const char*, int32_t> values[] = {{"timeScore", run.timeScore},
                                                      {"presentsScore", run.presentsScore},
                                                      {"extraPresentsScore", run.extraPresentsScore},
                                                      {"itemsScore", run.itemsScore},
                                                      {"secretsScore", run.secretsScore},
                                                      {"livesScore", run.livesScore},
                                                      {"totalScore", run.totalScore},
                                                      {"averageFps", run.averageFps}};
    for (const auto& [key, value] : values) {
        std::printf("%s=%d\n", key, value);
    }
    // Stands in when the level has no stored entry, so the flags still print, with their default
    // values. It is a named local because record may refer to it until the function ends.
    const LevelStats none;
    const LevelStats& record = best ? *best : none;
    const std::pair<const char*, bool> flags[] = {{"bNewRecordPoints", record.bNewRecordPoints},
                                                  {"bNewRecordTime", record.bNewRecordTime},
                                                  {"bNewRecordPresents", record.bNewRecordPresents},
                                                  {"bNewRecordExtraPresents", record.bNewRecordExtraPresents},
                                                  {"bNewRecordItems", record.bNewRecordItems},
                                                  {"bNewRecordSecrets", record.bNewRecordSecrets},
                                                  {"bNewRecordLives", record.bNewRecordLives}};
    for (const auto& [key, value] : flags) {
        std::printf("%s=%d\n", key, value);
    }
    std::printf("highScore=%d\n", highScore);
    const std::vector<StatsLineSpec> lines = levelEndLines(run, best);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The printed numbers start at 1, while the vector starts at 0.
        printLine(i + 1, lines[i]);
    }
    // The hint and the prompt share one delay worked out from the finished lines, so the lines
    // have to be built first.
    const double after = delayAfterLines(lines);
    printEndText("hint", levelEndHint(level, ryx->pRyxInput->inputMode, after));
    printEndText("prompt", levelEndPrompt(configuration.keyBindings[GameConfiguration::FIRE].primary, after));
}

} // namespace

// Loads both signed files, applies the options, records the run in memory, saves both files and
// only then prints. A failure before the end gives an error text or the usage code and no results
// on standard output.
int runLevelEndCommand(const std::vector<std::string>& args) {
    LevelEndOptions options;
    if (!parseOptions(args, options)) {
        return RYXTOOL_EXIT_USAGE;
    }
    startTexts();
    const std::u16string folder = utf8ToWide(options.folder);
    // Starts from defaults, which stay in force unless the settings file is loaded below.
    GameConfiguration configuration(GameConfiguration::DefaultsOnly{});
    std::vector<uint8_t> image(GameConfiguration::SIZE);
    const UserFileState settingsState = readSignedDataFile(
        folder, getHighScoreFileName(), GameConfiguration::VERSION, image.data(), GameConfiguration::SIZE);
    if (settingsState == UserFileState::Loaded) {
        configuration.readFrom(image.data());
        // Validated straight after reading, before the recording or the key bindings use the
        // values.
        configuration.validate();
    }
    ProfileManager profiles(ProfileManager::FreeSlotsOnly{});
    // The buffer is reused for the second file, so it is resized to that file's size and cleared
    // before its pointer is passed on.
    image.assign(ProfileManager::SIZE, 0);
    const UserFileState profilesState = readSignedDataFile(
        folder, getProfileFileName(), ProfileManager::VERSION, image.data(), ProfileManager::SIZE);
    if (profilesState == UserFileState::Loaded) {
        profiles.readFrom(image.data());
        profiles.validate();
    }
    // Both states are checked before anything is written, so one unreadable file leaves the other
    // untouched too.
    if (!maySaveOver(settingsState) || !maySaveOver(profilesState)) {
        std::fprintf(stderr, "ryxtool: levelend: a file in %s exists but cannot be read; left as it is\n",
                     options.folder.c_str());
        return RYXTOOL_EXIT_FAULT;
    }
    // Has to happen before the profile reference below is taken, since that reference is bound to
    // the slot that is current at that moment.
    if (options.player) {
        selectPlayer(profiles, *options.player);
    }
    ProfileData& profile = profiles.slots[static_cast<size_t>(profiles.currentProfile)];
    if (options.level) {
        // Written into the profile itself and not just into a local, so recordLevelEnd sees the
        // same level in both of its arguments.
        profile.currentLevel = *options.level;
    }
    // Copied before the run is recorded, so the lookup and the hint below use the level that was
    // played even if the profile's current level changes.
    const int32_t level = profile.currentLevel;
    const int32_t highScore =
        recordLevelEnd(options.run, options.frames, options.bCheats, level, profile, configuration);
    // Both images are taken after recordLevelEnd, so that they hold its changes.
    const std::array<uint8_t, GameConfiguration::SIZE> settings = configuration.toBytes();
    const std::array<uint8_t, ProfileManager::SIZE> players = profiles.toBytes();
    // The settings go first, and the profiles are written only if that succeeded.
    if (!saveSignedDataFile(folder, getHighScoreFileName(), GameConfiguration::VERSION, settings.data(),
                            GameConfiguration::SIZE) ||
        !saveSignedDataFile(folder, getProfileFileName(), ProfileManager::VERSION, players.data(),
                            ProfileManager::SIZE)) {
        std::fprintf(stderr, "ryxtool: levelend: cannot write into %s\n", options.folder.c_str());
        return RYXTOOL_EXIT_FAULT;
    }
    // The level may come straight from the command line, so it is used as an index only if it is a
    // level number. Otherwise best is null and printResults uses its default record.
    const LevelStats* best = isLevelNumber(level) ? &profile.levels[static_cast<size_t>(level)] : nullptr;
    printResults(options.run, best, highScore, level, configuration);
    return EXIT_SUCCESS;
}
