// The role's debug overlay: statistics lines and traffic graphs.
#include "core/Ryx.h"
#include "net/NetConnection.h"
#include "net/NetRole.h"
#include "net/Node.h"
#include "object/RuntimeClass.h"
#include "object/RuntimeClassManager.h"
#include "render/RectF.h"
#include "render/RyxGraphics.h"
#include "text/FontQuad.h"
#include "util/StringUtils.h"

namespace {

// Argument of every drawText call in drawDebugOverlay; the graphs get no colour from here.
constexpr uint32_t OVERLAY_TEXT_COLOUR = 0xFFFFFFFF;
constexpr float GRAPH_WIDTH = 98.0f;
// Two units more than GRAPH_WIDTH, which leaves that much space between neighbouring graphs.
constexpr float GRAPH_STEP = 100.0f;
// Both heights count upwards from the lower edge of the view, not from the overlay's position.
constexpr float GRAPH_BOTTOM = 2.0f;
constexpr float GRAPH_TOP = 50.0f;

// One format per entry of tickStatistics and renderStatistics, in the same order; the first number
// is the tick's, the second the render's. Raising FRAME_STATISTICS without adding a format here
// leaves a null pointer that debugOverlayLines would format with.
constexpr const char16_t* FRAME_STATISTIC_FORMATS[NetRole::FRAME_STATISTICS] = {
    u"renderablesVisible: %4d %4d", u"renderablesTotal: %4d %4d", u"verticesTotal: %4d %4d",
    u"vbufferWrites: %4d %4d",      u"updateVisuals: %4d %4d",    u"matrixInversions: %4d %4d",
    u"collisionChecks: %4d %4d"};

struct TrafficGraph {
    // A pointer to member names the counter without a record, so one table entry can be applied to
    // whichever NetStats the graph reads.
    int32_t NetStats::*counter;
    const char16_t* title;
};

// Drawn from left to right in this order; a further entry adds a graph without other changes.
constexpr TrafficGraph TRAFFIC_GRAPHS[] = {
    {&NetStats::bytesIn, u"bytes in"}, {&NetStats::bytesOut, u"bytes out"}, {&NetStats::resends, u"resends"}};

// Lines placed downwards from a position: a group's first line a wider step below the one before.
class OverlayWriter {
  public:
    OverlayWriter(V3 position) : x(position.x + NetRole::OVERLAY_TEXT_OFFSET), y(position.y) {}

    void group(std::u16string text) { add(NetRole::OVERLAY_GROUP_STEP, std::move(text)); }
    void line(std::u16string text) { add(NetRole::OVERLAY_LINE_STEP, std::move(text)); }

    std::vector<PlacedText> lines;

  private:
    // The step is taken before the line is placed, so nothing lands on the start position itself.
    // From y = 0 a group, a line and another group come to -20, -30 and -50.
    void add(float step, std::u16string text) {
        y -= step;
        lines.push_back({x, y, std::move(text)});
    }

    float x;
    float y;
};

int32_t countOf(const BasicLink& list) {
    return list.countChildren();
}

} // namespace

