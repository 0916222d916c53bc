// ryxtool snapshot: a level played for a while with no input and drawn through the real graphics device
// into a PNG picture of the view.
#include "Bitmap.h"
#include "ContentError.h"
#include "LevelHarness.h"
#include "PngCodec.h"
#include "RyxToolCommands.h"
#include "ScratchDataHome.h"
#include "app/ContextManager.h"
#include "app/HeadlessGame.h"
#include "app/MyGlobal.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "actors/TriggerHint.h"
#include "language/Language.h"
#include "level/ContextBlender.h"
#include "level/ContextLevelManager.h"
#include "level/ContextStatistics.h"
#include "level/LevelAccess.h"
#include "level/MyRootObject.h"
#include "level/OverlayHint.h"
#include "level/SpeechBubble.h"
#include "menus/ContextMain.h"
#include "menus/CurrentPlayerItem.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/WaypointCamera.h"
#include "net/RoleScope.h"
#include "render/Camera.h"
#include "render/RectF.h"
#include "render/RyxGraphics.h"
#include "text/FontQuad.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"
#include "util/V3.h"
#include "world/ZynObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs the game in fixed steps, saves the back buffer as a PNG picture and prints the boxes of the
// texts it was asked to show on standard output. The command checks its arguments and the display
// before it builds a game; then snapshot plays the level, opens the bubble or overlay, runs some
// more frames, writes the picture and prints. The printing reads the live objects, so no frame may
// run between the grab and the printing, or the boxes no longer match the picture.
constexpr double SNAPSHOT_STEP = 1.0 / 32.0;
// 64 steps of 1/32 s are two seconds of play.
constexpr int SNAPSHOT_DEFAULT_TICKS = 64;

// The command line after checking. snapshotSettings returns it only when all its tests passed, so
// the code below does not test the values again; show is either empty or one of SHOW_KINDS.
struct SnapshotSettings {
    std::string level;
    std::string picture;
    int ticks = SNAPSHOT_DEFAULT_TICKS;
    int levelNumber = 0;
    // The camera's eye; z NaN keeps the camera's depth.
    std::optional<V3> lookAt;
    // What is shown over the level before the last frame; empty: nothing.
    std::string show;
    // Ids of language texts, not the texts themselves; they are looked up when the bubble or panel
    // is opened.
    std::u16string textId;
    std::u16string titleId;
};

// The first four go over the running level. "players" shows the main menu instead, and the level
// argument is then not loaded.
const std::vector<std::string> SHOW_KINDS = {"bubble", "object-bubble", "panel", "statistics", "players"};
constexpr float OBJECT_BUBBLE_DISTANCE = 200.0f;
// A quarter of a second at the snapshot step, in which the bubble or overlay is updated and drawn
// before the grab.
constexpr int SHOW_FRAMES = 8;
// The splash screens before the main menu take a few seconds.
constexpr int MENU_WAIT_FRAMES = 32 * 30;

// "X,Y" or "X,Y,Z" as finite numbers.
std::optional<V3> snapshotPoint(const std::string& text, float defaultZ) {
    std::vector<float> numbers;
    size_t start = 0;
    // A fourth number ends the loop, which is enough to refuse the text. The start may equal the
    // size, so that the empty piece after a trailing comma is looked at too.
    while (start <= text.size() && numbers.size() < 4) {
        // Without a further comma the piece runs to the end: in "100,50" the pieces start at 0 and
        // 4, and the next start of 7 ends the loop.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::optional<double> number = toNumber(text.substr(start, comma - start));
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(static_cast<float>(*number));
        start = comma + 1;
    }
    if (numbers.size() < 2 || numbers.size() > 3) {
        return std::nullopt;
    }
    return V3(numbers[0], numbers[1], numbers.size() == 3 ? numbers[2] : defaultZ);
}

