#pragma once
#include "io/UserFileState.h"
#include "records/ProfileData.h"
#include "records/ValueRange.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The ten profile slots and the current one: the content of the profile file (19448 bytes).
class ProfileManager {
  public:
    static constexpr uint32_t SIZE = 19448;
    static constexpr int NUM_SLOTS = 10;
    static constexpr size_t CURRENT_PROFILE_OFFSET = 0;
    static constexpr size_t SLOTS_OFFSET = 8;
    static constexpr const char16_t* VERSION = u"1.11";
    // The players screen shows at most this many units of a name.
    static constexpr size_t NAME_UNITS = 16;
    static constexpr ValueRange CURRENT_PROFILE_RANGE{0, NUM_SLOTS - 1, 0};

    int32_t currentProfile = 0;
    std::array<ProfileData, NUM_SLOTS> slots;

    // Ten free slots, then the profile file when it checks out.
    ProfileManager();
    // Ten free slots only; for tools and tests that read records from elsewhere.
    struct FreeSlotsOnly {};
    explicit ProfileManager(FreeSlotsOnly);
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;
    // Saves the profile file when the manager was made from it.
    ~ProfileManager();

    // Replaces the manager with the profile file when it exists and checks out; true when it did.
    bool load();
    // Writes the profile file; false, and nothing written, when it was there but could not be read.
    bool save() const;
    // Fills the first free slot with a new profile of this name and makes it current; nothing when
    // every slot is in use.
    void addProfile(const std::u16string& name);
    // Moves the later slots down over slot n (0-9); nothing for another index.
    void deleteProfile(int32_t n);
    int32_t countProfiles() const;
    // The slot's name; "" outside 0-9.
    std::u16string getProfileName(int32_t n) const;
    // Cuts the current name to 16 units, logs the change and clears the highlighted high score.
    void onCurrentProfileChanged();

    void writeTo(uint8_t* record) const;
    void readFrom(const uint8_t* record);
    std::array<uint8_t, SIZE> toBytes() const;
    // Values loading does not accept get their defaults, with a log line; the number replaced.
    int validate();

  private:
    void clearSlots();

    bool bSavesOnDestruction = false;
    // What the last load found in the profile file.
    UserFileState fileState = UserFileState::Missing;
};

// "FVL.pro": the short name followed by ".pro".
std::u16string getProfileFileName();
