/*
 * Checks the level markers on the world map and the bubble that describes a level's best result.
 * Tests open the map, change the profile's level records and then tick a marker or show the
 * bubble, since both take their look from those records at that moment. The expected bubble
 * coordinates depend on a fixed font height, which the second fixture sets and puts back.
 */
#include "level/WorldMapMarker.h"

#include "app/Global.h"
#include "app/MyGlobal.h"
#include "io/ResourceManager.h"
#include "level/ContextValley.h"
#include "level/ValleyBubble.h"
#include "render/Skin.h"
#include "support/WorldMapTest.h"
#include "text/FontQuad.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"

#include <cmath>
#include <vector>

namespace {

class WorldMapMarkerTest : public WorldMapTest {
  protected:
    // Walks the marker layer's child list, which holds the markers in level order. The map has to
    // be open and the level must have a marker, as the walk does not check for the end of the
    // list.
    WorldMapMarker& marker(int level) const {
        auto* link = map().markerLayer->firstChild;
        for (int i = 0; i < level; ++i) {
            link = link->next;
        }
        return *static_cast<WorldMapMarker*>(link);
    }
    // Returns the child count of marker 3, whose children here are its glints. Glints left from an
    // earlier run would be counted too, so the caller clears them first.
    int glintsAfter(double seconds) {
        WorldMapMarker& shown = marker(3);
        for (double t = 0; t < seconds; t += STEP) {
            shown.tick(0, STEP);
        }
        return shown.countChildren();
    }
};

TEST_F(WorldMapMarkerTest, MarkersShowTheirLevelsProgress) {
    openMap();
    // A marker shows when its level is unlocked or completed, but it has the skin only when
    // unlocked. The third row is the odd one: completed yet locked, it is visible without a skin.
    const struct {
        bool bUnlocked;
        bool bCompleted;
        bool bShown;
        bool bSkinned;
    } cases[] = {{false, false, false, false},
                 {true, false, true, true},
                 {false, true, true, false},
                 {true, true, true, true}};
    Skin* markerSkin = FIND_RESOURCE(Skin, u"worldmapMarker:0");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // The four cases use levels 2 to 5, so level 2 is the locked and uncompleted one that the
        // navigation check below relies on.
        const int level = static_cast<int>(i) + 2;
        record(level).bUnlocked = c.bUnlocked;
        record(level).bCompleted = c.bCompleted;
        marker(level).tick(0, STEP);
        EXPECT_EQ(!marker(level).bHidden, c.bShown) << i;
        EXPECT_EQ(marker(level).pSkin == markerSkin, c.bSkinned) << i;
        V3 anchor;
        marker(level).getNavigationAnchor(anchor, 0);
        // Map positions count from the centre of the screen while anchors count from a corner,
        // hence the shift by 400 and 240.
        EXPECT_NEAR(anchor.x, marker(level).position.x + 400.0f, 0.01f) << i;
        EXPECT_NEAR(anchor.y, marker(level).position.y + 240.0f, 0.01f) << i;
        // A marker offers a single anchor; index 1 yields the NO_ANCHOR value that ends the
        // enumeration.
        marker(level).getNavigationAnchor(anchor, 1);
        EXPECT_EQ(anchor.x, NavigableItem::NO_ANCHOR.x) << i;
    }
    // Key navigation passes over hidden markers.
    const V3 hidden = marker(2).position;
    // The search starts exactly on the hidden marker, which would win at distance 0 if it took
    // part.
    const V3 found = map().findNearestItem(V3(hidden.x + 400.0f, hidden.y + 240.0f, 0), ContextMenu::NEAREST);
    EXPECT_FALSE(std::abs(found.x - (hidden.x + 400.0f)) < 0.5f &&
                 std::abs(found.y - (hidden.y + 240.0f)) < 0.5f);
}

TEST_F(WorldMapMarkerTest, OnlyTheSelectedMarkerGlintsAndOnlyAtHighDetail) {
    openMap();
    const struct {
        int selected;
        int detail;
        int glints;
    } cases[] = {{3, 1, 2}, {3, 0, 0}, {4, 1, 0}};
    for (const auto& c : cases) {
        // Children and timer are both reset, so each case starts from the same point and counts
        // only its own glints.
        marker(3).deleteAllChildren();
        marker(3).glintTimer = 0;
        profile().currentLevel = c.selected;
        game->game->configuration.detail = c.detail;
        // The extra half step keeps rounding in the summed time from deciding whether the tick at
        // 0.5 runs.
        EXPECT_EQ(glintsAfter(0.5 + STEP / 2), c.glints) << c.selected << " " << c.detail;
    }
}