std::optional<SnapshotSettings> snapshotSettings(const Arguments& arguments) {
    if (!arguments.bValid || arguments.positional.size() != 2) {
        return std::nullopt;
    }
    SnapshotSettings settings;
    settings.level = arguments.positional[0];
    settings.picture = arguments.positional[1];
    const std::optional<int> ticks = toInt(arguments.get("--ticks", std::to_string(SNAPSHOT_DEFAULT_TICKS)));
    const std::optional<int> number = toInt(arguments.get("--level-number", "0"));
    // At least one tick is needed, because the camera is moved just before the last one.
    if (!ticks || *ticks < 1 || !number) {
        return std::nullopt;
    }
    settings.ticks = *ticks;
    settings.levelNumber = *number;
    settings.show = arguments.get("--show", "");
    if (!settings.show.empty() &&
        std::find(SHOW_KINDS.begin(), SHOW_KINDS.end(), settings.show) == SHOW_KINDS.end()) {
        return std::nullopt;
    }
    settings.textId = utf8ToWide(arguments.get("--text", "HINTMOVELEFTRIGHT"));
    settings.titleId = utf8ToWide(arguments.get("--title", ""));
    // Asks for the option's presence, so an empty "--at" is refused as a bad point and not taken
    // for a missing one.
    if (arguments.has("--at")) {
        // NaN stands for "no depth given", since any ordinary number, zero included, could be a
        // wanted depth.
        settings.lookAt = snapshotPoint(arguments.get("--at", ""), std::numeric_limits<float>::quiet_NaN());
        if (!settings.lookAt) {
            return std::nullopt;
        }
    }
    return settings;
}

// Returns the exit code with the message printed, so that a caller can end with a single return.
int snapshotFault(const std::string& text) {
    std::fprintf(stderr, "ryxtool: %s\n", text.c_str());
    return RYXTOOL_EXIT_FAULT;
}

// The game layer's camera looks at the point from the depth given or from where it stands, every camera
// view dropped.
void moveLookAt(GameServer& server, const V3& point) {
    RoleScope scope(&server, nullptr);
    GameController* controller = controllerOf(server);
    auto* camera = static_cast<WaypointCamera*>(controller->contextGame->pCamera.get());
    camera->jumpTo(point.x, point.y, std::isnan(point.z) ? camera->eye.z : point.z);
}

bool writeBackBuffer(HeadlessGame& game, const std::string& path) {
    const std::unique_ptr<MemoryImageFile> frame = (*game.engine)->pRyxGraphics->grabBackBuffer();
    Bitmap picture(frame->width, frame->height);
    for (int32_t y = 0; y < frame->height; ++y) {
        for (int32_t x = 0; x < frame->width; ++x) {
            // Alpha is set to 255 whatever the buffer holds there: 0x00336699 becomes 0xFF336699.
            picture.pixel(x, y) = frame->pixel(x, y) | 0xFF000000u;
        }
    }
    // Turns the codec's exception into a false result after printing its text; the callers add the
    // path and choose the exit code.
    try {
        PngCodec::write(path, picture);
    } catch (const ContentError& error) {
        std::fprintf(stderr, "ryxtool: %s\n", error.what());
        return false;
    }
    return true;
}

// A point of the context's camera space in picture pixels (y down).
V3 toPicture(const Camera& camera, const V3& point) {
    // The visible rectangle depends on the depth, so it is taken at the point's own z. With a view
    // from top 300 to bottom -300, y = 150 is (300 - 150) / 600, a quarter of the height down from
    // the top edge.
    const RectF view = camera.getViewRect(point.z);
    const auto width = static_cast<float>(RyxGraphics::FOV_WIDTH);
    const auto height = static_cast<float>(RyxGraphics::FOV_HEIGHT);
    return V3((point.x - view.left) / (view.right - view.left) * width,
              (view.top - point.y) / (view.top - view.bottom) * height, 0.0f);
}

// "text LEFT TOP RIGHT BOTTOM AARRGGBB" in picture pixels: a text drawn in that colour.
void printTextBox(const Camera& camera, const RectF& box, float z, UColor colour) {
    const V3 topLeft = toPicture(camera, V3(box.left, box.top, z));
    const V3 bottomRight = toPicture(camera, V3(box.right, box.bottom, z));
    // Rounded outwards, so the printed box covers the text fully: an extent from 10.7 to 20.2
    // becomes 10 to 21.
    std::printf("text %d %d %d %d %08X\n", static_cast<int>(std::floor(topLeft.x)),
                static_cast<int>(std::floor(topLeft.y)), static_cast<int>(std::ceil(bottomRight.x)),
                static_cast<int>(std::ceil(bottomRight.y)), colour);
}

