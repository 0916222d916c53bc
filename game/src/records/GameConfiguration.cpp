/*
 * Keeps the player's settings, key bindings and high scores, and converts them to and from one
 * fixed-size record that is saved as a signed file. Construction sets defaults first and then
 * loads over them, so a failed load still leaves usable values. A load passes through readFrom and
 * then validate; a save passes through toBytes and writeTo. The file state noted by load decides
 * whether save may write, and exit adds the session's length to the play time before saving.
 */
#include "records/GameConfiguration.h"

#include "core/GameInfo.h"
#include "io/FileUtils.h"
#include "io/SignedDataFile.h"
#include "records/RecordBytes.h"
#include "util/StringUtils.h"

#include <ryx/platform/Clock.h>

#include <algorithm>
#include <climits>

namespace {
// Two 32-bit codes, the primary and the alternative.
constexpr size_t KEY_BINDING_SIZE = 8;
const std::u16string GAME_ID = u"FVL";
} // namespace

// The position in this table is the action's identity: KEY_BINDING_NAMES, validate and the saved
// record all use the same index. Reordering it would give the bindings in existing files to other
// actions.
const std::array<KeyBinding, GameConfiguration::NUM_KEY_BINDINGS> GameConfiguration::DEFAULT_KEY_BINDINGS = {{
    {203, 258}, // left arrow, joystick 1 left
    {205, 259}, // right arrow, joystick 1 right
    {45, 256},  // X, joystick 1 up
    {208, 257}, // down arrow, joystick 1 down
    {57, 272},  // Space, joystick 1 button 0
    {28, 273},  // Enter, joystick 1 button 1
    {50, 274},  // M, joystick 1 button 2
}};

const std::array<const char16_t*, GameConfiguration::NUM_KEY_BINDINGS> GameConfiguration::KEY_BINDING_NAMES =
    {u"LEFT", u"RIGHT", u"UP", u"DOWN", u"FIRE", u"ALTFIRE", u"MAP"};

std::u16string getHighScoreFileName() {
    return getGameShortName() + u".hst";
}

// Sets defaults without reading the file; the tag tells it apart from the constructor that also
// loads.
GameConfiguration::GameConfiguration(DefaultsOnly) {
    const int64_t now = platform::currentCTime();
    for (HIGHSCOREENTRY& entry : highScores) {
        entry.timestamp = now;
    }
    startTime = now;
    setDefaults();
}

GameConfiguration::GameConfiguration() : GameConfiguration(DefaultsOnly{}) {
    load();
}

void GameConfiguration::setDefaults() {
    std::array<uint8_t, SIZE> zero{};
    // Reading an all-zero record clears the stored fields, so only defaults other than zero need a
    // line below. It has to come first, or it would wipe them. The flags for vsync, the frame
    // counter and muted audio, for example, stay false this way.
    readFrom(zero.data());
    gameId = GAME_ID;
    version = VERSION;
    countryCode = NO_COUNTRY;
    // The defaults come from the same ranges that validate uses, so a repaired value and a fresh
    // one agree.
    detail = DETAIL_RANGE.fallback;
    maxFps = MAX_FPS_RANGE.fallback;
    bFullScreen = true;
    bLetterbox = true;
    bBilinearFilter = true;
    audioQuality = AUDIO_QUALITY_RANGE.fallback;
    soundVolume = SOUND_VOLUME_RANGE.fallback;
    musicVolume = MUSIC_VOLUME_RANGE.fallback;
    bInGameMusic = true;
    bInGameHelp = true;
    masterServerAddress = DEFAULT_MASTER_SERVER_ADDRESS;
    countryDirection = V3(0.0f, 0.0f, -1.0f);
    keyBindings = DEFAULT_KEY_BINDINGS;
    bNewPlayerPrompt = true;
    // Gives each entry its own level index and a current timestamp, which the zero record cannot
    // supply.
    resetHighScores();
    startTime = platform::currentCTime();
}

