// ryxtool cutscene: a cut-scene played on the headless platform, its state printed at given times.
#include "LevelHarness.h"
#include "RyxToolCommands.h"
#include "ScratchDataHome.h"
#include "app/ContextManager.h"
#include "app/HeadlessGame.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/ContextIntro.h"
#include "level/ContextOutro.h"
#include "level/SantaFigure.h"
#include "level/SpriteText.h"
#include "object/ObjectLink.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double CUTSCENE_DEFAULT_STEP = 1.0 / 32.0;
constexpr uint32_t CUTSCENE_DEFAULT_SEED = 1;
// Shorter frames would take the scenes' minutes of clock to millions of frames.
constexpr double SHORTEST_STEP = 0.001;
// Clock readings this close to a requested time count as reaching it.
constexpr double TIME_TOLERANCE = 1e-9;

// An empty list of times stands for an option not given; parseSettings refuses to return settings
// in that state.
struct CutSceneSettings {
    bool bOutro = false;
    std::string data;
    double step = CUTSCENE_DEFAULT_STEP;
    uint32_t seed = CUTSCENE_DEFAULT_SEED;
    std::vector<double> times;
};

// Splits at commas and refuses the whole list if one item is not a number or is negative. Sorting
// matters because the scene can only be played forward: "4,1,2" becomes 1, 2, 4. Repeated times
// are kept and print the state again.
std::optional<std::vector<double>> toTimes(const std::string& text) {
    std::vector<double> times;
    std::istringstream list(text);
    for (std::string item; std::getline(list, item, ',');) {
        const std::optional<double> value = toNumber(item);
        if (!value || *value < 0) {
            return std::nullopt;
        }
        times.push_back(*value);
    }
    if (times.empty()) {
        return std::nullopt;
    }
    std::sort(times.begin(), times.end());
    return times;
}

// The scene name is args[1]; from index 2 on, arguments are taken in name and value pairs, so a
// name without a value is refused. When an option is repeated, the last value counts. The data
// folder and the times are required, the step and the seed have defaults.
std::optional<CutSceneSettings> parseSettings(const std::vector<std::string>& args) {
    if (args.size() < 2 || (args[1] != "intro" && args[1] != "outro")) {
        return std::nullopt;
    }
    CutSceneSettings settings;
    settings.bOutro = args[1] == "outro";
    bool bHasData = false;
    for (size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 == args.size()) {
            return std::nullopt;
        }
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        if (name == "--data") {
            // Ends a folder name with a slash, so "data" becomes "data/"; an empty value stays
            // empty and still counts as given.
            settings.data = value.empty() || value.back() == '/' ? value : value + "/";
            bHasData = true;
        } else if (name == "--dt") {
            const std::optional<double> step = toNumber(value);
            if (!step || *step < SHORTEST_STEP) {
                return std::nullopt;
            }
            settings.step = *step;
        } else if (name == "--seed") {
            const std::optional<double> seed = toNumber(value);
            // The range is tested before the cast, since converting an out-of-range double to an
            // integer is undefined. The floor comparison refuses fractions such as 1.5.
            if (!seed || *seed < 0 || *seed > UINT32_MAX || *seed != std::floor(*seed)) {
                return std::nullopt;
            }
            settings.seed = static_cast<uint32_t>(*seed);
        } else if (name == "--at") {
            std::optional<std::vector<double>> times = toTimes(value);
            if (!times) {
                return std::nullopt;
            }
            settings.times = std::move(*times);
        } else {
            return std::nullopt;
        }
    }
    if (!bHasData || settings.times.empty()) {
        return std::nullopt;
    }
    return settings;
}

// "santaHead:N" for a frame of the head image.
std::string headSkinName(const Skin* skin) {
    const auto* image = static_cast<Texture*>(ryx->pResourceManager->find(false, u"santaHead"));
    if (image) {
        // Skins are matched by address, so the number is the position in the image's own list; a
        // null skin or one from another image ends as "?".
        const auto found = std::find(image->skins.begin(), image->skins.end(), skin);
        if (found != image->skins.end()) {
            return "santaHead:" + std::to_string(found - image->skins.begin());
        }
    }
    return "?";
}

// Where the object's origin is in the scene, attached or not.
V3 worldOrigin(Renderable& object) {
    return object.local2world(object.pSkin ? object.pSkin->anchor : V3());
}

