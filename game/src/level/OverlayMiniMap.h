#pragma once
#include "level/Overlay.h"
#include "util/V3.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class MemoryImageFile;
class Renderable;
class Texture;
struct MiniMapProjection;

// The map of the running level: the level's map picture shown only where Santa has been, the houses
// with their numbers, the sleigh, Santa, and the presents still lying about with their house numbers.
// Built once when it opens.
class OverlayMiniMap : public Overlay {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float MAP_ROLL = -0.0959931f;
    static constexpr float PROMPT_ROLL = -0.1221730f;
    static constexpr float PROMPT_Y = -105.0f;
    static constexpr uint32_t MAP_COLOUR = 0x80808080u;
    static constexpr uint32_t TEXT_COLOUR = 0x80000000u;

    // A house or a present: where it is and its number.
    struct Marker {
        V3 position;
        int32_t address;
    };
    // What the map shows besides the picture.
    struct Content {
        std::vector<Marker> houses;
        bool bHasSleigh = false;
        V3 sleigh;
        V3 santa;
        std::vector<Marker> presents;
    };

    // Closed by either input code of the MAP binding or any tap.
    OverlayMiniMap();
    ~OverlayMiniMap() override;

    void renderContents() override;

    // Sends the construction to the peers and builds the map here.
    void construct();
    // The map of the level controller's state at this moment.
    void local_construct();
    // The map from a picture, the explored grid (256 by 192, row 0 at the top) and the items.
    void buildFrom(MemoryImageFile* picture, std::span<const uint8_t> revealed, const MiniMapProjection& area,
                   const Content& content);

    std::unique_ptr<Texture> minimapTexture;

  private:
    static bool isExplored(std::span<const uint8_t> revealed, const MiniMapProjection& area, const V3& point);
    Renderable* addIcon(int frame, V3 at);
    void addNumber(int32_t address, V3 iconAt);
};
