// ryxtool worldmap: the world map's route and markers, and with a profile file what the map shows of a
// player's progress. Writes nothing.

#include "RyxToolCommands.h"
#include "ToolSupport.h"
#include "app/NumberFormat.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ByteBuffer.h"
#include "io/MemoryIniFile.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "language/TextEscapes.h"
#include "level/ContextValley.h"
#include "level/ValleyBubble.h"
#include "object/EventDispatcher.h"
#include "records/ProfileManager.h"
#include "util/StringUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Needs neither a profile nor a language. Markers are numbered from 0, like the levels in the
// progress part.
void printRoute() {
    std::printf("pathLength %.4f\n", static_cast<double>(ContextValley::routeLength()));
    for (int level = 0; level < ContextValley::MARKER_COUNT; ++level) {
        const V3 at = ContextValley::markerPosition(level);
        std::printf("marker %d %.4f %.4f\n", level, static_cast<double>(at.x), static_cast<double>(at.y));
    }
}

// Fills the shared ryx object with what text lookups need, using an empty ini file in memory so
// that no stored settings are read. It must run before printProgress, which takes its texts from
// ryx->pLanguage.
void startLanguage() {
    ryx->pConfig = std::make_unique<MemoryIniFile>(ByteBuffer());
    ryx->pEventDispatcher = std::make_unique<EventDispatcher>();
    ryx->pRyxInput = std::make_unique<RyxInput>();
    ryx->pLanguage = std::make_unique<Language>();
    getLanguage()->setLanguage(0);
}

void printLevel(const ProfileData& profile, int level) {
    const LevelStats& record = profile.levels[static_cast<size_t>(level)];
    // A completed level is shown even if its unlocked flag is clear: unlocked 0 and completed 1
    // give shown 1.
    const bool bShown = record.bUnlocked || record.bCompleted;
    std::printf("level %d unlocked %d completed %d shown %d plays %d title %s", level,
                record.bUnlocked ? 1 : 0, record.bCompleted ? 1 : 0, bShown ? 1 : 0, record.plays,
                quotedText(ProfileData::levelNumberToTitle(level)).c_str());
    // The rating continues the same line, which is why the line break is printed separately.
    if (record.bCompleted) {
        std::printf(" rating %s", quotedText(formatPercentTenths(record.totalScore)).c_str());
    }
    std::printf("\n");
    if (!record.bCompleted) {
        return;
    }
    // Rows are numbered from 1 and the last number is included. They appear only for completed
    // levels.
    for (int k = 1; k <= ValleyBubble::ROW_COUNT; ++k) {
        const ValleyBubble::Row row = ValleyBubble::row(k, record);
        std::printf("row %d %s %s dimmed %d full %d record %d\n", k, quotedText(row.label).c_str(),
                    quotedText(row.value).c_str(), row.bDimmed ? 1 : 0, row.bFull ? 1 : 0,
                    row.bRecord ? 1 : 0);
    }
}

void printProgress(const ProfileData& profile) {
    std::printf("selected %d\n", profile.currentLevel);
    std::printf("picture world%d\n", profile.getHighestReachedLevel());
    // The translated text is the pattern here: it receives the points first and the percentage
    // second.
    const std::u16string total =
        formatString(ryx->pLanguage->getText(StringId::TOTALSCORE), formatThousands(profile.totals.points),
                     formatPercentTenths(profile.totals.totalScore));
    std::printf("total %s\n", quotedText(total).c_str());
    for (int level = 0; level < ProfileData::NUMLEVELS; ++level) {
        printLevel(profile, level);
    }
}

// The slot of "--slot N", or -1 when the option is absent; false when it is malformed.
bool parseSlot(const std::vector<std::string>& args, int& slot) {
    // Set before any test, so a malformed option leaves -1 as well.
    slot = -1;
    if (args.size() == 1) {
        return true;
    }
    if (args.size() != 3 || args[1] != "--slot") {
        return false;
    }
    char* end = nullptr;
    const long value = std::strtol(args[2].c_str(), &end, 10);
    // "3x" is refused because parsing stops at the x. The empty text needs its own test: it would
    // give 0 with end already at the closing null, and so pass as slot 0.
    if (args[2].empty() || *end != '\0' || value < 0 || value >= ProfileManager::NUM_SLOTS) {
        return false;
    }
    slot = static_cast<int>(value);
    return true;
}

} // namespace

int runWorldMapCommand(const std::vector<std::string>& args) {
    int slot = -1;
    // parseSlot expects the file name in args[0], so it is skipped when there are no arguments and
    // just the route is wanted.
    if (args.size() > 3 || (!args.empty() && !parseSlot(args, slot))) {
        return RYXTOOL_EXIT_USAGE;
    }
    std::vector<uint8_t> record;
    // The file is read before anything is printed, so a failure leaves no partial output.
    if (!args.empty() && !readUserRecord(args[0], getProfileFileName(), ProfileManager::SIZE, record)) {
        return RYXTOOL_EXIT_FAULT;
    }
    printRoute();
    if (args.empty()) {
        return EXIT_SUCCESS;
    }
    startLanguage();
    ProfileManager profiles{ProfileManager::FreeSlotsOnly{}};
    profiles.readFrom(record.data());
    // Validated before a slot is picked, because currentProfile comes from the file and serves as
    // an index below.
    profiles.validate();
    // A slot given on the command line wins over the profile's own choice. 0 is a real slot, hence
    // the comparison with -1 as the absent value.
    printProgress(profiles.slots[static_cast<size_t>(slot >= 0 ? slot : profiles.currentProfile)]);
    return EXIT_SUCCESS;
}
