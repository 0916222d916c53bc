#pragma once
#include "net/Server.h"
#include "util/V3.h"

#include <memory>
#include <string>
#include <vector>

class Area;
class ContextEditor;
class EditorObject;
class GameController;
class MyRootObject;
class Packet;
class RyxBase;
class Terrain;
class TerrainDeco;
class Texture;
class ZynObject;

// A server role for levels of the game's classes, on an emulated local connection.
class WorldServer : public Server {
  public:
    WorldServer();
    RootObject* createRootObject() override;
};

// The images the world classes look up by name, made in memory: the areas' sprites 64 by 32 and 64
// by 64, the editor's icons, symbols, arrow and circle, the ground image "terrain-dirt" and the splash
// particles. One set per
// engine, living as long as the engine's resource names.
class WorldImages {
  public:
    static constexpr int AREA_WIDTH = 64;
    static constexpr int AREA_RECTANGLE_HEIGHT = 32;
    static constexpr int DIRT_WIDTH = 128;
    static constexpr int DIRT_HEIGHT = 32;

    WorldImages();
    ~WorldImages();

  private:
    void add(const std::u16string& name, int width, int height);

    std::vector<Texture*> textures;
};

// A running level on a server role in a headless engine (made by the caller): the root, the level
// controller and its game layer with the 17 lists in the controller's building order. While the stage
// lives its server is the current role. The world's images must exist.
class WorldStage {
  public:
    // With bEmpty the level is left to a level packet given to load.
    explicit WorldStage(bool bEmpty = false);
    ~WorldStage();

    // Starts the server from a level file's bytes.
    void load(const std::vector<uint8_t>& bytes);
    // The whole registry as a level file.
    std::vector<uint8_t> save();

    // The level of make_world_level: a Terrain construct(5, 100) at the origin, a ZynObject at
    // (300, 50, 0) with a closed square hull of side 20, a rectangular kind-2 Area at (0, 500, 0) and a
    // TerrainDeco construct(terrain, "terrain-dirt:0", 5, 0x185).
    void buildWorldLevel();

    // Registered, set up with construct and the post-replication calls, appended to the list.
    Terrain* addTerrain(int n, int w, V3 position);
    ZynObject* addObject(V3 position);
    Area* addArea(V3 position, bool bRectangular, int kind);
    TerrainDeco* addStrip(Terrain* terrain, const std::u16string& image, int segments, int flags);
    // A plain ZynObject as the hero in santaList, with a proxy.
    ZynObject* addHero(V3 position);

    // The editor layer and the role's editing flag.
    ContextEditor* enterEditMode();

    GameController* controller() const;
    std::vector<int32_t> drawOrder() const;

    std::unique_ptr<WorldServer> server;
    MyRootObject* root = nullptr;

  private:
    void buildController();
    RyxBase* newList();
};
