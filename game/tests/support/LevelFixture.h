#pragma once
#include "util/V3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Area;
class EditorObject;
class GameController;
class GameServer;
class ReplicationRole;
class RuntimeClass;
class Santa;
class Sleigh;
class ZynObject;

// A test level made as "ryxtool newlevel" makes it (the least content on an editing server of its own),
// then changed object by object and saved as a level file. The game must run with its content loaded
// (HeadlessGame); the fixture's server is the current role while it lives.
class LevelFixture {
  public:
    LevelFixture();
    // The level of a level file instead, on the same editing server.
    explicit LevelFixture(const std::vector<uint8_t>& level);
    ~LevelFixture();
    LevelFixture(const LevelFixture&) = delete;
    LevelFixture& operator=(const LevelFixture&) = delete;

    GameServer& server() const;
    GameController& controller() const;
    // The new level's Santa and sleigh.
    Santa& santa() const;
    Sleigh& sleigh() const;

    // Removes the new level's ground and its decoration strip.
    void removeGround();
    // A plain object at the origin with a clockwise box hull from (left, bottom) to (right, top).
    ZynObject* addBox(float left, float bottom, float right, float top, int material);
    // A rectangular area of the type over the rectangle.
    Area* addArea(int type, float left, float right, float bottom, float top);
    // A new object of the class (by its factory), set up by add.
    EditorObject* add(const RuntimeClass& record, V3 point);
    template <class T> T* add(V3 point) { return static_cast<T*>(add(T::classRecord, point)); }
    // Registers the object (unless it is), constructs it (unless it has its proxy), runs the
    // post-replication calls, appends it to its home list and places it at the point.
    EditorObject* add(EditorObject* object, V3 point);
    // A physics object with its physics point at the point, any other object with its position there.
    static void place(EditorObject& object, V3 point);
    // Moves the object so that the centre of its bounds lies at the point.
    static void placeBoundsCentre(EditorObject& object, V3 point);

    // The level as a level file.
    std::vector<uint8_t> save() const;
    // False when the file cannot be written.
    bool save(const std::string& path) const;

  private:
    std::unique_ptr<GameServer> maker;
    ReplicationRole* previousRole;
};
