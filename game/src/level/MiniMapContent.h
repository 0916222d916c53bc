#pragma once
#include "level/OverlayMiniMap.h"

class GameController;
class MemoryImageFile;

// The map picture of the level being played, its pixels loaded; null (with a log line) when the
// current profile's level is not one of the ten.
MemoryImageFile* findMiniMapPicture();
// The houses, the sleigh, Santa and the presents of the level as the map shows them.
OverlayMiniMap::Content gatherMiniMapContent(GameController& controller);
