#pragma once
#include <ostream>
#include <vector>

class WorldLevelReader;

// Prints the game world of a level read by WorldLevelReader: one line per level object (EditorObject
// and derived) and per hull in UID order, as key=value pairs after the UID and the class, then the
// draw order by the owners' UIDs. Floats are written with "%.4f".
class WorldDump {
  public:
    WorldDump(std::ostream& out, const WorldLevelReader& reader);

    void printObjects(bool bWithSegments);
    void printDrawOrder();
    // "terrain UID: height at X = Y, heading A" of the first terrain; false when there is none.
    bool printHeightAt(float x);

  private:
    std::ostream& out;
    const WorldLevelReader& reader;
};
