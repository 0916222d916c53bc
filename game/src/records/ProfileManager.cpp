/*
 * Keeps the ten profile slots and the current index in memory and moves them to and from the
 * signed profile file as one fixed-size image. The default constructor starts from free slots,
 * loads the file over them and then announces the current profile; the destructor writes
 * everything back. The result of the last load decides whether a later save may touch the file.
 * The current index is used unchecked as an array index, so validate must follow readFrom before
 * anything uses it.
 */
#include "records/ProfileManager.h"

#include "app/Global.h"
#include "core/GameInfo.h"
#include "core/Logger.h"
#include "io/SignedDataFile.h"
#include "records/RecordBytes.h"

#include <algorithm>
#include <vector>

std::u16string getProfileFileName() {
    return getGameShortName() + u".pro";
}

ProfileManager::ProfileManager(FreeSlotsOnly) {
    clearSlots();
}

// The order matters: the slots are cleared first, so a failed load leaves free slots, and
// onCurrentProfileChanged comes last because it indexes slots with the loaded and validated
// number.
ProfileManager::ProfileManager() : ProfileManager(FreeSlotsOnly{}) {
    bSavesOnDestruction = true;
    load();
    onCurrentProfileChanged();
}

ProfileManager::~ProfileManager() {
    if (bSavesOnDestruction) {
        save();
    }
}

void ProfileManager::clearSlots() {
    std::vector<uint8_t> zero(SIZE, 0);
    readFrom(zero.data());
}

bool ProfileManager::load() {
    std::vector<uint8_t> image(SIZE);
    // The state is stored before the early return because save consults it, also after a failed
    // load.
    fileState = readSignedDataFile(getGameUserFolder(), getProfileFileName(), VERSION, image.data(), SIZE);
    if (fileState != UserFileState::Loaded) {
        return false;
    }
    readFrom(image.data());
    validate();
    return true;
}

bool ProfileManager::save() const {
    if (!maySaveOver(fileState)) {
        return false;
    }
    const std::array<uint8_t, SIZE> image = toBytes();
    return saveSignedDataFile(getGameUserFolder(), getProfileFileName(), VERSION, image.data(), SIZE);
}

void ProfileManager::addProfile(const std::u16string& name) {
    const auto freeSlot =
        std::find_if(slots.begin(), slots.end(), [](const ProfileData& p) { return p.name.empty(); });
    if (freeSlot == slots.end()) {
        return;
    }
    *freeSlot = ProfileData();
    // The name is set after the slot is replaced, since a fresh ProfileData starts with an empty
    // one.
    freeSlot->name = name;
    currentProfile = static_cast<int32_t>(freeSlot - slots.begin());
    onCurrentProfileChanged();
}

void ProfileManager::deleteProfile(int32_t n) {
    if (n < 0 || n >= NUM_SLOTS) {
        return;
    }
    std::array<uint8_t, ProfileData::SIZE> bytes{};
    // With n = 3, slots 4 to 9 move to 3 to 8 and slot 9 is then read from zero bytes. For n = 9
    // the loop does not run.
    for (int i = n; i + 1 < NUM_SLOTS; ++i) {
        slots[i + 1].writeTo(bytes.data());
        slots[i].readFrom(bytes.data());
    }
    bytes.fill(0);
    slots[NUM_SLOTS - 1].readFrom(bytes.data());
    // The next profile has moved into slot n, so the index can stay unless that slot is now empty.
    if (n == currentProfile && slots[n].name.empty()) {
        currentProfile = 0;
    }
}

int32_t ProfileManager::countProfiles() const {
    return static_cast<int32_t>(
        std::count_if(slots.begin(), slots.end(), [](const ProfileData& p) { return !p.name.empty(); }));
}

std::u16string ProfileManager::getProfileName(int32_t n) const {
    return n >= 0 && n < NUM_SLOTS ? slots[n].name.wide() : std::u16string();
}

void ProfileManager::onCurrentProfileChanged() {
    ProfileData& current = slots[currentProfile];
    const std::u16string fullName = current.name.wide();
    const std::u16string name(FixedUtf8String<256>::cutAtCodePoint(fullName, NAME_UNITS));
    // The shortened name is stored in the slot, so it is also what save writes.
    current.name = name;
    RYX_LOG(u"Changing profile to '%s'...", name);
    if (global) {
        global->highlightedHighScore = -1;
    }
}

void ProfileManager::writeTo(uint8_t* record) const {
    // Bytes between the fields, such as 4 to 7, stay 0. Slot 3 begins at 8 + 3 * 1944 = 5840.
    std::fill_n(record, SIZE, 0);
    record::putI32(record, CURRENT_PROFILE_OFFSET, currentProfile);
    for (int i = 0; i < NUM_SLOTS; ++i) {
        slots[i].writeTo(record + SLOTS_OFFSET + ProfileData::SIZE * i);
    }
}

void ProfileManager::readFrom(const uint8_t* record) {
    currentProfile = record::getI32(record, CURRENT_PROFILE_OFFSET);
    for (int i = 0; i < NUM_SLOTS; ++i) {
        slots[i].readFrom(record + SLOTS_OFFSET + ProfileData::SIZE * i);
    }
}

std::array<uint8_t, ProfileManager::SIZE> ProfileManager::toBytes() const {
    std::array<uint8_t, SIZE> bytes{};
    writeTo(bytes.data());
    return bytes;
}

int ProfileManager::validate() {
    int replaced = keepInRange(currentProfile, CURRENT_PROFILE_RANGE, u"currentProfile");
    for (ProfileData& slot : slots) {
        replaced += slot.validate();
    }
    return replaced;
}
