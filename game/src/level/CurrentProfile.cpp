/*
 * Selects the current slot, clamping a stored index outside the range, so -1 gives slot 0.
 */
#include "level/CurrentProfile.h"

#include "app/Global.h"

#include <algorithm>

ProfileData& currentProfile() {
    ProfileManager& profiles = global->profiles;
    const int32_t slot = std::clamp(profiles.currentProfile, 0, ProfileManager::NUM_SLOTS - 1);
    return profiles.slots[static_cast<size_t>(slot)];
}
