// Writes the level file of the world tests: a terrain, a game object with a square hull, a water area
// and a decoration strip, built by the game's own classes on a server role.

#include "core/HeadlessRyx.h"
#include "object/RuntimeClassManager.h"
#include "support/WorldStage.h"
#include "util/Random.h"

#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_world_level FILE\n");
        return 2;
    }
    HeadlessRyx engine;
    seedRandomGenerator(1);
    RuntimeClassManager::getInstance().sortClasses();
    WorldImages images;
    std::vector<uint8_t> bytes;
    {
        WorldStage stage;
        stage.buildWorldLevel();
        bytes = stage.save();
    }
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file ? 0 : 1;
}