int glyphCount(const SpriteText& caption) {
    int count = 0;
    for (const BasicLink* glyph = caption.firstChild; glyph; glyph = glyph->next) {
        ++count;
    }
    return count;
}

// The value with the given decimals; a value that rounds to zero prints without a sign.
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    const std::string printed = text;
    // With two decimals, -0.001 prints as "-0.00" and loses its sign, while "-0.50" contains a 5
    // and keeps it.
    if (printed[0] == '-' && printed.find_first_not_of("-0.") == std::string::npos) {
        return printed.substr(1);
    }
    return printed;
}

std::string placement(V3 position, float rotation) {
    return fixed(position.x, 2) + "," + fixed(position.y, 2) + "," + fixed(rotation, 4);
}

// Writes one line per call in several pieces; the intro and outro branches each end it with their
// own newline.
void printState(ContextCutScene& scene) {
    std::printf("t=%.4f finished=%d sleigh=%s", scene.time, scene.bFinished ? 1 : 0,
                placement(scene.sleigh->position, scene.sleigh->rotation.z).c_str());
    auto* intro = dynamic_cast<ContextIntro*>(&scene);
    if (intro) {
        std::printf(" sack=%s", placement(worldOrigin(*intro->sack), intro->sack->rotation.z).c_str());
    }
    std::printf(" santa=%d,%s", scene.santa->facing, headSkinName(scene.santa->head.pSkin).c_str());
    if (intro) {
        std::printf(" glyphs=%d clouds=%d\n", glyphCount(*intro->caption), scene.cloudsCreated);
        return;
    }
    // The cast is unchecked: playCutScene makes either an intro or an outro, and the intro has
    // already returned.
    auto& outro = static_cast<ContextOutro&>(scene);
    std::printf(" glyphs=%d,%d clouds=%d credits=%d\n", glyphCount(*outro.captionLine1),
                glyphCount(*outro.captionLine2), scene.cloudsCreated, outro.credits ? 1 : 0);
}

int playCutScene(const CutSceneSettings& settings) {
    // Declared before the game, so it is destroyed after it.
    ScratchDataHome home;
    HeadlessGame::Options options;
    options.programFolder = utf8ToWide(settings.data);
    options.randomSeed = settings.seed;
    HeadlessGame game(options);
    if (!game.runLoader(settings.step)) {
        std::fprintf(stderr, "ryxtool: the game's content did not load from %s\n", settings.data.c_str());
        return RYXTOOL_EXIT_FAULT;
    }
    // A step longer than the engine's cap on a frame would otherwise be cut to the cap.
    ryx->maxFrameTime = std::max(ryx->maxFrameTime, settings.step);
    // Seeding again after the loader has run makes the scene's random sequence independent of how
    // many numbers loading drew.
    seedRandomGenerator(settings.seed);
    // Declared after the game, so the scene is destroyed while the game still exists.
    std::unique_ptr<ContextCutScene> scene;
    if (settings.bOutro) {
        scene = std::make_unique<ContextOutro>();
    } else {
        scene = std::make_unique<ContextIntro>();
    }
    // The tool keeps the scene once the stack has let it go, to report its last state.
    scene->bDeleteWhenFinished = false;
    // The stack receives a plain pointer; ownership stays with the unique_ptr, which is why
    // deletion on finish was switched off above.
    game.stack().pushContext(scene.get());
    for (double at : settings.times) {
        // Runs a frame only if it would not pass the requested time. With a step of 0.03125 and a
        // clock starting at 0, a request for 0.1 stops at 0.09375, as the next frame would reach
        // 0.125. The tolerance keeps rounding in the summed clock from costing a frame. Once the
        // scene has finished, the remaining times print its final state.
        while (!scene->bFinished && scene->time + settings.step <= at + TIME_TOLERANCE) {
            game.frame(settings.step);
        }
        printState(*scene);
    }
    // Let the stack pop the scene as it pops any finished screen before the tool deletes it.
    if (scene->parent) {
        scene->bFinished = true;
        // Setting the flag removes nothing by itself; this extra frame gives the stack its chance
        // to act on it.
        game.frame(settings.step);
    }
    return EXIT_SUCCESS;
}

} // namespace

// Refused arguments give the usage code before anything is loaded, whereas content that fails to
// load gives the fault code.
int runCutSceneCommand(const std::vector<std::string>& args) {
    const std::optional<CutSceneSettings> settings = parseSettings(args);
    if (!settings) {
        return RYXTOOL_EXIT_USAGE;
    }
    return playCutScene(*settings);
}
