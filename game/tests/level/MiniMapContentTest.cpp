/*
 * Places Santa, the sleigh, houses and presents on a stage, gathers the map's content from its
 * controller and checks what was taken and where it was put. Houses are taken whatever their
 * address, while a present that is being carried or has been delivered is left out.
 */
#include "level/MiniMapContent.h"

#include "actors/Home.h"
#include "actors/Present.h"
#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "level/GameController.h"
#include "support/ActorTest.h"

#include <vector>

namespace {

class MiniMapContentTest : public ActorTest {
  protected:
    WorldStage stage;
};

// Keeps the order of the markers and any address of 0, so one comparison checks number, order and
// addresses.
std::vector<int32_t> addressesOf(const std::vector<OverlayMiniMap::Marker>& markers) {
    std::vector<int32_t> addresses;
    for (const OverlayMiniMap::Marker& marker : markers) {
        addresses.push_back(marker.address);
    }
    return addresses;
}

TEST_F(MiniMapContentTest, TheMapTakesEveryHouseAtItsCentreAndOnlyThePresentsThatLieAbout) {
    // The last argument of a home or present is its address. Of the presents with 1, 2, 1 and 0,
    // the second is carried and the third delivered, which leaves 1 and 0.
    Santa* santa = actorstage::addSanta(stage, {0, 100, 0});
    Sleigh* sleigh = actorstage::addSleigh(stage, {600, 0, 0});
    Home* first = actorstage::addHome(stage, 0, {-1000, 0, 0}, 1);
    actorstage::addHome(stage, 1, {1000, 0, 0}, 0);
    actorstage::addPresent(stage, 0, {-500, 50, 0}, 1);
    Present* carried = actorstage::addPresent(stage, 1, {10, 120, 0}, 2);
    Present* delivered = actorstage::addPresent(stage, 2, {-1000, 50, 0}, 1);
    actorstage::addPresent(stage, 3, {300, 50, 0}, 0);
    carried->carriedBy = santa;
    delivered->state = Present::STATE_DELIVERED;

    const OverlayMiniMap::Content content = gatherMiniMapContent(*stage.controller());

    // Houses and presents without an address are kept here and left out when the map is drawn.
    EXPECT_EQ(addressesOf(content.houses), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(content.houses.front().position, first->boundsCentre);
    EXPECT_EQ(addressesOf(content.presents), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(content.santa, santa->position);
    ASSERT_TRUE(content.bHasSleigh);
    EXPECT_EQ(content.sleigh, sleigh->position);
    // Undone so that the present no longer points to Santa when the stage is taken down after the
    // test.
    carried->carriedBy = nullptr;
}

} // namespace
