/*
 * Draws engine diagnostics over the screen, choosing text lines and graphs by separate bits of the
 * engine's debugLevel. Text is built first as plain strings from engine state, input state and the
 * counters last stored by saveCounters, then drawn downward from the top of the console's view.
 * Graphs read the engine's per-frame rings, put them in order of age and draw them as line strips
 * rising from the lower right. Both rely on the console camera's scale of one unit per viewport
 * pixel.
 */
#include "core/DebugOverlay.h"

#include "audio/Sound.h"
#include "audio/SoundStream.h"
#include "core/Console.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "input/RyxInput.h"
#include "input/TouchContact.h"
#include "io/MemoryFile.h"
#include "render/RyxGraphics.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "text/FontGDI.h"
#include "text/TextFlags.h"
#include "util/StringUtils.h"

#include <ryx/platform/Audio.h>
#include <ryx/platform/D3DXMath.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr int64_t KILOBYTE = 1024;
constexpr int BYTES_PER_TEXTURE_PIXEL = 4;

constexpr float BYTES_PER_MEGABYTE = 1024.0f * 1024.0f;
constexpr float LABEL_GAP = 4.0f;

int milliseconds(double seconds) {
    // Fractions are cut off, not rounded: 0.0169 seconds shows as 16.
    return static_cast<int>(seconds * 1000.0);
}

const char16_t* stateText(bool bHolds, const char16_t* text) {
    return bHolds ? text : u"";
}

struct MemoryGraph {
    Ryx::StatRing ring;
    const char16_t* name;
};

// drawGraphs pairs names with histories by index, so memoryHistories has to keep this order.
constexpr MemoryGraph MEMORY_GRAPHS[] = {{Ryx::RING_TEXTURE_BYTES, u"tex"},
                                         {Ryx::RING_IMAGE_BYTES, u"image"},
                                         {Ryx::RING_STREAM_BYTES, u"stream"},
                                         {Ryx::RING_SOUND_BYTES, u"sfx"}};

// A ring's entries from the oldest frame to the newest.
std::vector<float> ringHistory(Ryx::StatRing ring) {
    const auto& entries = ryx->statRings[static_cast<size_t>(ring)];
    std::vector<float> values(Ryx::STAT_RING_SIZE);
    // The newest entry sits at frameCounter modulo the ring size, and the slot after it is the
    // oldest. With a size of 4 and frame 6, the slots are read as 3, 0, 1, 2, so the last value
    // returned is the newest.
    for (int k = 0; k < Ryx::STAT_RING_SIZE; ++k) {
        values[static_cast<size_t>(k)] = static_cast<float>(
            entries[static_cast<size_t>((ryx->frameCounter + 1 + k) % Ryx::STAT_RING_SIZE)]);
    }
    return values;
}

// Each ring of resident bytes in megabytes, in the order of MEMORY_GRAPHS.
std::vector<std::vector<float>> memoryHistories() {
    std::vector<std::vector<float>> histories;
    for (const MemoryGraph& graph : MEMORY_GRAPHS) {
        std::vector<float> values = ringHistory(graph.ring);
        for (float& value : values) {
            value /= BYTES_PER_MEGABYTE;
        }
        histories.push_back(std::move(values));
    }
    return histories;
}

// The scale's top: the largest value, at least 1 megabyte.
float largestValue(const std::vector<std::vector<float>>& histories) {
    // Starting at 1 keeps drawGraphs from dividing by zero when nothing is resident, and keeps
    // tiny amounts from filling the whole graph. ringHistory returns a full ring, so each list has
    // a largest element as long as the ring size is not zero.
    float largest = 1.0f;
    for (const std::vector<float>& values : histories) {
        largest = std::max(largest, *std::max_element(values.begin(), values.end()));
    }
    return largest;
}

// One unit per frame from left, value times scale upward from bottom, in a temporary vertex buffer.
void drawLineStrip(const std::vector<float>& values, float left, float bottom, float scale, D3DCOLOR colour) {
    std::vector<Vertex> strip;
    for (size_t k = 0; k < values.size(); ++k) {
        strip.push_back(Vertex{left + static_cast<float>(k), bottom + values[k] * scale, 0.0f, colour, 0.0f, 0.0f});
    }
    VertexBuffer::drawUntexturedOnce(strip, PRIMITIVE_LINESTRIP);
}

} // namespace

void DebugOverlay::saveCounters(const Ryx& engine) {
    // A copy, so counting that goes on in the engine, such as for the overlay's own drawing, does
    // not reach the text until the next save.
    savedCounters = engine.stats;
}

std::vector<std::u16string> DebugOverlay::textLines() const {
    std::vector<std::u16string> lines;
    // The levels are tested as bits, so one debugLevel can combine the frame line, the detail
    // lines and the graphs. The order of the lines here is their order on screen from the top.
    if (ryx->debugLevel & LEVEL_FRAME_LINE) {
        lines.push_back(frameLine());
    }
    if (ryx->debugLevel & LEVEL_DETAIL_LINES) {
        lines.push_back(clockLine());
        lines.push_back(timingLine());
        lines.push_back(countersLine());
        lines.push_back(residentLine());
        if (ryx->pRyxInput) {
            addInputLines(lines, *ryx->pRyxInput);
        }
    }
    return lines;
}

