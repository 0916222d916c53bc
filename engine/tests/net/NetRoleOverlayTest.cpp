/*
 * Checks the network debug overlay at three levels: the text lines a role produces, the points
 * computed for a statistics graph, and the pixels left after drawing that graph. The first two
 * compare plain data from hand-filled counters and records on the fixture's headless engine. The
 * last builds its own graphics engine and reads the picture back.
 */
#include "core/Context.h"
#include "net/NetRole.h"
#include "net/NetTestSupport.h"
#include "object/RpcSetState.h"
#include "object/RuntimeClassManager.h"
#include "render/Camera.h"
#include "render/RectF.h"
#include "support/GraphicsTestSupport.h"
#include "support/SyntheticFont.h"
#include "text/PlacedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A history of records with the given bytesIn, oldest first.
void fillHistory(NetConnection& connection, const std::vector<int32_t>& bytesIn) {
    // Each call starts again at time 0, so a second call on one connection appends records with
    // repeated start times; the points test does this and still expects even spacing.
    double start = 0;
    for (const int32_t value : bytesIn) {
        auto* record = new NetStats(start);
        record->bytesIn = value;
        connection.statsHistory.addChild(record);
        start += NetStats::INTERVAL;
    }
}

class NetRoleOverlayTest : public NetTest {};

} // namespace

TEST_F(NetRoleOverlayTest, LinesStepDownByGroupAndShowTheRolesCounters) {
    // Sorting comes first because the class index serves below as a subscript into rpcCountLast.
    RuntimeClassManager::getInstance().sortClasses();
    NetRole role(2, true, u"FVL", 1.11, u"Host", 0.05);
    role.connection = newConnection();
    role.bOwnsConnection = true;
    role.hostUID = 0x12ab;
    role.tickStatistics = {1, 2, 3, 4, 5, 6, 7};
    role.renderStatistics = {10, 20, 30, 40, 50, 60, 70};
    NetStats& totals = role.connection->totals;
    totals.packetsIn = 5;
    totals.packetsOut = 6;
    totals.bytesIn = 700;
    totals.bytesOut = 800;
    totals.packetsLost = 1;
    totals.resendRequests = 2;
    totals.resends = 3;
    totals.outOfOrder = 4;
    // Index 2 is the third command row, so the 9 must appear beside COPYOBJ while its neighbours
    // stay 0.
    role.connection->getCurrentStats()->commandCounts[2] = 9;
    auto* peer = new Node;
    peer->nodeUID = 0xbeef;
    peer->playerName = u"Ann";
    peer->rtt = 0.125;
    peer->sequenceIn = 17;
    role.nodes.addChild(peer);
    role.rpcCountLast[size_t(RpcSetState::classRecord.index)] = 3;

    const std::vector<PlacedText> lines = role.debugOverlayLines(V3(-390, 280, 0));
    // The flag marks a heading, which sits 20 below the line before it; other lines sit 10 below.
    // From 280 the first heading lands at 260, its seven rows run from 250 to 190, and hostUID
    // follows at 170.
    const std::vector<std::pair<std::u16string, bool>> expected = {
        {u"RYX (tick/render)", true},
        {u"renderablesVisible:    1   10", false},
        {u"renderablesTotal:    2   20", false},
        {u"verticesTotal:    3   30", false},
        {u"vbufferWrites:    4   40", false},
        {u"updateVisuals:    5   50", false},
        {u"matrixInversions:    6   60", false},
        {u"collisionChecks:    7   70", false},
        {u"hostUID: 000012ab", true},
        {u"STATS (in/out)", true},
        {u"packets:        5        6", false},
        {u"bytes:        700      800", false},
        {u"packetsLost: 1", false},
        {u"resendRequests: 2", false},
        {u"resends: 3", false},
        {u"outOfOrder: 4", false},
        {u"STATE: 0", true},
        {u"--- SERVER objectMap (0) ---", true},
        {u"--- PACKET CONTENTS ---", true},
        {u"SPAWNOBJ: 0 ", false},
        {u"SPAWNNAMED: 0 ", false},
        {u"COPYOBJ: 9 ", false},
        {u"RPC: 0 ", false},
        {u"  -- inQsimulated 0", false},
        {u"--- 1 NODES ---", true},
        {u"nodeUID: 0000beef (Ann) ping: 0.125", false},
        {u"  -- sequenceIn 17", false},
        {u"  -- outQunacked 0", false},
        {u"  -- inQarrived 0", false},
        {u"  -- inQcontiguous 0", false},
        {u"  -- inQready 0", false},
        {u"OUTGOING RPCs", true},
        {u"3 x " + RpcSetState::classRecord.getName(), false},
    };
    ASSERT_EQ(lines.size(), expected.size());
    float y = 280;
    for (size_t i = 0; i < lines.size(); ++i) {
        y -= expected[i].second ? 20.0f : 10.0f;
        EXPECT_EQ(lines[i].text, expected[i].first) << i;
        EXPECT_FLOAT_EQ(lines[i].x, -240) << i;
        EXPECT_FLOAT_EQ(lines[i].y, y) << i;
    }
}