TEST_F(WorldMapMarkerTest, TheSelectionRingPulses) {
    const double pi = std::acos(-1.0);
    // The three values fit 1 + 0.25 * cos(8t): the cosine is 1 at 0, 0 at pi / 16 and -1 at pi /
    // 8, which makes a pulse last pi / 4, about 0.79 seconds.
    EXPECT_FLOAT_EQ(WorldMapMarker::ringScale(0.0), 1.25f);
    EXPECT_NEAR(WorldMapMarker::ringScale(pi / 16), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(WorldMapMarker::ringScale(pi / 8), 0.75f);
}

class ValleyBubbleTest : public WorldMapMarkerTest {
  protected:
    void SetUp() override {
        savedHeight = global->fontSmall->fontHeight;
        // Rows are one font height apart, so the coordinates expected below hold only for 16: row
        // 7 is six rows under row 1, 67 - 6 * 16 = -29.
        global->fontSmall->fontHeight = 16;
    }
    void TearDown() override { global->fontSmall->fontHeight = savedHeight; }

    // Picks the text out of the bubble's children, leaving out icons. Each row adds its label and
    // then its value, so row k has its label at index 2 * (k - 1). Fetch the list again after each
    // show, which rebuilds the rows.
    std::vector<TextLabel*> labels(const ValleyBubble& bubble) const {
        std::vector<TextLabel*> found;
        for (auto* link = bubble.firstChild; link; link = link->next) {
            if (auto* label = dynamic_cast<TextLabel*>(link)) {
                found.push_back(label);
            }
        }
        return found;
    }
    static void expectAt(const Renderable& item, float x, float y, const std::string& what) {
        EXPECT_EQ(item.position.x, x) << what;
        EXPECT_EQ(item.position.y, y) << what;
    }
    int32_t savedHeight = 0;
};

TEST_F(ValleyBubbleTest, TheBubbleGrowsTowardsTheCentreWithItsRowsCentred) {
    openMap();
    ValleyBubble bubble;
    bubble.show(&marker(0));
    // The bubble sits 18 outwards and 10 towards the middle from its marker at (-100, 120). Marker
    // 1 at (335.24, -152.608) gives 353 and -142 with the fractions dropped, and both scale signs
    // turn over because it lies in the opposite quarter.
    expectAt(bubble, -118, 110, "bubble at marker 0");
    EXPECT_EQ(bubble.scale.x, 1.0f);
    EXPECT_EQ(bubble.scale.y, -1.0f);
    std::vector<TextLabel*> rows = labels(bubble);
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(bubble.countChildren(), 14);
    expectAt(*rows[0], -77, 67, "row 1 label");
    expectAt(*rows[1], 91, 67, "row 1 value");
    expectAt(*rows[12], -77, -29, "row 7 label");
    EXPECT_EQ(rows[0]->textFlags, 0x12);
    EXPECT_EQ(rows[1]->textFlags, 0x18);
    EXPECT_FALSE(rows[0]->bShadow);

    bubble.show(&marker(1));
    expectAt(bubble, 353, -142, "bubble at marker 1");
    EXPECT_EQ(bubble.scale.x, -1.0f);
    EXPECT_EQ(bubble.scale.y, 1.0f);
    expectAt(*labels(bubble)[0], 144, -3, "row 1 label at marker 1");

    record(0).bPerfect = true;
    bubble.show(&marker(0));
    // The icon takes room in the centred row and pushes the label 4 to the left, from -77 to -81.
    // The child count of 15 is the 14 texts and this icon, so the repeated show left no old rows
    // behind.
    expectAt(*labels(bubble)[0], -81, 67, "row 1 label beside a full-marks icon");
    EXPECT_EQ(bubble.countChildren(), 15);
}

TEST_F(ValleyBubbleTest, RowsShowTheLevelsRecord) {
    LevelStats best;
    best.points = 12345;
    best.presentsNeeded = 5;
    best.presentsDelivered = 4;
    best.livesLost = 2;
    best.time = 65.7;
    best.parTime = 120.0;
    best.bFullTime = true;
    best.bNewRecordPresents = true;
    // Rows with nothing to collect read 0/0 and are dimmed. The time of 65.7 seconds loses its
    // fraction and becomes 01:05.
    const struct {
        int k;
        const char* value;
        bool bDimmed;
        bool bFull;
        bool bRecord;
    } cases[] = {{1, "12,345", false, false, false},    {2, "4/5", false, false, true},
                 {3, "0/0", true, false, false},        {4, "0/0", true, false, false},
                 {5, "0/0", true, false, false},        {6, "2", false, false, false},
                 {7, "01:05/02:00", false, true, false}};
    for (const auto& c : cases) {
        const ValleyBubble::Row row = ValleyBubble::row(c.k, best);
        EXPECT_EQ(wideToUtf8(row.value), c.value) << c.k;
        EXPECT_EQ(row.bDimmed, c.bDimmed) << c.k;
        EXPECT_EQ(row.bFull, c.bFull) << c.k;
        EXPECT_EQ(row.bRecord, c.bRecord) << c.k;
    }
    best.bBonusLevel = true;
    // On a bonus level the lives row is dimmed although its value of 2 is unchanged.
    EXPECT_TRUE(ValleyBubble::row(6, best).bDimmed);
    EXPECT_EQ(wideToUtf8(ValleyBubble::row(3, best).label), "Extra presents");

    openMap();
    record(0) = best;
    ValleyBubble bubble;
    bubble.show(&marker(0));
    const std::vector<TextLabel*> rows = labels(bubble);
    EXPECT_EQ(rows[4]->color, ValleyBubble::DIMMED_COLOUR);
    EXPECT_EQ(rows[2]->color, ValleyBubble::TEXT_COLOUR);
    // The 14 texts plus two icons: the full mark of the time row and the record mark of the
    // presents row.
    EXPECT_EQ(bubble.countChildren(), 16);
}

} // namespace