std::u16string DebugOverlay::frameLine() const {
    // Busy seconds per frame as milliseconds: 3 seconds over 600 frames give 5.0. Before the first
    // frame is counted it shows 0 instead of dividing by zero.
    const double averageMilliseconds =
        ryx->frameCounter > 0 ? ryx->busyTime * 1000.0 / ryx->frameCounter : 0.0;
    return formatString(u"frame: fps=%.1lf(forced=%.1lf), avg=%.1lfms, accuracy=%.1lfms, audio=%.2lf%%",
                        ryx->possibleFps, ryx->fps, averageMilliseconds, ryx->timer.lateness * 1000.0,
                        platform::audioGetCPU());
}

std::u16string DebugOverlay::clockLine() const {
    // The delta is shown raw, before the limit and time scale that a context applies to it in
    // advanceClock.
    return formatString(u"global clock: %.3lf , delta %.3lf", ryx->timer.tickStart, ryx->getFrameDelta());
}

// This frame's tick, console and render; the previous frame's scene end, present and wait; then the
// stretch from the previous wait to this tick.
std::u16string DebugOverlay::timingLine() const {
    // When this text is built, sceneEnd still belongs to the previous frame, so it is measured
    // from previousRenderEnd; renderEnd has already been overwritten by this frame. As each part
    // is cut to whole milliseconds, their sum can fall short of the real frame time.
    const FrameTimestamps& t = ryx->frameTimes;
    return formatString(u"tick(%2dms), console(%2dms), render(%2dms), hud(%2dms), present(%2dms), "
                        u"timerwait(%2dms), misc(%2dms)",
                        milliseconds(t.eventsEnd - t.frameStart), milliseconds(t.consoleEnd - t.eventsEnd),
                        milliseconds(t.renderEnd - t.consoleEnd),
                        milliseconds(t.sceneEnd - t.previousRenderEnd),
                        milliseconds(t.presentEnd - t.sceneEnd), milliseconds(t.waitEnd - t.presentEnd),
                        milliseconds(t.tickStart - t.waitEnd));
}

std::u16string DebugOverlay::countersLine() const {
    const FrameCounters& c = savedCounters;
    return formatString(
        u"%d/%d renderables, %d vertices, %d vbuffer writes, %d update visuals, %d invXforms, %d collisions",
        c.renderablesDrawn, c.renderablesConsidered, c.vertices, c.vertexBufferWrites, c.visualUpdates,
        c.inverseTransforms, c.collisions);
}

std::u16string DebugOverlay::residentLine() const {
    // Amounts are whole kilobytes, with the remainder dropped. The pixel count is widened to 64
    // bits before it is multiplied by 4 bytes: 1,000,000 pixels make 4,000,000 bytes, shown as
    // 3906K.
    return formatString(
        u"resident: %dK textures (%d used: %dK), %dK memoryimagefiles, %dK sounds, %dK streams, "
        u"%dK memoryfiles.",
        Texture::deviceBytes / KILOBYTE, savedCounters.texturesUsed,
        static_cast<int64_t>(savedCounters.texturePixelsUsed) * BYTES_PER_TEXTURE_PIXEL / KILOBYTE,
        memoryImageFileBytes / KILOBYTE, soundBytes / KILOBYTE, streamBytes / KILOBYTE,
        memoryFileBytes / KILOBYTE);
}

void DebugOverlay::addInputLines(std::vector<std::u16string>& lines, const RyxInput& input) const {
    lines.push_back(formatString(u"inputMode %d. mouse: %.3lf,%.3lf,%.3lf", input.inputMode, input.pointer.x,
                                 input.pointer.y, input.pointer.z));
    // Buttons and joysticks get a fixed number of lines whether or not they are in use, so the
    // lines below them keep their place. Only the contact lines at the end vary in number.
    for (int i = 0; i < BUTTON_LINES; ++i) {
        lines.push_back(buttonLine(input, i));
    }
    for (int j = 0; j < JOYSTICK_LINES; ++j) {
        lines.push_back(joystickLine(input, j));
    }
    // The first null contact ends the list. The handler is printed as its address, enough to tell
    // whether two contacts share one.
    for (int n = 0; const TouchContact* contact = input.getContact(n); ++n) {
        lines.push_back(formatString(u"touch:%d tag:%08x state:%d pos:%.1lf, %.1lf %s usage:%d handled:%x", n,
                                     static_cast<uint32_t>(contact->sourceId), contact->state,
                                     contact->position.x, contact->position.y,
                                     stateText(contact->bDragged, u"DRAG"), contact->usage,
                                     reinterpret_cast<uintptr_t>(contact->pHandler)));
    }
}

