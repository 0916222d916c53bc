/*
 * Checks the physics point of a PhysObject and the link to the hull segment it rests on. The
 * fixture's platform carries one flat segment; a test places the mover's point, calls
 * setStandingOn and reads the point back in the platform's own coordinates. The property tests
 * compare names in order.
 */
#include "support/WorldTest.h"

#include "object/PropertyContainer.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/PhysObject.h"
#include "world/PhysPoint.h"
#include "world/ZynObject.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::u16string> propertyNames(RyxBase& object) {
    PropertyContainer list(u"", 0);
    object.addPropertiesTo(&list);
    // The names are copied out, since the list and its properties end with this function.
    std::vector<std::u16string> names;
    for (BasicLink* node = list.firstChild; node; node = node->next) {
        names.push_back(static_cast<Property*>(node)->getName());
    }
    return names;
}

TEST(PhysPoint, KeepsOnlyItsTwoPositionsAndResetsWithoutMotion) {
    PhysPoint point;
    EXPECT_EQ(propertyNames(point), (std::vector<std::u16string>{u"position", u"oldPosition"}));
    point.position = V3(5, 6, 0);
    point.oldPosition = V3(1, 2, 0);
    point.resetPosition(-3, 4, 1);
    EXPECT_EQ(point.position, V3(-3, 4, 1));
    // Both positions become the same point, so no difference is left between old and new.
    EXPECT_EQ(point.oldPosition, point.position);
}

class PhysObjectTest : public WorldTest {
  protected:
    PhysObjectTest() {
        platform = stage.addObject({100, 20, 0});
        platform->createHull();
        platform->update();
        // The platform stands at (100, 20), so this segment runs from (50, 20) to (150, 20) in the
        // world.
        platform->pHull->addHullPoint(-50, 0, 0, true);
        platform->pHull->addHullPoint(50, 0, 0, true);
        mover = std::make_unique<PhysObject>();
    }

    WorldStage stage;
    ZynObject* platform = nullptr;
    // Declared last, the mover is destroyed first, before the stage that holds the segment it may
    // be linked to.
    std::unique_ptr<PhysObject> mover;
};

TEST_F(PhysObjectTest, PropertiesFollowZynObjectsWithThePointThenTheOffset) {
    const std::vector<std::u16string> names = propertyNames(*mover);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], u"physPoint");
    EXPECT_EQ(names.back(), u"physPointOffset");
    ZynObject plain;
    EXPECT_EQ(names.size(), propertyNames(plain).size() + 2);
}

TEST_F(PhysObjectTest, RestingKeepsThePointInTheSegmentOwnersFrame) {
    HullSegment* segment = platform->pHull->getSegment(0);
    mover->physPoint.position = V3(110, 20, 0);
    mover->setStandingOn(segment);
    EXPECT_EQ(mover->getStandingOn(), segment);
    // The point is stored relative to the platform: (110, 20) - (100, 20) = (10, 0).
    EXPECT_NEAR(mover->standingLocal.x, 10, 1e-4);
    EXPECT_NEAR(mover->standingLocal.y, 0, 1e-4);

    mover->physPoint.position = V3(0, 0, 0);
    mover->setStandingOn(nullptr);
    EXPECT_EQ(mover->getStandingOn(), nullptr);
    // Clearing the link doesn't recompute the local point, although physPoint has moved to the
    // origin.
    EXPECT_NEAR(mover->standingLocal.x, 10, 1e-4);
}

TEST_F(PhysObjectTest, DestroyingTheHullCutsTheRestingLink) {
    mover->setStandingOn(platform->pHull->getSegment(0));
    platform->local_deleteHull();
    // The segment goes with its hull, and the link has to turn null by itself or it would point at
    // a destroyed segment.
    EXPECT_EQ(mover->getStandingOn(), nullptr);
}

} // namespace
