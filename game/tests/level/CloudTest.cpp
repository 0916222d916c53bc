/*
 * Checks how one number between 0 and 1 sets a cloud's speed and the ranges for its size and
 * height, and when a cloud is deleted. Deletion is tested by moving a cloud in a running intro
 * scene and following it through a link.
 */
#include "level/Cloud.h"

#include "level/ContextIntro.h"
#include "object/ObjectLink.h"
#include "render/Skin.h"
#include "support/CutSceneTest.h"
#include "util/Random.h"

namespace {

class CloudTest : public CutSceneTest {};

struct CloudRange {
    float u;
    float speed;
    float smallest;
    float largest;
    float lowest;
    float highest;
};

} // namespace

TEST_F(CloudTest, OneNumberPicksSpeedSizeAndHeight) {
    // A larger number gives a faster, larger and lower cloud. The height range stays 240 tall and
    // moves down by 118.8 from the first row to the second.
    const CloudRange ranges[] = {
        {0.0f, 100.0f, 0.25f, 0.5f, -120.0f, 120.0f},
        {0.99f, 991.0f, 0.9925f, 2.975f, -238.8f, 1.2f},
    };
    for (const CloudRange& range : ranges) {
        // Size and height also vary with the random generator, so many seeds are tried; fixed
        // seeds keep a failure repeatable.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            seedRandomGenerator(seed);
            const Cloud cloud(range.u);
            EXPECT_FLOAT_EQ(cloud.speed, range.speed);
            EXPECT_EQ(cloud.scale.x, cloud.scale.y);
            EXPECT_GE(cloud.scale.x, range.smallest);
            EXPECT_LE(cloud.scale.x, range.largest);
            EXPECT_GE(cloud.position.y, range.lowest - 1e-3f);
            EXPECT_LE(cloud.position.y, range.highest + 1e-3f);
            EXPECT_FLOAT_EQ(cloud.position.x, 400.0f + cloud.pSkin->width * cloud.scale.x)
                << "starts beyond the right edge";
        }
    }
}

TEST_F(CloudTest, IsDeletedOnlyOnceOffScreenAndUndrawn) {
    Cloud unseen(0.0f);
    unseen.position.x = -5000.0f;
    unseen.tick(0.0, STEP);
    EXPECT_FALSE(unseen.bPendingDelete) << "a cloud counts as seen until it is first drawn";

    ContextIntro& intro = start<ContextIntro>();
    auto* cloud = new Cloud(0.0f);
    intro.backClouds->addChild(cloud);
    ObjectLink alive;
    // The link's target becomes null when the cloud is deleted, so the test can ask about it
    // without touching the cloud's own memory.
    alive.link(cloud);
    cloud->position.x = -10.0f;
    frame();
    frame();
    ASSERT_EQ(alive.target, cloud) << "left of the middle but still in view";
    EXPECT_LT(cloud->position.x, 0.0f);
    cloud->position.x = -2000.0f;
    frame();
    frame();
    EXPECT_EQ(alive.target, nullptr);
}