// Builds the text without drawing it. The connection must exist, as its counters are read without
// a test.
std::vector<PlacedText> NetRole::debugOverlayLines(V3 position) {
    OverlayWriter out(position);
    out.group(u"RYX (tick/render)");
    for (int i = 0; i < FRAME_STATISTICS; ++i) {
        out.line(formatString(FRAME_STATISTIC_FORMATS[i], tickStatistics[i], renderStatistics[i]));
    }
    out.group(formatString(u"hostUID: %08x", hostUID));
    const NetStats& totals = connection->totals;
    out.group(u"STATS (in/out)");
    out.line(formatString(u"packets: %8d %8d", totals.packetsIn, totals.packetsOut));
    out.line(formatString(u"bytes:   %8d %8d", totals.bytesIn, totals.bytesOut));
    out.line(formatString(u"packetsLost: %d", totals.packetsLost));
    out.line(formatString(u"resendRequests: %d", totals.resendRequests));
    out.line(formatString(u"resends: %d", totals.resends));
    out.line(formatString(u"outOfOrder: %d", totals.outOfOrder));
    out.group(formatString(u"STATE: %d", state));
    // The cast gives %d the 32-bit number it expects instead of a size_t.
    out.group(formatString(bServer ? u"--- SERVER objectMap (%d) ---" : u"--- CLIENT objectMap (%d) ---",
                           static_cast<int32_t>(objectMap.size())));
    // The packet contents come from the connection's current record, while the traffic lines above
    // use its totals.
    const NetStats& current = *connection->getCurrentStats();
    out.group(u"--- PACKET CONTENTS ---");
    // commandCounts is indexed by the command's value, so the four values 0 to 3 must stay below
    // COMMAND_COUNTS, which is 16.
    out.line(
        formatString(u"SPAWNOBJ: %d ", current.commandCounts[static_cast<int>(PacketCommand::SPAWNOBJ)]));
    out.line(
        formatString(u"SPAWNNAMED: %d ", current.commandCounts[static_cast<int>(PacketCommand::SPAWNNAMED)]));
    out.line(formatString(u"COPYOBJ: %d ", current.commandCounts[static_cast<int>(PacketCommand::COPYOBJ)]));
    out.line(formatString(u"RPC: %d ", current.commandCounts[static_cast<int>(PacketCommand::RPC)]));
    out.line(formatString(u"  -- inQsimulated %d", countOf(connection->inQsimulated)));
    out.group(formatString(u"--- %d NODES ---", peerCount()));
    for (const BasicLink* node = nodes.firstChild; node; node = node->next) {
        // The cast is unchecked: the list may hold nothing but Node objects.
        const auto* peer = static_cast<const Node*>(node);
        out.line(formatString(u"nodeUID: %08x (%s) ping: %.3lf", peer->nodeUID, peer->playerName, peer->rtt));
        out.line(formatString(u"  -- sequenceIn %d", peer->sequenceIn));
        out.line(formatString(u"  -- outQunacked %d", countOf(peer->outQunacked)));
        out.line(formatString(u"  -- inQarrived %d", countOf(peer->inQarrived)));
        out.line(formatString(u"  -- inQcontiguous %d", countOf(peer->inQcontiguous)));
    }
    // This queue belongs to the host and is filled by all peers, so it is printed once after the
    // loop although it is indented like a peer's lines.
    out.line(formatString(u"  -- inQready %d", countOf(inQready)));
    out.group(u"OUTGOING RPCs");
    const RuntimeClassManager& classes = RuntimeClassManager::getInstance();
    for (int32_t index = 0; index < RPCCOUNT; ++index) {
        // Classes without calls are skipped, which keeps the list short although the array has
        // RPCCOUNT entries.
        if (rpcCountLast[index] > 0) {
            const RuntimeClass* rpcClass = classes.findByIndex(index);
            // An index without a class still gets its line, with an empty name.
            out.line(formatString(u"%d x %s", rpcCountLast[index],
                                  rpcClass ? rpcClass->getName() : std::u16string()));
        }
    }
    return out.lines;
}

void NetRole::drawDebugOverlay(V3 position, FontQuad* font) {
    // Tested first, so the lines are neither formatted nor laid out while the overlay is off.
    if ((ryx->debugLevel & DEBUG_LEVEL_OVERLAY) == 0) {
        return;
    }
    for (const PlacedText& line : debugOverlayLines(position)) {
        font->drawText(line.x, line.y, position.z, OVERLAY_TEXT_COLOUR, 0, line.text);
    }
    const float left = position.x + OVERLAY_TEXT_OFFSET;
    // The view is centred on 0, so its lower edge lies half the height below. With a height of 600
    // that is -300, and the graphs reach from -298 up to -250.
    const float viewBottom = -static_cast<float>(ryx->pRyxGraphics->fovHeight) / 2;
    for (size_t i = 0; i < std::size(TRAFFIC_GRAPHS); ++i) {
        const float graphLeft = left + GRAPH_STEP * static_cast<float>(i);
        const RectF rect{graphLeft, GRAPH_TOP + viewBottom, graphLeft + GRAPH_WIDTH,
                         GRAPH_BOTTOM + viewBottom};
        connection->renderStats(font, TRAFFIC_GRAPHS[i].counter, rect, TRAFFIC_GRAPHS[i].title);
    }
}
