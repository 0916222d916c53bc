// ryxtool buildlevel, minimap and validate: levels built from their scripts, their map pictures and
// their checks.
#include "LevelBuildCommands.h"

#include "LevelBuilder.h"
#include "LevelToolSession.h"
#include "LevelValidator.h"
#include "RyxToolCommands.h"
#include "ScratchDataHome.h"
#include "ToolSupport.h"
#include "level/ContextLevelManager.h"
#include "level/GameServer.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Binary mode keeps the bytes as they are, so carriage returns reach the parser, which strips
// them. An empty file counts as read and gives an empty text.
bool readScript(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    bytes = content.str();
    return true;
}

// Takes "--NAME VALUE" out of the arguments; false when the name ends them.
bool takeOption(std::vector<std::string>& args, const std::string& name, std::string& value) {
    // An absent name also gives true and leaves the value untouched, so callers see it as an empty
    // string. Only the first occurrence is taken; a repeated option stays in the list and fails
    // the caller's own checks. From "minimap --program DIR IN OUT" three arguments remain.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 >= args.size()) {
                return false;
            }
            value = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return true;
        }
    }
    return true;
}

} // namespace

namespace {

// Takes its arguments by value because takeOption cuts them down. The count is tested last, when
// only the command, the script and the output path should be left.
int buildLevel(std::vector<std::string> args) {
    std::string minimap;
    std::string program;
    if (!takeOption(args, "--minimap", minimap) || !takeOption(args, "--program", program) ||
        args.size() != 3) {
        return RYXTOOL_EXIT_USAGE;
    }
    const std::string& scriptPath = args[1];
    const std::string& outPath = args[2];
    std::string text;
    if (!readScript(scriptPath, text)) {
        return fault("cannot read " + scriptPath);
    }
    // The script is parsed before the game is loaded, so a mistake in its syntax is reported
    // without starting an engine.
    LevelBuilder builder(scriptPath);
    std::string failure;
    if (!builder.parse(text, failure)) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return RYXTOOL_EXIT_FAULT;
    }
    // Declared before the session so that it exists when the engine starts and goes away only
    // after the engine has ended.
    ScratchDataHome home;
    LevelToolSession session(program);
    if (!session.bLoaded) {
        return fault("the game's content did not load");
    }
    std::unique_ptr<GameServer> server = session.makeEditingServer();
    server->start(nullptr);
    // The level takes its name from the output path without folder and extension: "levels/a3.lev"
    // gives "a3".
    if (!builder.build(*server, std::filesystem::path(outPath).stem().string(), failure)) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return RYXTOOL_EXIT_FAULT;
    }
    const std::vector<uint8_t> bytes = session.levelBytes(*server);
    if (!writeFile(outPath, bytes.data(), static_cast<int>(bytes.size()))) {
        return fault("could not write " + outPath);
    }
    // The old list goes first, so a script without allowances leaves no stale file that would hide
    // warnings of the new level.
    std::filesystem::remove(outPath + ".allow");
    if (!builder.allowances.empty()) {
        std::ofstream allowed(outPath + ".allow");
        for (const std::string& allowance : builder.allowances) {
            allowed << allowance << "\n";
        }
    }
    // The picture is drawn from the server still in memory. If it cannot be written, the command
    // fails but the level file stays.
    if (!minimap.empty() && !session.saveMinimap(*server, minimap)) {
        return fault("could not write " + minimap);
    }
    return EXIT_SUCCESS;
}

// After the options are taken out, args[1] is the level to read and args[2] the picture to write.
int drawMinimap(std::vector<std::string> args) {
    std::string program;
    if (!takeOption(args, "--program", program) || args.size() != 3) {
        return RYXTOOL_EXIT_USAGE;
    }
    ScratchDataHome home;
    LevelToolSession session(program);
    if (!session.bLoaded) {
        return fault("the game's content did not load");
    }
    std::string failure;
    std::unique_ptr<GameServer> server = session.loadLevel(args[1], true, failure);
    if (!server) {
        return fault(failure);
    }
    if (!session.saveMinimap(*server, args[2])) {
        return fault("could not write " + args[2]);
    }
    return EXIT_SUCCESS;
}

// The names run from a0 to a9. levelNumberOf reads a single digit, so a higher count needs a
// change there too.
constexpr int LEVEL_COUNT = 10;

// The level number of a name "aN" (any folder, any extension), or -1.
int levelNumberOf(const std::string& path) {
    const std::string stem = std::filesystem::path(path).stem().string();
    // The size test comes first and guards both index reads. "levels/a7.lev" gives 7, while "a12"
    // and "b3" give -1.
    if (stem.size() == 2 && stem[0] == 'a' && stem[1] >= '0' && stem[1] <= '9') {
        return stem[1] - '0';
    }
    return -1;
}