// The boxes of the text labels among the children of the node, at any depth.
void printLabelBoxes(const Camera& camera, RyxBase& node) {
    // Expects the children of the node to be RyxBase objects, as the cast for the recursion does
    // not check it.
    for (BasicLink* child = node.firstChild; child; child = child->next) {
        if (auto* label = dynamic_cast<TextLabel*>(child); label && !label->text.empty() && !label->bHidden) {
            int width = 0;
            int height = 0;
            label->pFont->measureRaw(width, height, false, nullptr, label->textFlags, label->text);
            const V3 origin = label->position + label->pFont->textOrigin(label, label->textFlags, width);
            // The measured width is brought to the label's size by the font's scale: 120 at scale
            // 0.5 takes 60 units.
            const float right = origin.x + static_cast<float>(width) * label->pFont->scale.x;
            // World y points up, so the bottom lies below the origin by one font height.
            const float bottom = origin.y - static_cast<float>(label->pFont->fontHeight);
            printTextBox(camera, RectF{origin.x, origin.y, right, bottom}, label->position.z, label->color);
        }
        // Also goes below labels that were not printed, so a hidden or empty label does not hide
        // its children from the search.
        printLabelBoxes(camera, *static_cast<RyxBase*>(child));
    }
}

// The placeholders are replaced here, so bubble and panel texts get the same treatment; the
// panel's title does not pass through this.
std::u16string hintText(const std::u16string& id) {
    return TriggerHint::replacePlaceholders(getLanguage()->getTextByString(id, false));
}

// A hint bubble over Santa, or over an object beside him; its texts as drawn in the last frame.
void showBubble(GameServer& server, const SnapshotSettings& settings) {
    RoleScope scope(&server, nullptr);
    GameController* controller = controllerOf(server);
    auto* santa = dynamic_cast<ZynObject*>(controller->findHero());
    // Without a hero nothing is shown, but the picture is still taken.
    if (!santa) {
        return;
    }
    // An overlay that the level opened itself would still be in the picture, so it is closed
    // before the bubble appears.
    if (auto* root = dynamic_cast<MyRootObject*>(server.root); root && root->contextOverlay) {
        root->local_closeOverlay();
    }
    ZynObject* owner = santa;
    if (settings.show == "object-bubble") {
        // A bare object whose sole purpose is to carry the bubble, 200 units to the right of Santa
        // at his height and depth. It goes into the controller's object list and is not deleted
        // here.
        owner = new ZynObject;
        owner->setPosition(santa->position.x + OBJECT_BUBBLE_DISTANCE, santa->position.y, santa->position.z);
        controller->objectList->addChild(owner);
    }
    owner->showSpeechBubble(0, 0, 0, owner != santa, SpeechBubble::NO_ACTION, hintText(settings.textId));
}

void printBubbleTexts(GameServer& server) {
    RoleScope scope(&server, nullptr);
    GameController* controller = controllerOf(server);
    const Camera& camera = *controller->contextGame->pCamera;
    // Covers the whole list, so bubbles opened by the level itself are printed as well.
    for (BasicLink* node = controller->speechBubbleList->firstChild; node; node = node->next) {
        const auto* bubble = static_cast<SpeechBubble*>(node);
        for (const SpeechBubble::PlacedSegment& segment : bubble->placedSegments()) {
            printTextBox(camera, segment.box, bubble->boundsCentre.z, segment.colour);
        }
    }
}

void showOverlay(GameServer& server, const SnapshotSettings& settings) {
    RoleScope scope(&server, nullptr);
    if (settings.show == "statistics") {
        openOverlay(
            ContextStatistics::classRecord.id, u"snapshot",
            [](Overlay& overlay) { static_cast<ContextStatistics&>(overlay).build(); }, true);
        return;
    }
    // The callback below holds title and text by reference, so it has to run before showOverlay
    // returns.
    const std::u16string title = getLanguage()->getTextByString(settings.titleId, false);
    const std::u16string text = hintText(settings.textId);
    openOverlay(
        OverlayHint::classRecord.id, u"snapshot",
        [&](Overlay& overlay) {
            static_cast<OverlayHint&>(overlay).setHint(title, text, nullptr, TriggerHint::NO_TUTORIAL_FRAME);
        },
        true);
}

void printOverlayTexts(GameServer& server) {
    RoleScope scope(&server, nullptr);
    auto* root = dynamic_cast<MyRootObject*>(server.root);
    // Prints nothing when the root is of another class or no overlay is open.
    if (Overlay* overlay = root ? root->contextOverlay : nullptr) {
        // Measured with the overlay's own camera, not the game layer's that the bubbles use.
        printLabelBoxes(*overlay->pCamera, *overlay);
    }
}