std::u16string DebugOverlay::buttonLine(const RyxInput& input, int i) const {
    // There may be no contact with this number, hence the null tests. Left of the bar stands the
    // contact's state, right of it the mouse button's. DOWN marks the press itself and PRESSED the
    // button being held, and MDOWN and MPRESSED follow the same pattern.
    const TouchContact* contact = input.getContact(i);
    return formatString(
        u"button: %s %s %s | %s %s %s", stateText(contact && contact->bPressed, u"DOWN"),
        stateText(contact && contact->bDown, u"PRESSED"), stateText(contact && contact->bReleased, u"UP"),
        stateText(input.isMouseButtonHit(i), u"MDOWN"), stateText(input.isMouseButtonDown(i), u"MPRESSED"),
        stateText(input.isMouseButtonReleased(i), u"MUP"));
}

std::u16string DebugOverlay::joystickLine(const RyxInput& input, int j) const {
    std::u16string presses = u"buttonPresses: ";
    // Joystick buttons share the key code range, one stride per joystick, so isKeyDown can read
    // them. With a base of 1000, a stride of 100 and a button base of 10, button 3 of joystick 1
    // would be code 1113.
    const int firstButton =
        RyxInput::JOYSTICK_CODE_BASE + RyxInput::JOYSTICK_CODE_STRIDE * j + RyxInput::JOYSTICK_BUTTON_BASE;
    for (int button = 0; button < JOYSTICK_BUTTONS; ++button) {
        // Lists the buttons held at the moment, not just those newly pressed.
        if (input.isKeyDown(firstButton + button)) {
            presses += formatString(u"%d ", button);
        }
    }
    const V3 analogue = input.getJoystickAnalogue(j);
    const V3 pad = input.getJoystickPad(j);
    return formatString(u"joystick %d: analogue=(%.3lf,%.3lf) pad=(%.3lf,%.3lf) %s", j, analogue.x,
                        analogue.y, pad.x, pad.y, presses);
}

void DebugOverlay::draw(const Console& console, FontGDI& font) const {
    // The camera has to be applied before any text is drawn, so that positions taken from its view
    // rectangle land at the matching pixels. It stays in effect when draw returns.
    console.pCamera->render();
    const RectF view = console.pCamera->getViewRect(0.0f);
    const float lineHeight = static_cast<float>(font.pixelHeight);
    float y = view.top;
    for (const std::u16string& line : textLines()) {
        font.drawText(view.left, y, 0.0f, TEXT_COLOUR, 0, line);
        y -= lineHeight;
    }
    if (ryx->debugLevel & LEVEL_GRAPHS) {
        drawGraphs(view, font);
    }
}

void DebugOverlay::drawGraphs(const RectF& view, FontGDI& font) const {
    const std::vector<float> workTimes = ringHistory(Ryx::RING_WORK_TIME);
    const std::vector<std::vector<float>> megabytes = memoryHistories();
    const float largest = largestValue(megabytes);
    // One scale serves all memory graphs, so their heights can be compared. If the graph height
    // were 100 and the largest value 50 MB, each megabyte would be 2 units high and 12 MB would
    // reach 24.
    const float memoryScale = MEMORY_GRAPH_HEIGHT / largest;
    // One unit per frame places the newest sample one unit short of the right edge. In a view
    // narrower than the ring, this lies beyond the left edge and the oldest samples fall outside.
    const float left = view.right - static_cast<float>(Ryx::STAT_RING_SIZE);
    drawLineStrip(workTimes, left, view.bottom, 1.0f, WORK_TIME_COLOUR);
    const float periodHeight = view.bottom + static_cast<float>(ryx->timer.period * 1000.0);
    RectF{left, periodHeight, view.right, periodHeight}.drawLine(FRAME_PERIOD_COLOUR, 0);
    for (const std::vector<float>& values : megabytes) {
        drawLineStrip(values, left, view.bottom, memoryScale, MEMORY_COLOUR);
    }

    const float lineHeight = static_cast<float>(font.pixelHeight);
    // Sits one line height above the newest sample, aligned to the right edge where the strip
    // ends.
    font.drawText(view.right, view.bottom + workTimes.back() + lineHeight, 0.0f, TEXT_COLOUR,
                  TextFlags::RIGHT, formatString(u"%.0lfms", static_cast<double>(workTimes.back())));
    // Memory labels at the graphs' left end, or at the view's left edge when the graphs reach beyond it.
    const float labelX = std::max(left, view.left) + LABEL_GAP;
    for (size_t i = 0; i < megabytes.size(); ++i) {
        const float newest = megabytes[i].back();
        // The label's height follows the newest value, although it stands at the old end of the
        // graph.
        font.drawText(labelX, view.bottom + newest * memoryScale + lineHeight, 0.0f, TEXT_COLOUR, 0,
                      formatString(u"%s %.1lf", MEMORY_GRAPHS[i].name, static_cast<double>(newest)));
    }
    // Names the value at the top of the scale. The newest values never exceed the largest, so
    // their labels reach at most one line height above the graph, and the second line height keeps
    // this one clear of them.
    font.drawText(labelX, view.bottom + MEMORY_GRAPH_HEIGHT + 2.0f * lineHeight, 0.0f, TEXT_COLOUR, 0,
                  formatString(u"%.1lfMB", static_cast<double>(largest)));
}
