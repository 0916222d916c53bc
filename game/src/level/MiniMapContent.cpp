#include "level/MiniMapContent.h"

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
    if (!picture->pImageData) {
        picture->unpurge();
    }
    return picture;
}

OverlayMiniMap::Content gatherMiniMapContent(GameController& controller) {
    OverlayMiniMap::Content content;
    content.santa = controller.findHero()->position;
    if (controller.sleighList) {
        if (const auto* sleigh = dynamic_cast<Renderable*>(controller.sleighList->firstChild)) {
            content.bHasSleigh = true;
            content.sleigh = sleigh->position;
        }
    }
    return content;
}
