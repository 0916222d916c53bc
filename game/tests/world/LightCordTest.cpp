/*
 * Builds light cords of chosen lengths from images made in memory and looks at the bulbs hung
 * along them: their number, places, frames, colours and blinking. The images have to be registered
 * before a cord is made, because cords and bulbs look them up by name. A cord takes its length
 * from the one shared cord quad, and bulb frames come from the global random generator, so tests
 * that expect exact frames seed it first. Changes to a cord take effect through editorChanged,
 * rebuildBulbs or applySkinSettings.
 */
#include "support/FatalErrorCapture.h"
#include "support/TestTolerances.h"
#include "support/WorldTest.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "net/Server.h"
#include "object/ChildIterator.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "util/Random.h"
#include "world/BezierVertex.h"
#include "world/DeformedSkinMesh.h"
#include "world/LightBulb.h"
#include "world/LightCord.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class LightCordTest : public WorldTest {
  protected:
    LightCordTest() {
        addImage(u"xmas_cord", 0);
        base = addImage(u"xmas_light_base", 3);
        off = addImage(u"xmas_light_off", 3);
        on = addImage(u"xmas_light_on", 3);
    }

    // A texture under the name with frames 16 by 16, and "name:0" 100 by 8 for the cord.
    Texture* addImage(const std::u16string& name, int frames) {
        images.push_back(std::make_unique<Texture>(128, 128, 0));
        Texture* texture = images.back().get();
        // The texture's own skins are deleted before the list is cleared, since the list holds
        // plain pointers. Frame i is then exactly the i-th quad added below.
        for (Skin* skin : texture->skins) {
            delete skin;
        }
        texture->skins.clear();
        ResourceManager& resources = *ryx->pResourceManager;
        resources.addResource(texture, name);
        for (int i = 0; i < frames; ++i) {
            auto* quad = new Quad;
            quad->pTexture = texture;
            quad->setSize(16, 16);
            texture->skins.push_back(quad);
        }
        // An image without frames is the cord's: it gets a single quad, a child of the texture,
        // which addCord resizes later.
        if (frames == 0) {
            cordQuad = new Quad;
            cordQuad->pTexture = texture;
            texture->addChild(cordQuad);
            cordQuad->setSize(100, 8);
            resources.addResource(cordQuad, name + u":0");
        }
        return texture;
    }

    LightCord* addCord(float width) {
        // The width must be set before construct, which gives the cord its length from this quad.
        // The quad is shared, so the next call changes it again.
        cordQuad->setSize(width, 8);
        auto* cord = new LightCord;
        stage.server->registerObject(cord, 0);
        cord->construct();
        cord->rpcNetPostReplicate();
        cord->rpcNetPostReplicateGlobal();
        stage.controller()->objectList->rpcAddChild(cord);
        cord->editorChanged();
        return cord;
    }

    static std::vector<LightBulb*> bulbsOf(LightCord& cord) {
        std::vector<LightBulb*> list;
        // The cast is unchecked and relies on this list holding nothing but bulbs.
        for (BasicLink* node = cord.bulbs.firstChild; node; node = node->next) {
            list.push_back(static_cast<LightBulb*>(node));
        }
        return list;
    }

    // Members are destroyed in reverse order, so the stage with its cords and bulbs goes before
    // the images whose quads they point to. Moving the stage above the images would break that.
    std::vector<std::unique_ptr<Texture>> images;
    Quad* cordQuad = nullptr;
    Texture* base = nullptr;
    Texture* off = nullptr;
    Texture* on = nullptr;
    WorldStage stage;
};