bool GameConfiguration::load() {
    std::array<uint8_t, SIZE> image{};
    // The state is kept because save consults it later. The image is used only when the state is
    // Loaded.
    fileState = readSignedDataFile(getGameUserFolder(), getHighScoreFileName(), VERSION, image.data(), SIZE);
    const bool bLoaded = fileState == UserFileState::Loaded;
    if (bLoaded) {
        readFrom(image.data());
        // Must follow readFrom, which takes the stored numbers as they are.
        validate();
    }
    // The session starts now, unless the stored start lies in the future, as after the clock was
    // set back. A stored 1000 with the clock at 1500 gives 1500; with the clock at 900 it stays
    // 1000, and exit counts no time until the clock has passed it.
    startTime = std::max(startTime, platform::currentCTime());
    // This machine's id replaces the one from the file, and is set even when loading failed.
    machineId = getMachineId();
    return bLoaded;
}

bool GameConfiguration::save() const {
    // Returns without writing when the outcome of the last load rules out replacing the file.
    if (!maySaveOver(fileState)) {
        return false;
    }
    const std::array<uint8_t, SIZE> image = toBytes();
    return saveSignedDataFile(getGameUserFolder(), getHighScoreFileName(), VERSION, image.data(), SIZE);
}

// Meant to run once per session: startTime is not moved on, so a second call would add the same
// time again.
void GameConfiguration::exit() {
    const uint32_t now = static_cast<uint32_t>(platform::currentCTime());
    // The unsigned subtraction may wrap without harm, and the cast then gives a signed difference.
    // A start of 1000 and a clock of 1600 give 600; a start later than the clock gives a negative
    // number, which is not counted.
    const int32_t elapsed = static_cast<int32_t>(now - static_cast<uint32_t>(startTime));
    if (elapsed > 0) {
        // Added in 64 bits and capped, so that a long play time cannot wrap to a negative one:
        // 2147483600 plus 100 gives 2147483647.
        playTime = static_cast<int32_t>(std::min<int64_t>(int64_t{playTime} + elapsed, INT32_MAX));
    }
    save();
}

// Frees a code from every action and both slots, which keeps it from serving two actions if done
// before it is assigned anew. Zero stands for no binding, and validate accepts it, so a cleared
// slot stays clear after a reload.
void GameConfiguration::unbindKey(int32_t code) {
    for (KeyBinding& binding : keyBindings) {
        if (binding.primary == code) {
            binding.primary = 0;
        }
        if (binding.alternative == code) {
            binding.alternative = 0;
        }
    }
}

void GameConfiguration::resetHighScores() {
    const int64_t now = platform::currentCTime();
    for (int i = 0; i < NUM_HIGHSCORES; ++i) {
        HIGHSCOREENTRY& entry = highScores[i];
        entry.digest.fill(0);
        entry.name = u"";
        // Each row belongs to one level, so the row number is the level index.
        entry.levelIndex = i;
        entry.points = 0;
        entry.score = 0;
        entry.timeSeconds = 0;
        entry.timestamp = now;
    }
}

// Offers a result for the row of one level; the other rows do not move. Returns the index when the
// result was stored and a negative number when it was not. A negative index is handed back
// unchanged.
int32_t GameConfiguration::insertHighScore(int32_t points, int32_t index, int32_t timeSeconds, int32_t score,
                                           bool bSign, const std::u16string& name) {
    if (index < 0) {
        return index;
    }
    if (index >= NUM_HIGHSCORES) {
        return -1;
    }
    HIGHSCOREENTRY& entry = highScores[index];
    // A higher score wins, and an equal score wins only with a shorter time. Against 5000 points
    // in 90 seconds, 5000 in 80 gets in, 5000 in 90 does not, and 5001 gets in at any time. A
    // reset row holds score 0 and time 0, so a score of 0 does not replace it.
    if (entry.score > score || (entry.score == score && entry.timeSeconds <= timeSeconds)) {
        return -1;
    }
    entry.digest.fill(0);
    entry.name = name;
    entry.levelIndex = index;
    entry.points = points;
    entry.timeSeconds = timeSeconds;
    entry.score = score;
    entry.timestamp = platform::currentCTime();
    if (bSign) {
        // Done after the fields are set, because the digest is computed from the entry itself.
        entry.digest = entry.computeDigest(HIGHSCORE_SIGN_CONSTANT);
    } else {
        // An unsigned entry carries the mark in the first digest byte and zeros in the rest.
        entry.digest[0] = HIGHSCOREENTRY::UNSIGNED_MARK;
    }
    return index;
}