TEST_F(NetRoleOverlayTest, GraphPointsSpanTheRectangleUpToFourFifthsOfItsHeight) {
    NetConnection connection(localhost());
    // Left, top, right, bottom with y pointing up: an area 98 wide and 48 high.
    const RectF rect{0, -190, 98, -238};
    float largest = 0;
    fillHistory(connection, {100});
    EXPECT_TRUE(connection.statsGraphPoints(&NetStats::bytesIn, rect, largest).empty());
    fillHistory(connection, {400, 200});
    const std::vector<V3> points = connection.statsGraphPoints(&NetStats::bytesIn, rect, largest);
    EXPECT_FLOAT_EQ(largest, 400);
    ASSERT_EQ(points.size(), 3u);
    const float xs[] = {0, 49, 98};
    // The scale ends at 1.25 times the largest value, here 500, so the 400 reaches -238 + 38.4 =
    // -199.6 and leaves the top fifth free.
    const float ys[] = {-238 + 48 * 100 / 500.0f, -238 + 48 * 400 / 500.0f, -238 + 48 * 200 / 500.0f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(points[i].x, xs[i]);
        EXPECT_FLOAT_EQ(points[i].y, ys[i]);
        EXPECT_FLOAT_EQ(points[i].z, 0);
    }
    NetConnection quiet(localhost());
    fillHistory(quiet, {0, 0});
    const std::vector<V3> flat = quiet.statsGraphPoints(&NetStats::bytesIn, rect, largest);
    // The 400 from the earlier call is overwritten, not kept as a running maximum. A history of
    // zeros reports 0.001 instead of 0, so the scale stays above zero and the points lie on the
    // bottom edge.
    EXPECT_FLOAT_EQ(largest, 0.001f);
    EXPECT_FLOAT_EQ(flat[0].y, -238);
    EXPECT_FLOAT_EQ(flat[1].y, -238);
}

TEST(NetRoleOverlayDevice, TheGraphIsOutlinedAndJoinsItsPointsInYellow) {
    GraphicsTestEngine test(windowedConfig(800));
    test.engine->hq2x = 1;
    useLanguage(*test.engine, u"1252", u"No");
    Context context;
    test.engine->pCurrentContext = &context;
    SyntheticFont font(std::vector<int>(256, 4), 8);
    NetAddress local;
    local.address = NetAddress::LOCALHOST;
    NetConnection connection(local);
    // Four records across a width of 300 stand 100 apart, at x = -100, 0, 100 and 200, which puts
    // the 500 at x = 0.
    fillHistory(connection, {0, 500, 0, 0});
    const RectF rect{-100, 100, 200, -100};
    test.graphics().clear();
    context.pCamera->render();
    connection.renderStats(font.get(), &NetStats::bytesIn, rect, u"bytes in");
    const std::vector<uint32_t> pixels = test.readPixels();
    // Turns centred coordinates with y up into an index into rows of 800 pixels stored from the
    // top: (0, 0) gives 240 * 800 + 400 = 192400. Keep x within -400 to 399, or the index slips
    // into a neighbouring row.
    const auto at = [&](int x, int y) { return pixels[size_t(240 - y) * 800 + size_t(400 + x)]; };
    const auto isYellow = [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFF00; };
    const auto yellowNear = [&](int x, int y) {
        return isYellow(at(x - 1, y)) || isYellow(at(x, y)) || isYellow(at(x + 1, y));
    };
    // The outline along the left and right edges, half way up, and nothing yellow outside.
    EXPECT_TRUE(yellowNear(-100, 0));
    EXPECT_TRUE(yellowNear(200, 0));
    EXPECT_FALSE(yellowNear(-110, 0));
    EXPECT_FALSE(yellowNear(210, 0));
    // The peak (500 of a scale of 625) lies at x = 0, y = -100 + 200 x 0.8 = 60.
    int peak = 0;
    // One yellow pixel in this 5 by 7 window is enough, which leaves room for how the slanted
    // lines are rasterised.
    for (int y = 56; y <= 62; ++y) {
        for (int x = -2; x <= 2; ++x) {
            peak += isYellow(at(x, y));
        }
    }
    EXPECT_GT(peak, 0);
    // The labels are white: the newest finished value at its point, the scale's top, the title.
    int white = 0;
    for (const uint32_t p : pixels) {
        // Counts pixels that are neither black nor yellow, so it shows that labels were drawn, not
        // what they say.
        white += (p & 0xFFFFFF) != 0 && !isYellow(p);
    }
    EXPECT_GT(white, 30);

    // A single record draws nothing.
    NetConnection young(local);
    fillHistory(young, {7});
    test.graphics().clear();
    context.pCamera->render();
    young.renderStats(font.get(), &NetStats::bytesIn, rect, u"bytes in");
    // Every pixel has to be black, so the outline and the title must be absent too, not just the
    // curve.
    for (const uint32_t p : test.readPixels()) {
        ASSERT_EQ(p & 0xFFFFFF, 0u);
    }
    // The context is declared after the engine and destroyed before it, so the engine must not
    // keep pointing at it.
    test.engine->pCurrentContext = nullptr;
}
