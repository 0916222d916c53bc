#pragma once
#include "io/UserFileState.h"
#include "records/HIGHSCOREENTRY.h"
#include "records/KeyBinding.h"
#include "records/ValueRange.h"
#include "util/FixedUtf8String.h"
#include "util/V3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The key of the high-score entries' digests, shared with the score service.
inline constexpr uint32_t HIGHSCORE_SIGN_CONSTANT = FROSTVALE_HIGHSCORE_SIGN_CONSTANT;

// The player's settings, key bindings and high scores: the content of the settings file
// (3208 bytes, little-endian, written field by field).
class GameConfiguration {
  public:
    static constexpr uint32_t SIZE = 3208;
    static constexpr int NUM_HIGHSCORES = 10;
    static constexpr const char16_t* VERSION = u"1.11";

    enum KeyBindingIndex { LEFT, RIGHT, UP, DOWN, FIRE, ALTFIRE, MAP, NUM_KEY_BINDINGS };

    static constexpr size_t GAME_ID_OFFSET = 0;
    static constexpr size_t VERSION_OFFSET = 32;
    static constexpr size_t RESERVED_OFFSET = 48;
    static constexpr size_t MACHINE_ID_OFFSET = 80;
    static constexpr size_t COUNTRY_CODE_OFFSET = 84;
    static constexpr size_t HIGH_SCORES_OFFSET = 88;
    static constexpr size_t DETAIL_OFFSET = 3048;
    static constexpr size_t MAX_FPS_OFFSET = 3052;
    static constexpr size_t FULL_SCREEN_OFFSET = 3056;
    static constexpr size_t LETTERBOX_OFFSET = 3057;
    static constexpr size_t BILINEAR_FILTER_OFFSET = 3058;
    static constexpr size_t VSYNC_OFFSET = 3059;
    static constexpr size_t SHOW_FPS_OFFSET = 3060;
    static constexpr size_t AUDIO_QUALITY_OFFSET = 3064;
    static constexpr size_t SOUND_VOLUME_OFFSET = 3068;
    static constexpr size_t MUSIC_VOLUME_OFFSET = 3072;
    static constexpr size_t IN_GAME_MUSIC_OFFSET = 3076;
    static constexpr size_t MUTE_AUDIO_OFFSET = 3077;
    static constexpr size_t ALLOW_CHEATS_OFFSET = 3078;
    static constexpr size_t IN_GAME_HELP_OFFSET = 3079;
    static constexpr size_t RESERVED_BYTE_OFFSET = 3080;
    static constexpr size_t IN_GAME_CLOCK_OFFSET = 3081;
    static constexpr size_t NETWORK_CONFIGURED_OFFSET = 3082;
    static constexpr size_t MASTER_SERVER_ADDRESS_OFFSET = 3084;
    static constexpr size_t COUNTRY_INDEX_OFFSET = 3100;
    static constexpr size_t COUNTRY_DIRECTION_OFFSET = 3104;
    static constexpr size_t KEY_BINDINGS_OFFSET = 3116;
    static constexpr size_t ARROW_PLACEMENT_OFFSET = 3172;
    static constexpr size_t START_TIME_OFFSET = 3176;
    static constexpr size_t PLAY_TIME_OFFSET = 3184;
    static constexpr size_t NEW_PLAYER_PROMPT_OFFSET = 3188;

    static constexpr size_t MASTER_SERVER_ADDRESS_SIZE = 16;
    // A Winsock IPv4 address: family AF_INET, port 0, address 0.0.0.0.
    static constexpr std::array<uint8_t, MASTER_SERVER_ADDRESS_SIZE> DEFAULT_MASTER_SERVER_ADDRESS = {2};
    static constexpr std::array<char, 2> NO_COUNTRY = {'-', '-'};

    // Loading replaces a value outside its range by the range's fallback, the field's default.
    static constexpr ValueRange DETAIL_RANGE{0, 1, 1};
    static constexpr ValueRange MAX_FPS_RANGE{25, 125, 100};
    static constexpr ValueRange AUDIO_QUALITY_RANGE{0, 2, 1};
    static constexpr ValueRange SOUND_VOLUME_RANGE{0, 24, 24};
    static constexpr ValueRange MUSIC_VOLUME_RANGE{0, 24, 15};
    static constexpr ValueRange COUNTRY_INDEX_RANGE{0, 240, 0};
    static constexpr ValueRange ARROW_PLACEMENT_RANGE{0, 1, 0};
    static constexpr int32_t LAST_INPUT_CODE = 455;
    static const std::array<KeyBinding, NUM_KEY_BINDINGS> DEFAULT_KEY_BINDINGS;
    static const std::array<const char16_t*, NUM_KEY_BINDINGS> KEY_BINDING_NAMES;

    FixedUtf8String<32> gameId;
    FixedUtf8String<16> version;
    std::array<uint8_t, 32> reserved{};
    uint32_t machineId = 0;
    std::array<char, 2> countryCode = NO_COUNTRY;
    std::array<HIGHSCOREENTRY, NUM_HIGHSCORES> highScores;
    int32_t detail = 1;
    int32_t maxFps = 100;
    bool bFullScreen = true;
    bool bLetterbox = true;
    bool bBilinearFilter = true;
    bool bVSync = false;
    bool bShowFps = false;
    int32_t audioQuality = 1;
    int32_t soundVolume = 24;
    int32_t musicVolume = 15;
    bool bInGameMusic = true;
    bool bMuteAudio = false;
    bool bAllowCheats = false;
    bool bInGameHelp = true;
    uint8_t reservedByte = 0;
    bool bInGameClock = false;
    bool bNetworkConfigured = false;
    std::array<uint8_t, MASTER_SERVER_ADDRESS_SIZE> masterServerAddress = DEFAULT_MASTER_SERVER_ADDRESS;
    int32_t countryIndex = 0;
    V3 countryDirection{0.0f, 0.0f, -1.0f};
    std::array<KeyBinding, NUM_KEY_BINDINGS> keyBindings{};
    int32_t arrowPlacement = 0;
    int64_t startTime = 0;
    int32_t playTime = 0;
    bool bNewPlayerPrompt = true;

    // The defaults, then the settings file when it checks out.
    GameConfiguration();
    // The defaults only; for tools and tests that read records from elsewhere.
    struct DefaultsOnly {};
    explicit GameConfiguration(DefaultsOnly);

    void setDefaults();
    // Replaces the record with the settings file when it exists and checks out; then keeps the later
    // start time and takes this machine's id. True when the file was used.
    bool load();
    // Writes the settings file; false, and nothing written, when it was there but could not be read.
    bool save() const;
    // Adds the play time of this run, then saves.
    void exit();
    // Unbinds the code from every binding that holds it.
    void unbindKey(int32_t code);
    void resetHighScores();
    // Writes the result into the level's entry when it beats it; the index written, else -1 (a
    // negative index is returned as it is).
    int32_t insertHighScore(int32_t points, int32_t index, int32_t timeSeconds, int32_t score, bool bSign,
                            const std::u16string& name);

    void writeTo(uint8_t* record) const;
    void readFrom(const uint8_t* record);
    std::array<uint8_t, SIZE> toBytes() const;
    // Gives every field outside its range its default, with a log line; the number replaced.
    int validate();

  private:
    // What the last load found in the settings file.
    UserFileState fileState = UserFileState::Missing;
};

// "FVL.hst": the short name followed by ".hst".
std::u16string getHighScoreFileName();
