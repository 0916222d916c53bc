// Writes the level files of the collision tool's tests into a folder, each built by the game's own
// classes on a server role with its outlines owned by game objects at the origin:
// floor.lev      a floor from (-100,0) to (100,0)
// open.lev       a floor from (0,0) to (10,0)
// ridge.lev      the open outline (-10,0),(10,0),(-10,10),(10,10)
// corridor.lev   the floor of floor.lev and a ceiling at y 10 facing down
// strip.lev      the floor of floor.lev and a contact strip from (-50,10) to (50,10)

#include "core/HeadlessRyx.h"
#include "object/RuntimeClassManager.h"
#include "support/WorldStage.h"
#include "util/Random.h"
#include "world/Hull.h"
#include "world/ZynObject.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<float, float>>;

void addOutline(WorldStage& stage, const Points& points, int hullType = Hull::TYPE_SOLID) {
    ZynObject* owner = stage.addObject({0, 0, 0});
    owner->createHull();
    owner->update();
    for (const auto& [x, y] : points) {
        owner->pHull->addHullPoint(x, y, 0, true);
    }
    owner->pHull->hullType = hullType;
}

bool write(const std::filesystem::path& file, const std::vector<Points>& outlines, int lastType) {
    std::vector<uint8_t> bytes;
    {
        WorldStage stage;
        for (size_t i = 0; i < outlines.size(); ++i) {
            addOutline(stage, outlines[i], i + 1 == outlines.size() ? lastType : Hull::TYPE_SOLID);
        }
        bytes = stage.save();
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_collision_levels FOLDER\n");
        return 2;
    }
    HeadlessRyx engine;
    seedRandomGenerator(1);
    RuntimeClassManager::getInstance().sortClasses();
    WorldImages images;
    const std::filesystem::path folder = argv[1];
    const Points floor = {{-100, 0}, {100, 0}};
    const bool bWritten =
        write(folder / "floor.lev", {floor}, Hull::TYPE_SOLID) &&
        write(folder / "open.lev", {{{0, 0}, {10, 0}}}, Hull::TYPE_SOLID) &&
        write(folder / "ridge.lev", {{{-10, 0}, {10, 0}, {-10, 10}, {10, 10}}}, Hull::TYPE_SOLID) &&
        write(folder / "corridor.lev", {floor, {{100, 10}, {-100, 10}}}, Hull::TYPE_SOLID) &&
        write(folder / "strip.lev", {floor, {{-50, 10}, {50, 10}}}, Hull::TYPE_CONTACT);
    return bWritten ? 0 : 1;
}
