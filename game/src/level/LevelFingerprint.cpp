/*
 * Condenses the state of a running level into one MD5 text, so that two runs can be compared.
 * levelFingerprint() feeds the pieces to a single context with no separators, so their order and
 * widths are part of the result and changing either changes the fingerprints.
 */
#include "level/LevelFingerprint.h"

#include "io/MD5Context.h"
#include "level/ContextBlender.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/MyRootObject.h"
#include "net/NetRole.h"
#include "net/Packet.h"
#include "net/RoleScope.h"
#include "records/LevelStats.h"
#include "util/Random.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

std::string hexOf(const Md5Digest& digest) {
    std::string text;
    // Two digits and the terminator; the zero padding keeps byte 10 as "0a" and the text at a
    // fixed length.
    char pair[3];
    for (uint8_t byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

void addUint32(MD5Context& md5, uint32_t value) {
    // Written out byte by byte so the machine's byte order has no influence: 0x01020304 is hashed
    // as 04 03 02 01.
    const std::array<uint8_t, 4> bytes{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                       static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    md5.update(bytes.data(), bytes.size());
}

void addFloat(MD5Context& md5, float value) {
    uint32_t bits = 0;
    // Hashes the exact bits without rounding, so even 0.0 and -0.0 differ.
    std::memcpy(&bits, &value, sizeof bits);
    addUint32(md5, bits);
}

GameController* controllerOf(NetRole& role) {
    if (!role.root || !role.root->getClass()->isKindOf(&MyRootObject::classRecord)) {
        return nullptr;
    }
    return static_cast<MyRootObject*>(role.root)->gameController;
}

} // namespace

std::string md5Hex(const void* data, size_t length) {
    return hexOf(md5Digest(data, length));
}

std::string levelFingerprint(NetRole& role) {
    GameController* controller = controllerOf(role);
    if (!controller) {
        return std::string();
    }
    MD5Context md5;
    Packet state(Packet::LEVEL_FILE, ContextLevelManager::MAX_LEVEL_FILE_SIZE);
    {
        // The scope covers only the writing of the state and ends before hashing starts.
        RoleScope scope(&role, nullptr);
        role.sendInitialState(&state);
    }
    // Only the bytes written count, not the packet's capacity.
    md5.update(state.data(), static_cast<size_t>(state.getLength()));
    std::array<uint8_t, LevelStats::SIZE> record{};
    controller->runStats.writeTo(record.data());
    md5.update(record.data(), record.size());
    addUint32(md5, static_cast<uint32_t>(controller->playFrameCount));
    addFloat(md5, controller->bonusTimeLeft);
    md5.update(controller->revealedMap.data(), controller->revealedMap.size());
    // The controller needs its game layer and camera by now; neither is checked.
    const Camera& camera = *controller->contextGame->pCamera;
    addFloat(md5, camera.eye.x);
    addFloat(md5, camera.eye.y);
    addFloat(md5, camera.eye.z);
    addFloat(md5, camera.roll);
    addUint32(md5, randomState);
    return hexOf(md5.finalize());
}
