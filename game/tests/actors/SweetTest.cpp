/*
 * Covers sweets and the paths that lay them out in rows. A SweetPath is given its points and its
 * count, kind and kind step, and its replication calls then fill the controller's sweetList, which
 * the tests read back in order. Single sweets are placed directly to check value, colour, bobbing,
 * pickup and the editor keys. Pickups are judged by the controller's runStats, its foreground
 * effects and the recorded sounds.
 */
#include "support/TriggerTest.h"

#include "actors/Santa.h"
#include "actors/Sweet.h"
#include "actors/SweetPath.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "render/GlintEffect.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "text/FloatingText.h"
#include "world/BezierVertex.h"

#include <cmath>
#include <vector>

namespace {

class SweetTest : public TriggerStageTest {
  protected:
    // A path at (1000, 100) from (-200, 0) to (200, 0) with straight tangents; with bVertexListedLast
    // its segment list ends in one of its vertices, as a damaged level may list it.
    SweetPath* addPath(int count, int type, int delta, bool bLooping = false,
                       bool bVertexListedLast = false) {
        auto* path = new SweetPath;
        path->sweetInstances = count;
        path->sweetType = type;
        path->sweetTypeDelta = delta;
        path->position = {1000, 100, 0};
        path->update();
        stage.server->registerObject(path, 0);
        path->construct();
        path->addPoint(-200, 0, 0);
        path->addPoint(200, 0, 0);
        path->bLooping = bLooping;
        if (bVertexListedLast) {
            auto* stray = new BezierVertex;
            stage.server->registerObject(stray, 0);
            path->segments.addChild(stray);
        }
        path->editorChanged();
        path->rpcNetPostReplicate();
        // This call builds the row; the last test in the suite repeats it alone to get a new one.
        // The points, the loop flag and the stray vertex therefore have to be in place before it.
        path->rpcNetPostReplicateGlobal();
        stage.controller()->objectList->rpcAddChild(path);
        return path;
    }
    Sweet* addSweet(int type, V3 at) {
        auto* sweet = new Sweet;
        // Kind and rest point are set before placing, since placing already applies the kind: a
        // sweet added with kind 11 comes out as 9.
        sweet->type = type;
        sweet->refPosition = at;
        return place(sweet, at);
    }
    std::vector<Sweet*> sweets() const {
        std::vector<Sweet*> list;
        for (ChildIterator it(stage.controller()->sweetList, 0); !it.bDone; it.next()) {
            // An object of another class would enter the list as null instead of being skipped, so
            // the sizes checked by the tests count the whole sweetList.
            list.push_back(dynamic_cast<Sweet*>(static_cast<RyxBase*>(it.current)));
        }
        return list;
    }
    template <class T> int countEffects() const {
        int count = 0;
        for (ChildIterator it(stage.controller()->fgEffectsList, 0); !it.bDone; it.next()) {
            // Objects of classes derived from T count as well.
            count += dynamic_cast<T*>(static_cast<RyxBase*>(it.current)) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SweetTest, APathLaysOutItsRowWithKindsSteppingAlongIt) {
    // Sweet i gets type + delta * i / (count - 1), rounded with halves going up and then limited
    // to 0 to 9. For {5, 0, 2} the raw values are 0, 0.5, 1, 1.5 and 2, giving 0, 1, 1, 2, 2; for
    // {2, 7, 9} the second is 16 and becomes 9. A single sweet keeps the start kind, as there is
    // no step to divide by.
    const struct {
        int count;
        int type;
        int delta;
        std::vector<int> kinds;
    } cases[] = {{3, 2, 4, {2, 4, 6}},  {4, 0, 9, {0, 3, 6, 9}}, {5, 0, 2, {0, 1, 1, 2, 2}},
                 {3, 2, -5, {2, 0, 0}}, {2, 7, 9, {7, 9}},       {1, 5, 4, {5}}};
    for (const auto& c : cases) {
        // Removes the previous case's row, so that the kinds read below belong to this path alone.
        stage.controller()->sweetList->deleteChildren();
        SweetPath* path = addPath(c.count, c.type, c.delta);
        std::vector<int> kinds;
        for (Sweet* sweet : sweets()) {
            kinds.push_back(sweet->type);
        }
        EXPECT_EQ(kinds, c.kinds) << c.count << " " << c.delta;
        path->destroy();
    }
}

TEST_F(SweetTest, AnOpenPathHasASweetAtEachEndALoopDoesNotRepeatItsStart) {
    addPath(3, 2, 4);
    const std::vector<Sweet*> row = sweets();
    ASSERT_EQ(row.size(), 3u);
    const float xs[] = {800, 1000, 1200};
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_NEAR(row[i]->refPosition.x, xs[i], 1e-3);
        EXPECT_NEAR(row[i]->refPosition.y, 100, 1e-3);
        EXPECT_EQ(row[i]->position.x, row[i]->refPosition.x) << "placed before the view comes near";
        EXPECT_EQ(row[i]->pLevelList, stage.controller()->sweetList);
    }
    SweetPath* loop = addPath(4, 0, 0, true);
    std::vector<float> alphas;
    for (int i = 0; i < 4; ++i) {
        // A loop divides by the count, i / 4, because alpha 1 would be its start again. The open
        // row above divides by count - 1 and so has a sweet on both ends.
        alphas.push_back(loop->placement(i).alpha);
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    // Three sweets of the open path plus four of the loop.
    EXPECT_EQ(sweets().size(), 7u);
}

TEST_F(SweetTest, ARowReachesTheEndOfAPathWhoseSegmentListEndsInAnotherObject) {
    addPath(3, 2, 4, false, true);
    const std::vector<Sweet*> row = sweets();
    ASSERT_EQ(row.size(), 3u);
    // The path ends at 1000 + 200; the stray vertex after the last segment must not shorten the
    // row.
    EXPECT_NEAR(row[2]->refPosition.x, 1200.0f, 1e-3);
}

TEST_F(SweetTest, NoRowInTheEditorOrOnAPathWithoutSegments) {
    auto* bare = new SweetPath;
    stage.server->registerObject(bare, 0);
    bare->construct();
    // The same two calls that fill a row in addPath must cope with a path that has no segments to
    // measure.
    bare->rpcNetPostReplicate();
    bare->rpcNetPostReplicateGlobal();
    EXPECT_TRUE(sweets().empty());
    stage.enterEditMode();
    addPath(3, 0, 0);
    EXPECT_TRUE(sweets().empty());
}

TEST_F(SweetTest, PickingUpAddsItsValueShowsItAndGoes) {
    GameController* GC = stage.controller();
    GC->runStats.points = 500;
    Sweet* sweet = addSweet(9, {100, 50, 0});
    sweet->pickup();
    EXPECT_EQ(GC->runStats.points, 10500);
    EXPECT_EQ(GC->runStats.itemsCollected, 1);
    EXPECT_EQ(floatingTexts(), u"10000;");
    EXPECT_EQ(countEffects<GlintEffect>(), 1);
    for (ChildIterator it(GC->fgEffectsList, 0); !it.bDone; it.next()) {
        if (auto* text = dynamic_cast<FloatingText*>(static_cast<RyxBase*>(it.current))) {
            // The text takes the colour of the sweet, which is white for kind 9.
            EXPECT_EQ(text->color, 0xffffffffu);
        }
    }
    EXPECT_EQ(sounds.names, std::vector<std::u16string>{u"sweetPickup"});
    EXPECT_TRUE(sweet->bPendingDelete);

    // With detail 0 the pickup adds no glint, so the count stays at the one from before, while the
    // points still rise by 100.
    global->configuration.detail = 0;
    addSweet(0, {100, 50, 0})->pickup();
    EXPECT_EQ(countEffects<GlintEffect>(), 1);
    EXPECT_EQ(GC->runStats.points, 10600);
}

TEST_F(SweetTest, KindsSetValueAndColourAndAreClampedToTheFrames) {
    const struct {
        int kind;
        int type;
        int points;
        uint32_t colour;
    } cases[] = {{0, 0, 100, 0xff00ff00},
                 {4, 4, 1000, 0xffa6947d},
                 {9, 9, 10000, 0xffffffff},
                 {-3, 0, 100, 0xff00ff00},
                 {10, 9, 10000, 0xffffffff}};
    Sweet* sweet = addSweet(0, {0, 0, 0});
    for (const auto& c : cases) {
        sweet->setType(c.kind);
        EXPECT_EQ(sweet->type, c.type) << c.kind;
        EXPECT_EQ(sweet->points, c.points) << c.kind;
        EXPECT_EQ(sweet->colour, c.colour) << c.kind;
        // One character is enough for the frame number because the kind is limited to 0 to 9.
        EXPECT_EQ(sweet->pSkin, FIND_RESOURCE(Skin, u"sweets:" + std::u16string(1, char16_t(u'0' + c.type))));
    }
}

TEST_F(SweetTest, AnImageWithMoreThanTenFramesStillGivesKindNineAtMost) {
    auto* image = FIND_RESOURCE(Texture, u"sweets");
    std::vector<Quad*> extra;
    for (int i = 0; i < 2; ++i) {
        extra.push_back(new Quad);
        image->skins.push_back(extra.back());
    }
    Sweet* sweet = addSweet(11, {0, 0, 0});
    EXPECT_EQ(sweet->type, 9);
    EXPECT_EQ(sweet->points, 10000);
    // The image is a shared resource, so the extra frames leave its list before they are deleted;
    // otherwise it would keep pointers to freed quads.
    image->skins.resize(image->skins.size() - extra.size());
    for (Quad* quad : extra) {
        delete quad;
    }
}

TEST_F(SweetTest, ItBobsAboutItsRestPointOnlyNearTheView) {
    Sweet* sweet = addSweet(1, {128, 40, 0});
    sweet->tick(0.5, DT);
    // The offset is 4 * cos(x / 64 + 4 * time). With x = 128 and time = 0.5 that is 4 * cos(4),
    // about -2.6.
    EXPECT_NEAR(sweet->position.y, 40 + 4 * std::cos(128.0f / 64 + 2.0f), 1e-4);
    Sweet* far = addSweet(1, {5000, 40, 0});
    far->tick(0.5, DT);
    EXPECT_FALSE(far->bNearView);
    EXPECT_EQ(far->position.y, 40.0f);
}

TEST_F(SweetTest, SantaTouchingASweetPicksItUpOnce) {
    Sweet* sweet = addSweet(2, {0, 60, 0});
    GameController* GC = stage.controller();
    step();
    // The second step would show a repeated pickup of the sweet that is already pending deletion.
    step();
    EXPECT_EQ(GC->runStats.points, 1000);
    EXPECT_EQ(GC->runStats.itemsCollected, 1);
    EXPECT_TRUE(sweet->bPendingDelete);
}

TEST_F(SweetTest, EditorKeysStepTheKind) {
    Sweet* sweet = addSweet(3, {0, 0, 0});
    stage.enterEditMode();
    pressKey(Sweet::KEY_2);
    EXPECT_TRUE(send(6, sweet));
    EXPECT_EQ(sweet->type, 4);
    // The first key has to be up before the second goes down, or both would be held during the
    // next call.
    releaseKeys();
    pressKey(Sweet::KEY_1);
    send(6, sweet);
    // The key is still held, and each call steps the kind once more: 4 to 3 to 2.
    send(6, sweet);
    EXPECT_EQ(sweet->type, 2);
}

} // namespace

namespace {

TEST_F(SweetTest, ADamagedCountOrKindStaysWithinBounds) {
    // A count of 0 gives no row, so every sweet found later comes from the damaged values.
    SweetPath* path = addPath(0, 0, 0);
    path->sweetInstances = 2000000000;
    path->sweetType = 2147483647;
    path->sweetTypeDelta = -2147483647;
    // Multiplying the step by a sweet's index exceeds 32 bits from index 2 on, so this also checks
    // the arithmetic. The first kind, 2147483647, is limited to 9; the last is 2147483647 -
    // 2147483647 = 0.
    path->rpcNetPostReplicateGlobal();
    const std::vector<Sweet*> row = sweets();
    ASSERT_EQ(row.size(), static_cast<size_t>(SweetPath::MAX_INSTANCES));
    EXPECT_EQ(row.front()->type, 9);
    EXPECT_EQ(row.back()->type, 0);
    // The last sweet still sits on the path's end, so the spacing follows the limited count and
    // not the requested one.
    EXPECT_NEAR(row.back()->refPosition.x, 1200, 1e-3);
    EXPECT_NE(log().find("asks for 2000000000 sweets"), std::string::npos);
}

} // namespace
