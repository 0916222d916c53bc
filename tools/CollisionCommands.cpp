// ryxtool xsect and ryxtool fall: one swept collision query, or a falling point mass ticked through a
// level's outlines, in a level read as "ryxtool world" reads it, a new level's terrain, or boxes.

#include "CollisionMover.h"
#include "CollisionScene.h"
#include "RyxToolCommands.h"
#include "ToolSupport.h"
#include "core/Console.h"
#include "core/Ryx.h"
#include "level/ContextLevelManager.h"
#include "util/StringUtils.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/Xsect.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double DEFAULT_DT = 1.0 / 60.0;
constexpr int COLLISION_DEFAULT_TICKS = 60;
constexpr int MAX_TICKS = 1000000;

// xsect accepts all five; fall accepts only REFLECT and WALKER, so STOP in a fall run means that
// no --respond was given.
enum class Mode { STOP, REFLECT, SLIDE, PASS, WALKER };

struct Options {
    std::string level;
    bool bNew = false;
    std::vector<std::array<float, 4>> boxes;
    // Kept optional so that an explicit 0 differs from no --flags: with --respond walker, a given
    // 0 stays 0, while leaving the option out selects WALKER_FLAGS.
    std::optional<uint32_t> flags;
    Mode mode = Mode::STOP;
    float vx = 0.0f;
    float vy = 0.0f;
    int ticks = COLLISION_DEFAULT_TICKS;
    double dt = DEFAULT_DT;
    float gravity = CollisionMover::DEFAULT_GRAVITY;
    // The bare numbers in the order given, wherever they stand among the options; prepareRun
    // checks how many there are.
    std::vector<float> values;
};

// Why the arguments were refused; empty while they are good.
class ArgumentError {
  public:
    // The first message wins. Callers can therefore go on after a failure and report again, and
    // the user still sees the original cause, such as a missing value instead of the bad mode that
    // follows from it.
    void set(const std::string& text) {
        if (message.empty()) {
            message = text;
        }
    }
    bool any() const { return !message.empty(); }
    std::string message;
};

// Accepts the text only if strtof consumed all of it, so "1.5x" fails. Empty text needs its own
// test, since there the end pointer also rests on the terminator. The finite test refuses "inf",
// "nan" and numbers too large for a float. On failure out is left untouched.
bool parseFloat(const std::string& text, float& out) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// Base 0 lets the prefix choose the base: "0x10" is 16 and "010" is 8. A number too large for long
// long comes back clamped to its limit, which the range test then refuses for the ranges used
// here.
bool parseInteger(const std::string& text, long long low, long long high, long long& out) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

std::optional<Mode> parseMode(const std::string& text) {
    const std::pair<const char*, Mode> modes[] = {{"stop", Mode::STOP},
                                                  {"reflect", Mode::REFLECT},
                                                  {"slide", Mode::SLIDE},
                                                  {"pass", Mode::PASS},
                                                  {"walker", Mode::WALKER}};
    for (const auto& [name, mode] : modes) {
        if (text == name) {
            return mode;
        }
    }
    return std::nullopt;
}

// Reads the options that both commands and the named command take; anything not starting with "--" is
// a value, so negative numbers are values.
class OptionParser {
  public:
    OptionParser(const std::vector<std::string>& args, bool bFall) : args(args), bFall(bFall) {}

    // Walks the arguments once. An option that takes values moves next past them itself, so the
    // loop's own step lands on the following argument. The loop stops at the first error, and the
    // options returned are then incomplete, so the caller must look at error before using them.
    Options parse() {
        for (next = 0; next < args.size() && !error.any(); ++next) {
            const std::string& arg = args[next];
            if (!arg.starts_with("--")) {
                float value = 0;
                if (!parseFloat(arg, value)) {
                    error.set("'" + arg + "' is not a number");
                }
                options.values.push_back(value);
            } else if (!parseOption(arg)) {
                error.set("unknown option '" + arg + "'");
            }
        }
        // Tested after the loop because the two options may come in either order.
        if (!options.level.empty() && options.bNew) {
            error.set("--level and --new exclude each other");
        }
        return options;
    }