// The main menu as the loader leaves it, with the greeting of the current player.
int snapshotMenu(HeadlessGame& game, const SnapshotSettings& settings) {
    // Done before the first frame, so that the player exists when the menu is built.
    addPlayerAtLevel(game, settings.levelNumber);
    // Waits 960 frames at most, 30 s of game time. Running out of them is no error here.
    for (int tick = 0; tick < MENU_WAIT_FRAMES && !dynamic_cast<ContextMain*>(game.stack().topScreen()); ++tick) {
        game.frame(SNAPSHOT_STEP);
    }
    // The requested ticks count from the moment the menu is on top.
    for (int tick = 0; tick < settings.ticks; ++tick) {
        game.frame(SNAPSHOT_STEP);
    }
    auto* menu = dynamic_cast<ContextMain*>(game.stack().topScreen());
    if (!writeBackBuffer(game, settings.picture)) {
        return snapshotFault("could not write " + settings.picture);
    }
    // If the menu never came up, the picture is written all the same and just the boxes are left
    // out.
    if (menu) {
        for (BasicLink* child = menu->firstChild; child; child = child->next) {
            if (auto* item = dynamic_cast<CurrentPlayerItem*>(child)) {
                printLabelBoxes(*menu->pCamera, *item);
            }
        }
    }
    return EXIT_SUCCESS;
}

int snapshot(HeadlessGame& game, const SnapshotSettings& settings) {
    if (settings.show == "players") {
        return snapshotMenu(game, settings);
    }
    addPlayerAtLevel(game, settings.levelNumber);
    auto* runner = new ContextLevelManager(utf8ToWide(settings.level), false);
    // The context is handed to the game's stack and is not deleted here.
    game.stack().pushContext(runner);
    // Tested before the first frame, because everything below relies on a loaded level and its
    // server.
    if (!runner->loadFailure.empty()) {
        return snapshotFault("level not loaded: " + wideToUtf8(runner->loadFailure));
    }
    for (int tick = 0; tick < settings.ticks && !runner->bFinished; ++tick) {
        // Moved as late as possible, so that the level's own camera work has little time to change
        // the view: with 64 ticks this is tick 63. A level that finishes earlier never gets the
        // move, and with "--show" eight more frames follow it.
        if (tick == settings.ticks - 1 && settings.lookAt) {
            moveLookAt(*runner->server, *settings.lookAt);
        }
        game.frame(SNAPSHOT_STEP);
    }
    const bool bBubble = settings.show == "bubble" || settings.show == "object-bubble";
    if (bBubble) {
        showBubble(*runner->server, settings);
    } else if (!settings.show.empty()) {
        showOverlay(*runner->server, settings);
    }
    // Without "--show" no extra frame runs, and the picture is that of the last tick.
    for (int frame = 0; !settings.show.empty() && frame < SHOW_FRAMES; ++frame) {
        game.frame(SNAPSHOT_STEP);
    }
    if (!writeBackBuffer(game, settings.picture)) {
        return snapshotFault("could not write " + settings.picture);
    }
    if (bBubble) {
        printBubbleTexts(*runner->server);
    } else if (!settings.show.empty()) {
        printOverlayTexts(*runner->server);
    }
    return EXIT_SUCCESS;
}

} // namespace

// Wrong arguments and a missing display each end with their own exit code, before any game is
// built.
int runSnapshotCommand(const std::vector<std::string>& args) {
    const Arguments arguments =
        parseArguments(args, {"--ticks", "--at", "--level-number", "--show", "--text", "--title", "--config", "--log",
                              "--program"},
                       {});
    const std::optional<SnapshotSettings> settings = snapshotSettings(arguments);
    if (!settings) {
        return RYXTOOL_EXIT_USAGE;
    }
    if (!HeadlessGame::canOpenRealDevice()) {
        std::fprintf(stderr, "ryxtool: no display for the graphics device\n");
        return RYXTOOL_EXIT_NO_DISPLAY;
    }
    // Declared before the game, so it is destroyed after it and outlasts the game's whole run.
    ScratchDataHome home;
    HeadlessGame::Options options = gameOptions(arguments);
    options.bRealDevice = true;
    HeadlessGame game(options);
    if (!game.runLoader(SNAPSHOT_STEP)) {
        return snapshotFault("the game's content did not load");
    }
    for (auto [name, value] : arguments.options) {
        // Applied after the loader and before the level is created, so the level starts with these
        // values. A setting that is not found ends the command without a picture.
        if (name == "--config" && !setConfiguration(game.game->configuration, value)) {
            return snapshotFault("no setting for " + value);
        }
    }
    return snapshot(game, *settings);
}
