// Writes the level files that the ryxtool dump test reads: a level of engine classes, the same level cut
// short, and a level that names a class without a factory in this build.

#include "core/HeadlessRyx.h"
#include "net/NetRole.h"
#include "net/Packet.h"
#include "object/RootObject.h"
#include "object/RuntimeClassManager.h"
#include "object/RyxBasePointer.h"
#include "util/Random.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// RyxBase::rpcAddChild, a remote call: registered, but calls are no objects and have no object factory.
constexpr uint32_t CLASS_WITHOUT_FACTORY = 0x02468b57;

void save(const std::string& path, const Packet& level, int length) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(level.data()), length);
}

// A root with a plain object and a pointer holder below it; the holder refers to the plain object.
void buildTree(NetRole& role) {
    role.registerObject(new RootObject, NetRole::ROOT_UID);
    auto* plain = new RyxBase;
    role.registerObject(plain, 0);
    plain->state = 4;
    auto* holder = new RyxBasePointer;
    role.registerObject(holder, 0);
    holder->pObject = plain;
    role.root->addChild(plain);
    role.root->addChild(holder);
}

void writeWithoutFactory(const std::string& path) {
    Packet level(Packet::LEVEL_FILE, 64);
    const uint32_t ids[] = {RyxBase::classRecord.id, CLASS_WITHOUT_FACTORY, RyxBase::classRecord.id};
    int32_t uid = 5;
    for (uint32_t id : ids) {
        uint8_t command = static_cast<uint8_t>(PacketCommand::SPAWNNAMED);
        level.doBits(command, NetRole::COMMAND_BITS);
        uint32_t classId = id;
        level.doDWORD(classId);
        level.doUInt(uid);
        ++uid;
    }
    save(path, level, level.getLength());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_test_level FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    HeadlessRyx engine;
    seedRandomGenerator(1);
    RuntimeClassManager::getInstance().sortClasses();
    NetRole role(2, false, u"FVL", 1.11, u"ryxtool", 0.05);
    buildTree(role);
    Packet level(Packet::LEVEL_FILE, -1);
    role.sendInitialState(&level);
    save(folder + "/level.lev", level, level.getLength());
    save(folder + "/damaged.lev", level, level.getLength() - 3);
    writeWithoutFactory(folder + "/no-factory.lev");
    return 0;
}