    ArgumentError error;

  private:
    // Answers false only for a name this command doesn't know. A known name with a bad value
    // answers true and leaves its message in error, so parse() doesn't also call it unknown.
    bool parseOption(const std::string& name) {
        if (name == "--new") {
            options.bNew = true;
        } else if (name == "--level") {
            options.level = take(name);
        } else if (name == "--box") {
            // Takes the next four arguments as left, bottom, right and top, the order buildScene
            // unpacks: "--box 0 -1 10 0" is 10 wide and 1 high. If they run out early, the first
            // failed take sets the error and the remaining edges become 0.
            std::array<float, 4> box{};
            for (float& edge : box) {
                edge = takeFloat(name);
            }
            options.boxes.push_back(box);
        } else if (name == "--respond") {
            const std::optional<Mode> mode = parseMode(take(name));
            const bool bAllowed = mode && (!bFall || *mode == Mode::REFLECT || *mode == Mode::WALKER);
            if (!bAllowed) {
                error.set("--respond takes " +
                          std::string(bFall ? "reflect or walker" : "stop, reflect, slide, pass or walker"));
            }
            // The fallback matters only after a refusal, when mode may be empty and value() would
            // throw.
            options.mode = mode.value_or(Mode::STOP);
        } else if (!bFall && name == "--flags") {
            options.flags = static_cast<uint32_t>(takeInteger(name, 0, std::numeric_limits<uint32_t>::max()));
        } else if (bFall && name == "--vx") {
            options.vx = takeFloat(name);
        } else if (bFall && name == "--vy") {
            options.vy = takeFloat(name);
        } else if (bFall && name == "--gravity") {
            options.gravity = takeFloat(name);
        } else if (bFall && name == "--ticks") {
            options.ticks = static_cast<int>(takeInteger(name, 0, MAX_TICKS));
        } else if (bFall && name == "--dt") {
            // Read as a float and then widened, so "--dt 0.1" is the float nearest 0.1, while the
            // default step keeps full double precision.
            options.dt = takeFloat(name);
            if (!(options.dt >= 0.0)) {
                error.set("--dt takes a time of 0 or more seconds");
            }
        } else {
            // Also reached by the other command's options: --vx is unknown to xsect, and --flags
            // to fall.
            return false;
        }
        return true;
    }

    // The next argument is taken as it stands, even if it begins with "--", and next is left on
    // it. At the end of the list next doesn't move and an empty string is returned with the error
    // set.
    std::string take(const std::string& name) {
        if (next + 1 >= args.size()) {
            error.set(name + " needs a value");
            return {};
        }
        return args[++next];
    }

    float takeFloat(const std::string& name) {
        const std::string text = take(name);
        float value = 0;
        if (!error.any() && !parseFloat(text, value)) {
            error.set(name + " takes a number, not '" + text + "'");
        }
        return value;
    }

    // The result is within low and high, or 0 once an error is set, which is what makes the
    // callers' narrowing casts lossless.
    long long takeInteger(const std::string& name, long long low, long long high) {
        const std::string text = take(name);
        long long value = 0;
        if (!error.any() && !parseInteger(text, low, high, value)) {
            error.set(name + " takes a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not '" + text + "'");
        }
        return value;
    }

    // A reference, so the caller's argument list must outlive the parser.
    const std::vector<std::string>& args;
    bool bFall;
    size_t next = 0;
    Options options;
};

// Goes to stderr, which keeps stdout for the results alone, and returns the exit code so that a
// caller can refuse and return in one statement.
int refuse(const std::string& reason) {
    std::fprintf(stderr, "ryxtool: %s\n", reason.c_str());
    return RYXTOOL_EXIT_FAULT;
}

