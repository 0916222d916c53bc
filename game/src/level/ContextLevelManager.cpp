/*
 * Runs one level from file to finish. The constructor makes a server, reads the file into a packet
 * and starts the server from it; a failure at any step becomes a result code on the server instead
 * of an exception. Each tick then drives the server and looks at that code, so a failed load, a
 * menu choice and a normal end all leave through the same exit, which stops the music and finishes
 * the screen.
 */
#include "level/ContextLevelManager.h"

#include "app/Global.h"
#include "app/PhysicalTime.h"
#include "audio/RyxAudio.h"
#include "audio/SoundStream.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "io/FileManager.h"
#include "io/FileStream.h"
#include "io/FileUtils.h"
#include "io/Stream.h"
#include "level/GameServer.h"
#include "level/LevelAccess.h"
#include "level/LevelResult.h"
#include "level/MyRootObject.h"
#include "net/NetAddress.h"
#include "net/NetConnection.h"
#include "net/Packet.h"
#include "records/ProfileData.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr const char16_t* EDIT_ARGUMENT = u"-edit";

double protocolVersion() {
    // Stays 0 if no number can be read from the text; "1.11" gives 1.11.
    double version = 0;
    std::sscanf(wideToUtf8(ContextLevelManager::PROTOCOL_VERSION).c_str(), "%lf", &version);
    return version;
}

std::u16string currentPlayerName() {
    // Without the global program state there is no profile to ask, and the server gets an empty
    // player name.
    if (!global) {
        return std::u16string();
    }
    const ProfileManager& profiles = global->profiles;
    return profiles.getProfileName(profiles.currentProfile);
}

} // namespace

ContextLevelManager::ContextLevelManager(int levelNumber) : ContextLevelManager(levelFileFor(levelNumber)) {}

ContextLevelManager::ContextLevelManager(const std::u16string& fileName, bool bForceEditMode) {
    bEscapeFinishes = false;
    bShowPointer = false;
    // The server must exist before the next two steps: bShowPointer copies its edit flag, and
    // loadLevel starts the level on it or stores the failure in it.
    createServer(bForceEditMode);
    // The editor works with the pointer.
    bShowPointer = server->bEditing;
    loadLevel(fileName);
}

ContextLevelManager::~ContextLevelManager() {
    // Destroys the server while the runner's other members still exist. The destructor is defined
    // in this file because the header only forward-declares GameServer, and unique_ptr needs the
    // full type to delete it.
    server.reset();
}

std::u16string ContextLevelManager::levelFileFor(int levelNumber) {
    if (levelNumber < 0 || levelNumber >= ProfileData::NUMLEVELS) {
        RYX_LOG(u"No level %d: playing level 0.", levelNumber);
        levelNumber = 0;
    }
    return ProfileData::levelNumberToFile(levelNumber);
}

bool ContextLevelManager::isEditModeRequested() {
    const auto& arguments = commandLineArguments;
    // The argument is looked for before the lock, so the log line about the closed lock appears
    // only when edit mode was really asked for.
    if (std::find(arguments.begin(), arguments.end(), EDIT_ARGUMENT) == arguments.end()) {
        return false;
    }
    if (ryx->bDebugLocked) {
        RYX_LOG(u"The debug lock is closed: \"%s\" is ignored and the level is played.", EDIT_ARGUMENT);
        return false;
    }
    return true;
}

void ContextLevelManager::createServer(bool bForceEditMode) {
    server =
        std::make_unique<GameServer>(HOST_KIND, MAX_PLAYERS, GAME_ID, protocolVersion(), currentPlayerName());
    NetAddress address;
    address.setBoth(0, HOST_NAME);
    server->connection = new NetConnection(address);
    // The connection is a raw pointer made here; this flag makes the server its owner.
    server->bOwnsConnection = true;
    // A forced edit mode short-circuits the check, so neither the arguments nor the debug lock are
    // consulted.
    server->bEditing = bForceEditMode || isEditModeRequested();
}