// Needs room for SIZE bytes at record. Each field written here has its counterpart in readFrom at
// the same offset, and the two must change together.
void GameConfiguration::writeTo(uint8_t* record) const {
    // Bytes that no field covers are then zero, so equal settings give equal records.
    std::fill_n(record, SIZE, 0);
    gameId.writeTo(record + GAME_ID_OFFSET);
    version.writeTo(record + VERSION_OFFSET);
    std::copy(reserved.begin(), reserved.end(), record + RESERVED_OFFSET);
    record::putU32(record, MACHINE_ID_OFFSET, machineId);
    record[COUNTRY_CODE_OFFSET] = static_cast<uint8_t>(countryCode[0]);
    record[COUNTRY_CODE_OFFSET + 1] = static_cast<uint8_t>(countryCode[1]);
    for (int i = 0; i < NUM_HIGHSCORES; ++i) {
        // ScoreUploadData sends the first 3048 bytes of this record, entries included, so moving a
        // field in that part also changes the upload.
        highScores[i].writeTo(record + HIGH_SCORES_OFFSET + HIGHSCOREENTRY::SIZE * i);
    }
    record::putI32(record, DETAIL_OFFSET, detail);
    record::putI32(record, MAX_FPS_OFFSET, maxFps);
    record::putBool(record, FULL_SCREEN_OFFSET, bFullScreen);
    record::putBool(record, LETTERBOX_OFFSET, bLetterbox);
    record::putBool(record, BILINEAR_FILTER_OFFSET, bBilinearFilter);
    record::putBool(record, VSYNC_OFFSET, bVSync);
    record::putBool(record, SHOW_FPS_OFFSET, bShowFps);
    record::putI32(record, AUDIO_QUALITY_OFFSET, audioQuality);
    record::putI32(record, SOUND_VOLUME_OFFSET, soundVolume);
    record::putI32(record, MUSIC_VOLUME_OFFSET, musicVolume);
    record::putBool(record, IN_GAME_MUSIC_OFFSET, bInGameMusic);
    record::putBool(record, MUTE_AUDIO_OFFSET, bMuteAudio);
    record::putBool(record, ALLOW_CHEATS_OFFSET, bAllowCheats);
    record::putBool(record, IN_GAME_HELP_OFFSET, bInGameHelp);
    record::putU8(record, RESERVED_BYTE_OFFSET, reservedByte);
    record::putBool(record, IN_GAME_CLOCK_OFFSET, bInGameClock);
    record::putBool(record, NETWORK_CONFIGURED_OFFSET, bNetworkConfigured);
    std::copy(masterServerAddress.begin(), masterServerAddress.end(), record + MASTER_SERVER_ADDRESS_OFFSET);
    record::putI32(record, COUNTRY_INDEX_OFFSET, countryIndex);
    record::putF32(record, COUNTRY_DIRECTION_OFFSET, countryDirection.x);
    record::putF32(record, COUNTRY_DIRECTION_OFFSET + 4, countryDirection.y);
    record::putF32(record, COUNTRY_DIRECTION_OFFSET + 8, countryDirection.z);
    for (int i = 0; i < NUM_KEY_BINDINGS; ++i) {
        // Binding 2, for example, starts 16 bytes into the table, with its alternative code at
        // byte 20.
        const size_t offset = KEY_BINDINGS_OFFSET + KEY_BINDING_SIZE * i;
        record::putI32(record, offset, keyBindings[i].primary);
        record::putI32(record, offset + 4, keyBindings[i].alternative);
    }
    record::putI32(record, ARROW_PLACEMENT_OFFSET, arrowPlacement);
    record::putI64(record, START_TIME_OFFSET, startTime);
    record::putI32(record, PLAY_TIME_OFFSET, playTime);
    record::putBool(record, NEW_PLAYER_PROMPT_OFFSET, bNewPlayerPrompt);
}