// The level file, on disk or in the game's archives (as "./levels/a0.lev").
bool readLevelBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason) {
    std::u16string failure;
    if (!ContextLevelManager::readLevelFile(utf8ToWide(path), bytes, failure)) {
        reason = path + ": " + wideToUtf8(failure);
        return false;
    }
    return true;
}

// The level, terrain and boxes the options ask for; false with the reason when the level is refused.
bool buildScene(const Options& options, CollisionScene& scene, std::string& reason) {
    if (!options.level.empty()) {
        std::vector<uint8_t> bytes;
        if (!readLevelBytes(options.level, bytes, reason)) {
            return false;
        }
        if (!scene.load(bytes)) {
            reason = options.level + ": " + scene.problem();
            return false;
        }
    }
    if (!scene.controller()) {
        reason = options.level + ": the level's root holds no level controller";
        return false;
    }
    if (options.bNew) {
        scene.addNewTerrain();
    }
    // Boxes are added to whatever is already there, so they can be combined with a level or with
    // new terrain.
    for (const auto& [left, bottom, right, top] : options.boxes) {
        scene.addBox(left, bottom, right, top);
    }
    scene.nextFrame();
    return true;
}

// The buffer has room for any finite float: the largest has 39 digits before the point, and with
// sign, point, four decimals and terminator that makes 46 characters.
std::string decimal(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", double(value));
    return text;
}

std::string pair(V3 point) {
    return decimal(point.x) + " " + decimal(point.y);
}

// Four modes map to a fixed response whatever was hit. Only WALKER looks at the query and the
// speed, so it has to be asked anew for each hit, after checkHits has found it and before
// handleHit.
int responseFor(Mode mode, Xsect& query, float horizontalSpeed) {
    switch (mode) {
    case Mode::STOP:
        return XSECT_STOP;
    case Mode::REFLECT:
        return XSECT_REFLECT;
    case Mode::SLIDE:
        return XSECT_SLIDE;
    case Mode::PASS:
        return XSECT_PASS;
    case Mode::WALKER:
        break;
    }
    return CollisionMover::walkerResponse(query, horizontalSpeed);
}

void printConsoleSince(size_t firstLine) {
    const std::vector<std::u16string>& history = ryx->pConsole->history;
    for (size_t line = firstLine; line < history.size(); ++line) {
        std::printf("%s\n", wideToUtf8(history[line]).c_str());
    }
}

// Reads the command's options, COUNT values among them, and builds the scene they ask for; false once
// the refusal is printed.
bool prepareRun(const std::vector<std::string>& args, bool bFall, size_t count, const std::string& usage,
                Options& options, CollisionScene& scene) {
    OptionParser parser(args, bFall);
    options = parser.parse();
    // The count is checked only if parsing succeeded, since a parse that stopped early may not
    // have reached all the values.
    if (!parser.error.any() && options.values.size() != count) {
        parser.error.set(usage);
    }
    if (parser.error.any()) {
        refuse(parser.error.message);
        return false;
    }
    std::string reason;
    if (!buildScene(options, scene, reason)) {
        refuse(reason);
        return false;
    }
    return true;
}

int flushedResult() {
    return std::fflush(stdout) == 0 ? EXIT_SUCCESS : RYXTOOL_EXIT_FAULT;
}

// Folds the float's four bytes into an FNV-1a hash, lowest byte first by shifting, so the result
// doesn't depend on the machine's byte order. 1.0 has the bits 3f800000 and feeds 00, 00, 80, 3f.
// Working on bits catches differences that four printed decimals would hide, and tells -0 from 0.
uint32_t hashFloat(uint32_t hash, float value) {
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    for (int byte = 0; byte < 4; ++byte) {
        hash = (hash ^ ((bits >> (8 * byte)) & 0xffu)) * FNV_PRIME;
    }
    return hash;
}

} // namespace

