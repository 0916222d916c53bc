/*
 * Collects what the level map shows from the running level: the picture for the current level
 * number, and the positions and addresses of its houses, presents, sleigh and hero. OverlayMiniMap
 * calls both functions while it builds its panel, and then drops entries with address 0 or in
 * unexplored cells itself.
 */
#include "level/MiniMapContent.h"

#include "actors/Home.h"
#include "actors/Present.h"
#include "app/Global.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "records/ProfileData.h"
#include "render/Renderable.h"

MemoryImageFile* findMiniMapPicture() {
    const ProfileManager& profiles = global->profiles;
    const int32_t level = profiles.slots[static_cast<size_t>(profiles.currentProfile)].currentLevel;
    if (level < 0 || level >= ProfileData::NUMLEVELS) {
        RYX_LOG(u"No map picture for level %d.", level);
        return nullptr;
    }
    auto* picture = FIND_RESOURCE(MemoryImageFile, ProfileData::levelNumberToMinimap(level));
    // The picture can be found without its pixels in memory. The map overlay reads them at once,
    // so they are brought back here.
    if (!picture->pImageData) {
        picture->unpurge();
    }
    return picture;
}

namespace {

// Visits the children that are of the wanted type and skips the others; a null list counts as
// empty.
template <typename Actor, typename Visit> void forEachOf(RyxBase* list, Visit visit) {
    if (!list) {
        return;
    }
    for (ChildIterator it(list, 0); !it.bDone; it.next()) {
        if (auto* actor = dynamic_cast<Actor*>(static_cast<RyxBase*>(it.current))) {
            visit(*actor);
        }
    }
}

} // namespace

OverlayMiniMap::Content gatherMiniMapContent(GameController& controller) {
    OverlayMiniMap::Content content;
    forEachOf<Home>(controller.homeList, [&](Home& home) {
        content.houses.push_back({home.boundsCentre, home.homeAddress});
    });
    // A carried present cannot be picked up and is not drawn.
    forEachOf<Present>(controller.presentList, [&](Present& present) {
        if (present.canBePickedUp()) {
            content.presents.push_back({present.position, present.deliveryAddress});
        }
    });
    // The level must already have its hero when this runs.
    content.santa = controller.findHero()->position;
    // Just the first child of the list is looked at, and bHasSleigh is set only if it is a
    // Renderable.
    if (controller.sleighList) {
        if (const auto* sleigh = dynamic_cast<Renderable*>(controller.sleighList->firstChild)) {
            content.bHasSleigh = true;
            content.sleigh = sleigh->position;
        }
    }
    return content;
}