TEST_F(LightCordTest, BulbsDivideTheCordIntoEqualLengthsAndFramesComeFromTheGenerator) {
    seedRandomGenerator(1);
    LightCord* cord = addCord(100);
    EXPECT_FLOAT_EQ(cord->totalLength, 100.000008f);
    // One section covers 20 units: 100 / 20 = 5 here, and 10 for the cord of length 200 in a later
    // test.
    EXPECT_EQ(cord->deformSegments, 5);
    EXPECT_TRUE(cord->bSkinMap1to1);
    std::vector<LightBulb*> bulbs = bulbsOf(*cord);
    ASSERT_EQ(bulbs.size(), 4u);
    const float xs[] = {-32.4000015f, -11.1999969f, 11.2000008f, 32.4000015f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(bulbs[i]->position.x, xs[i], TOLERANCE) << i;
        EXPECT_EQ(bulbs[i]->index, i);
        EXPECT_EQ(bulbs[i]->light.color, LightBulb::CYCLE_COLOURS[i]);
    }
    // Seeding again right before the rebuild makes the frames depend on this rebuild alone, not on
    // how many numbers addCord has drawn.
    seedRandomGenerator(1);
    cord->rebuildBulbs();
    bulbs = bulbsOf(*cord);
    const int frames[] = {2, 1, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bulbs[i]->frame, frames[i]) << i;
        EXPECT_EQ(bulbs[i]->pSkin, base->skins[frames[i]]) << i;
    }
    // A colour set on the cord replaces the cycle of colours for all its bulbs.
    cord->lightColor = 0xff123456;
    cord->rebuildBulbs();
    for (LightBulb* bulb : bulbsOf(*cord)) {
        EXPECT_EQ(bulb->light.color, 0xff123456u);
    }
}

TEST_F(LightCordTest, ShortCordsGetFewOrNoBulbsAndBadSpacingNone) {
    EXPECT_EQ(bulbsOf(*addCord(50)).size(), 2u);
    EXPECT_TRUE(bulbsOf(*addCord(20)).empty());
    LightCord* cord = addCord(100);
    // Zero and negative spacing can't divide the cord, and 100 / 1e-30 is about 1e32, far outside
    // an int. All three have to give no bulbs rather than a wild count.
    for (const float separation : {0.0f, -5.0f, 1e-30f}) {
        SCOPED_TRACE(separation);
        cord->lightSeparation = separation;
        cord->rebuildBulbs();
        EXPECT_TRUE(bulbsOf(*cord).empty());
    }
    // Comparisons with NaN are false, so a plain range check could let it through; the count has
    // to come out as 0.
    cord->totalLength = NAN;
    cord->applySkinSettings();
    EXPECT_EQ(LightCord::wholeCount(cord->totalLength, LightCord::LENGTH_PER_SECTION, u"sections"), 0);
}

TEST_F(LightCordTest, BulbsBlinkEveryQuarterSecondHalfAStateApart) {
    LightCord* cord = addCord(100);
    std::vector<LightBulb*> bulbs = bulbsOf(*cord);
    ASSERT_EQ(bulbs.size(), 4u);
    // The bulb is lit if its state, time / 0.25 + index / 2 rounded down, is odd. Bulb 1 at time 0
    // gives 0.5, so 0 and off; at 0.125 it gives 1 and is on. Bulb 2 starts at 1, already lit.
    auto lit = [&](int i, double time) {
        bulbs[i]->tick(time, 0);
        return bulbs[i]->light.pSkin == on->skins[bulbs[i]->frame];
    };
    EXPECT_FALSE(lit(0, 0));
    EXPECT_TRUE(lit(2, 0));
    EXPECT_FALSE(lit(1, 0));
    EXPECT_TRUE(lit(1, 0.125));
    EXPECT_TRUE(lit(0, 0.25));
}

TEST_F(LightCordTest, LengtheningSetsTheSectionsForTheNextApplication) {
    LightCord* cord = addCord(100);
    ASSERT_EQ(cord->deformSegments, 5);
    cord->lastVertex()->vertex = {150, 0, 0};
    // The vertex is written directly, so the things linked to it have to be told before the length
    // is measured again.
    cord->lastVertex()->notifyLinks();
    cord->firstVertex()->vertex = {-50, 0, 0};
    cord->firstVertex()->notifyLinks();
    cord->editorChanged();
    EXPECT_EQ(cord->deformSegments, 10);
    // editorChanged only stores the new count, 200 / 20 = 10; the mesh keeps its 5 sections until
    // applySkinSettings runs.
    EXPECT_EQ(cord->getMesh()->deformSegments, 5);
    cord->applySkinSettings();
    EXPECT_EQ(cord->getMesh()->deformSegments, 10);
}

TEST_F(LightCordTest, LightImagesShortOfFramesAreFatal) {
    // This leaves two lit frames against three of the other images, so a frame picked for the base
    // could lack its lit one. Constructing a bulb must already fail and name the short image.
    delete on->skins.back();
    on->skins.pop_back();
    const std::u16string text = fatalTextOf([&] { LightBulb bulb(0, 0, 0, 0, 0); });
    EXPECT_NE(text.find(u"xmas_light_on"), std::u16string::npos);
}

} // namespace
