#pragma once
#include "WorldLevelReader.h"

#include <cstdint>
#include <string>
#include <vector>

class GameController;
class Hull;
class HullSegment;
class Terrain;
class ZynObject;

// A level for collision queries outside the game: a level file read as "ryxtool world" reads it, or an
// empty one, to which the terrain of a new level and boxes can be added. Objects are added as the level's
// authority adds them, in the reader's role, which stays current while the scene lives.
class CollisionScene {
  public:
    // The terrain of a new level: 512 columns 16 apart at the origin.
    static constexpr int NEW_TERRAIN_COLUMNS = 512;
    static constexpr int NEW_TERRAIN_SPACING = 16;

    CollisionScene();

    // Reads the level and starts it as a server does, short of play: every object's post-replication
    // hooks run, so hull owners take their transforms and skins, but the level controller's, which adds
    // the boundary and opens the level on Santa, does not. True when every record was read; otherwise
    // problem() says why.
    bool load(const std::vector<uint8_t>& bytes);
    const std::string& problem() const { return reader.problem; }

    // The level controller with the lists that added objects join, made when the level has none. Null
    // when the level's root is not a level's root.
    GameController* controller();
    Terrain* addNewTerrain();
    // A game object at the origin with the clockwise hull (L,B),(L,T),(R,T),(R,B).
    ZynObject* addBox(float left, float bottom, float right, float top);
    // Starts the next frame: what was placed so far does not count as moved in it.
    void nextFrame();

    // Indexes of a hull in the controller's hull list and of a segment in its hull; -1 when not found.
    int hullIndex(const Hull* hull);
    static int segmentIndex(const HullSegment* segment);

    WorldLevelReader reader;

  private:
    void startLevel();
    std::vector<int32_t> objectUIDs() const;
    void buildController();
    RyxBase* newList(RyxBase* parent);
    // Registers the object and runs its set-up and post-replication calls as the authority.
    template <class Setup> void place(ZynObject* object, Setup setup);
};