// The reverse of writeTo, without range checks: load calls validate afterwards, and setDefaults
// passes in zeros.
void GameConfiguration::readFrom(const uint8_t* record) {
    gameId.readFrom(record + GAME_ID_OFFSET);
    version.readFrom(record + VERSION_OFFSET);
    std::copy_n(record + RESERVED_OFFSET, reserved.size(), reserved.begin());
    machineId = record::getU32(record, MACHINE_ID_OFFSET);
    countryCode = {static_cast<char>(record[COUNTRY_CODE_OFFSET]),
                   static_cast<char>(record[COUNTRY_CODE_OFFSET + 1])};
    for (int i = 0; i < NUM_HIGHSCORES; ++i) {
        highScores[i].readFrom(record + HIGH_SCORES_OFFSET + HIGHSCOREENTRY::SIZE * i);
    }
    detail = record::getI32(record, DETAIL_OFFSET);
    maxFps = record::getI32(record, MAX_FPS_OFFSET);
    bFullScreen = record::getBool(record, FULL_SCREEN_OFFSET);
    bLetterbox = record::getBool(record, LETTERBOX_OFFSET);
    bBilinearFilter = record::getBool(record, BILINEAR_FILTER_OFFSET);
    bVSync = record::getBool(record, VSYNC_OFFSET);
    bShowFps = record::getBool(record, SHOW_FPS_OFFSET);
    audioQuality = record::getI32(record, AUDIO_QUALITY_OFFSET);
    soundVolume = record::getI32(record, SOUND_VOLUME_OFFSET);
    musicVolume = record::getI32(record, MUSIC_VOLUME_OFFSET);
    bInGameMusic = record::getBool(record, IN_GAME_MUSIC_OFFSET);
    bMuteAudio = record::getBool(record, MUTE_AUDIO_OFFSET);
    bAllowCheats = record::getBool(record, ALLOW_CHEATS_OFFSET);
    bInGameHelp = record::getBool(record, IN_GAME_HELP_OFFSET);
    reservedByte = record::getU8(record, RESERVED_BYTE_OFFSET);
    bInGameClock = record::getBool(record, IN_GAME_CLOCK_OFFSET);
    bNetworkConfigured = record::getBool(record, NETWORK_CONFIGURED_OFFSET);
    std::copy_n(record + MASTER_SERVER_ADDRESS_OFFSET, masterServerAddress.size(),
                masterServerAddress.begin());
    countryIndex = record::getI32(record, COUNTRY_INDEX_OFFSET);
    countryDirection = V3(record::getF32(record, COUNTRY_DIRECTION_OFFSET),
                          record::getF32(record, COUNTRY_DIRECTION_OFFSET + 4),
                          record::getF32(record, COUNTRY_DIRECTION_OFFSET + 8));
    for (int i = 0; i < NUM_KEY_BINDINGS; ++i) {
        const size_t offset = KEY_BINDINGS_OFFSET + KEY_BINDING_SIZE * i;
        keyBindings[i] = {record::getI32(record, offset), record::getI32(record, offset + 4)};
    }
    arrowPlacement = record::getI32(record, ARROW_PLACEMENT_OFFSET);
    startTime = record::getI64(record, START_TIME_OFFSET);
    playTime = record::getI32(record, PLAY_TIME_OFFSET);
    bNewPlayerPrompt = record::getBool(record, NEW_PLAYER_PROMPT_OFFSET);
}

std::array<uint8_t, GameConfiguration::SIZE> GameConfiguration::toBytes() const {
    std::array<uint8_t, SIZE> bytes{};
    writeTo(bytes.data());
    return bytes;
}

// Checks the settings that have a range and the key codes, and returns the sum of what keepInRange
// reports. Score entries, flags and times are left as read.
int GameConfiguration::validate() {
    int replaced = keepInRange(detail, DETAIL_RANGE, u"detail") +
                   keepInRange(maxFps, MAX_FPS_RANGE, u"maxFps") +
                   keepInRange(audioQuality, AUDIO_QUALITY_RANGE, u"audioQuality") +
                   keepInRange(soundVolume, SOUND_VOLUME_RANGE, u"soundVolume") +
                   keepInRange(musicVolume, MUSIC_VOLUME_RANGE, u"musicVolume") +
                   keepInRange(countryIndex, COUNTRY_INDEX_RANGE, u"countryIndex") +
                   keepInRange(arrowPlacement, ARROW_PLACEMENT_RANGE, u"arrowPlacement");
    for (int i = 0; i < NUM_KEY_BINDINGS; ++i) {
        const KeyBinding& fallback = DEFAULT_KEY_BINDINGS[i];
        const std::u16string name = formatString(u"keyBindings[%s]", KEY_BINDING_NAMES[i]);
        replaced +=
            keepInRange(keyBindings[i].primary, {0, LAST_INPUT_CODE, fallback.primary}, name + u".primary");
        replaced += keepInRange(keyBindings[i].alternative, {0, LAST_INPUT_CODE, fallback.alternative},
                                name + u".alternative");
    }
    return replaced;
}