void ContextLevelManager::loadLevel(const std::u16string& fileName) {
    const double start = physicalTime();
    RYX_LOG_AS(u"ContextLevelManager::ContextLevelManager", u"Loading level: %s", fileName);
    std::u16string failure;
    const std::unique_ptr<Packet> level = readLevelPacket(fileName, failure);
    // If reading gave no packet, startChecked is skipped and failure still holds the reason set by
    // readLevelPacket.
    const bool bLoaded = level && server->startChecked(*level, failure);
    if (!bLoaded) {
        RYX_LOG_AS(u"ContextLevelManager::ContextLevelManager", u"Level %s could not be loaded: %s", fileName,
                   failure);
        // The constructor still returns normally. The code set here is found by the first
        // tickContents, which then finishes the runner.
        server->resultCode = LEVEL_LOAD_FAILED;
        loadFailure = failure;
        return;
    }
    RYX_LOG_AS(u"ContextLevelManager::ContextLevelManager", u"Level loaded in %.3lfs.",
               physicalTime() - start);
}

bool ContextLevelManager::readLevelFile(const std::u16string& fileName, std::vector<uint8_t>& bytes,
                                        std::u16string& failure) {
    const std::unique_ptr<Packet> level = readLevelPacket(fileName, failure);
    if (!level) {
        return false;
    }
    bytes.assign(level->data(), level->data() + level->getLength());
    return true;
}

std::unique_ptr<Packet> ContextLevelManager::readLevelPacket(const std::u16string& fileName,
                                                             std::u16string& failure) {
    FileManager& files = *ryx->pFileManager;
    // The archive wins when the file is in both places.
    const bool bInArchive = files.existsInWad(fileName);
    if (!bInArchive && !FileManager::existsOnDisk(fileName)) {
        failure = u"no such file";
        return nullptr;
    }
    int32_t size = 0;
    std::unique_ptr<Stream> disk;
    if (bInArchive) {
        size = files.wadFileSize(fileName);
    } else {
        disk = files.openDisk(fileName, &size);
    }
    // Checked before the packet is allocated. Size starts at 0, so an open that leaves it unset is
    // refused here, before disk is used. The limit itself, 67108864 bytes, still passes.
    if (size <= 0 || size > MAX_LEVEL_FILE_SIZE) {
        failure = formatString(u"a file of %d bytes", size);
        return nullptr;
    }
    auto level = std::make_unique<Packet>(LEVEL_PACKET_FLAGS, size);
    uint8_t* target = level->reserveBytes(size);
    // The archive reports success as a bool, the disk stream as a byte count that must match the
    // whole size.
    if (bInArchive ? !files.readWad(fileName, target) : disk->read(target, size) != size) {
        failure = u"a short read";
        return nullptr;
    }
    // Filling the packet comes first; the rewind then lets the reader begin at the first byte.
    level->rewindToRead();
    return level;
}

void ContextLevelManager::tickContents(double, double) {
    if (server) {
        // The arguments of tickContents are ignored in favour of the runner's own time and
        // frameTime. The code is read after the tick, so a result set during it finishes the
        // runner in the same frame.
        server->tick(time, frameTime);
        if (server->resultCode != LEVEL_RUNNING) {
            stopMusic();
            bFinished = true;
        }
    }
    RyxBase::tick(time, frameTime);
}

void ContextLevelManager::stopMusic() {
    RyxAudio* audio = ryx->pRyxAudio.get();
    if (!audio) {
        return;
    }
    if (audio->pMusic) {
        audio->pMusic->stop();
    }
    audio->pMusic = nullptr;
}

RyxBase* ContextLevelManager::pick(int& n) {
    RootObject* root = server ? server->root : nullptr;
    auto* level = root && root->getClass()->isKindOf(&MyRootObject::classRecord)
                      ? static_cast<MyRootObject*>(root)
                      : nullptr;
    // The root is cast only after its class is confirmed. With no such root, with an overlay shown
    // or in normal play, picking stays with the base class.
    if (!level || level->contextOverlay || !isEditMode()) {
        return Context::pick(n);
    }
    return level->pick(n);
}

void ContextLevelManager::renderContents() {
    if (server) {
        server->render();
    }
}