int runXsectCommand(const std::vector<std::string>& args) {
    Options options;
    CollisionScene scene;
    if (!prepareRun(args, false, 4, "xsect takes the path's ends X1 Y1 X2 Y2", options, scene)) {
        return RYXTOOL_EXIT_FAULT;
    }
    if (!ryx->pConsole) {
        ryx->pConsole = std::make_unique<Console>();
    }
    // Taken after the scene is built, so that only console lines added from here on are printed,
    // not those from loading.
    const size_t firstLine = ryx->pConsole->history.size();
    const V3 start{options.values[0], options.values[1], 0.0f};
    const V3 end{options.values[2], options.values[3], 0.0f};
    const uint32_t flags =
        options.flags.value_or(options.mode == Mode::WALKER ? CollisionMover::WALKER_FLAGS : 0);
    Xsect query(start.x, start.y, start.z, end.x, end.y, end.z, flags);
    query.gatherHulls();
    int solutions = 0;
    // Stands as the result when the path meets nothing and the loop never runs.
    V3 dest = end;
    while (query.checkHits()) {
        ++solutions;
        // Saved before the response is handled, so the printed line names the segment this pass
        // hit whatever handleHit does to final_hs.
        HullSegment* segment = query.final_hs;
        // A single query has no velocity, so the path's horizontal extent serves as the speed:
        // from x 10 to x 4 it is -6.
        const int response = responseFor(options.mode, query, end.x - start.x);
        query.handleHit(response);
        // Read after handleHit, so the line shows where the path leads once the response has been
        // applied.
        dest = query.destWorld;
        std::printf("hit %d hull %d segment %d type %d contact %s response %d dest %s\n", query.iteration,
                    scene.hullIndex(segment->pHull), CollisionScene::segmentIndex(segment),
                    segment->pHull->hullType, pair(query.contactWorld).c_str(), response, pair(dest).c_str());
    }
    printConsoleSince(firstLine);
    std::printf("end iterations %d solutions %d dest %s direction %s blocked %d\n", query.iteration,
                solutions, pair(dest).c_str(), pair(query.direction).c_str(), int(query.bBlocked));
    return flushedResult();
}

int runFallCommand(const std::vector<std::string>& args) {
    Options options;
    CollisionScene scene;
    if (!prepareRun(args, true, 2, "fall takes the start X Y", options, scene)) {
        return RYXTOOL_EXIT_FAULT;
    }
    // Reflect and no --respond at all both give a FALLER.
    const auto kind =
        options.mode == Mode::WALKER ? CollisionMover::Kind::WALKER : CollisionMover::Kind::FALLER;
    CollisionMover mover(kind, {options.values[0], options.values[1], 0.0f}, {options.vx, options.vy, 0.0f});
    uint32_t hash = FNV_OFFSET;
    for (int tick = 1; tick <= options.ticks; ++tick) {
        scene.nextFrame();
        // The time passed is the start of the tick, 0 for the first; with a step of 0.5, tick 3
        // starts at 1.0. Multiplying instead of adding up steps keeps rounding errors from
        // accumulating over a long run.
        const int hits = mover.tick((tick - 1) * options.dt, options.dt, options.gravity);
        const V3 position = mover.body.position;
        // Every tick's position enters the hash, x before y, although only ticks with hits and the
        // last one are printed. Two runs with equal lines can thus still be told apart by their
        // paths between hits. With --ticks 0 the hash printed is the bare FNV_OFFSET.
        hash = hashFloat(hashFloat(hash, position.x), position.y);
        if (hits > 0 || tick == options.ticks) {
            std::printf("tick %d %s %s hits %d\n", tick, pair(position).c_str(),
                        pair(mover.body.velocity).c_str(), hits);
        }
    }
    std::printf("hash %08x\n", hash);
    // Output may still be buffered here, so a write that fails only at the flush, on a full disk
    // for instance, becomes a fault exit code.
    return flushedResult();
}