void printSummary(const std::string& level, const LevelValidator::Summary& summary) {
    std::printf("%s: presents %d+%d sack %d homes %d secrets %d items %d checkpoints %d areas", level.c_str(),
                summary.presents, summary.extras, summary.sacks, summary.homes, summary.secrets,
                summary.items, summary.checkpoints);
    // The counts carry no names, so their order in areasByKind is part of the output's format.
    for (int count : summary.areasByKind) {
        std::printf(" %d", count);
    }
    std::printf(" creatures %d par %g bonus %d\n", summary.creatures, summary.parTime,
                summary.bBonus ? 1 : 0);
}

// The warnings accepted for a level: "LEVEL.allow" beside it, on disk or in the levels archive, lines
// "CODE" or "CODE@UID".
std::set<std::string> allowedWarnings(const std::string& path) {
    std::set<std::string> allowed;
    std::vector<uint8_t> bytes;
    std::u16string reason;
    // A file that cannot be read means that no warning is accepted; the reason is dropped on
    // purpose of this default.
    if (!ContextLevelManager::readLevelFile(utf8ToWide(path + ".allow"), bytes, reason)) {
        return allowed;
    }
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(lines, line);) {
        // Lines are kept whole, without trimming, so a trailing space makes a different entry.
        if (!line.empty()) {
            allowed.insert(line);
        }
    }
    return allowed;
}

int validate(std::vector<std::string> args) {
    std::string program;
    std::string resave;
    if (!takeOption(args, "--program", program) || !takeOption(args, "--resave", resave)) {
        return RYXTOOL_EXIT_USAGE;
    }
    const auto summaryFlag = std::find(args.begin(), args.end(), "--summary");
    const bool bSummary = summaryFlag != args.end();
    if (bSummary) {
        // The flag is removed before the levels are read, so it may stand anywhere among them.
        args.erase(summaryFlag);
    }
    std::vector<std::string> levels(args.begin() + 1, args.end());
    // "--all" works only alone; beside another level it stays in the list and is refused below as
    // an unknown option.
    if (levels.size() == 1 && levels[0] == "--all") {
        levels.clear();
        for (int n = 0; n < LEVEL_COUNT; ++n) {
            levels.push_back("./levels/a" + std::to_string(n) + ".lev");
        }
    }
    const bool bBadOption = std::any_of(levels.begin(), levels.end(),
                                        [](const std::string& level) { return level.rfind("--", 0) == 0; });
    // One resave path can hold one level only, so "--all" with its ten levels is refused together
    // with "--resave".
    if (levels.empty() || bBadOption || (!resave.empty() && levels.size() != 1)) {
        return RYXTOOL_EXIT_USAGE;
    }
    ScratchDataHome home;
    LevelToolSession session(program);
    if (!session.bLoaded) {
        return fault("the game's content did not load");
    }
    bool bPassed = true;
    for (const std::string& level : levels) {
        std::string failure;
        std::unique_ptr<GameServer> server = session.loadLevel(level, true, failure);
        if (!server) {
            // A level that cannot be loaded gets a line of its own and fails the run, but the
            // remaining levels are still checked.
            std::printf("%s: error read 0 -: %s\n", level.c_str(), failure.c_str());
            bPassed = false;
            continue;
        }
        LevelValidator validator(*server, levelNumberOf(level));
        const std::vector<LevelValidator::Finding> findings = validator.check();
        for (const LevelValidator::Finding& finding : findings) {
            std::printf("%s\n", formatFinding(level, finding).c_str());
        }
        // findingsPass stands on the left so that it runs for each loaded level; once false, the
        // result stays false.
        bPassed = findingsPass(findings, allowedWarnings(level)) && bPassed;
        if (bSummary) {
            printSummary(level, validator.summarise());
        }
        // The level is written back whatever the findings were. A failed write ends the command at
        // once.
        if (!resave.empty()) {
            const std::vector<uint8_t> bytes = LevelToolSession::levelBytes(*server);
            if (!writeFile(resave, bytes.data(), static_cast<int>(bytes.size()))) {
                return fault("could not write " + resave);
            }
        }
    }
    return bPassed ? EXIT_SUCCESS : RYXTOOL_EXIT_FAULT;
}

} // namespace

bool isLevelBuildCommand(const std::string& command) {
    return command == "buildlevel" || command == "minimap" || command == "validate";
}

// Needs at least one argument, and a name that isLevelBuildCommand accepts: anything but the first
// two commands runs as validate.
int runLevelBuildCommand(const std::vector<std::string>& args) {
    if (args[0] == "buildlevel") {
        return buildLevel(args);
    }
    if (args[0] == "minimap") {
        return drawMinimap(args);
    }
    return validate(args);
}
