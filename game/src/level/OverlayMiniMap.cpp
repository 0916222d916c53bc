/*
 * Builds the level map panel: a background, the map picture with unexplored parts made
 * transparent, icons with address numbers, and a prompt. The call from construct leads to
 * local_construct, which takes no data and gathers everything from the local game controller, then
 * hands it to buildFrom. The explored cells decide both which pixels and which markers show, so
 * both use the same grid of 256 columns. Markers are placed through the map sprite's matrix and so
 * follow its roll.
 */
#include "level/OverlayMiniMap.h"

#include "app/Global.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "io/ResourceManager.h"
#include "level/ContinuePrompt.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "level/MiniMapContent.h"
#include "level/MiniMapProjection.h"
#include "level/RpcOverlayMiniMapConstruct.h"
#include "records/ProfileData.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "text/FontQuad.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"

namespace {

BasicLink* createOverlayMiniMap() {
    return new OverlayMiniMap;
}

// These are frame numbers within the minimapIcons resource, so they must match the order of its
// frames.
constexpr int SANTA_ICON = 0;
constexpr int SLEIGH_ICON = 1;
constexpr int HOUSE_ICON = 2;
constexpr int PRESENT_ICON = 3;
constexpr int TEXT_FLAGS_NUMBER = 0x14;
constexpr UColor ALPHA_MASK = 0xFF000000u;

Renderable* mapSprite(Skin* skin) {
    auto* item = new Renderable;
    item->setSkin(skin);
    return item;
}

} // namespace

RuntimeClass OverlayMiniMap::classRecord(0x38d9c1cdu, &Overlay::classRecord, createOverlayMiniMap);

OverlayMiniMap::OverlayMiniMap() {
    const KeyBinding& map = global->configuration.keyBindings[GameConfiguration::MAP];
    closeKey1 = map.primary;
    closeKey2 = map.alternative;
    bCloseOnTouch = true;
}

OverlayMiniMap::~OverlayMiniMap() {
    // The map sprite uses a skin of minimapTexture. The children must go here, before the texture
    // is released with the other members.
    deleteChildren();
}

void OverlayMiniMap::renderContents() {
    renderLevelBehind();
    ContextMenu::renderContents();
}

void OverlayMiniMap::construct() {
    RpcOverlayMiniMapConstruct call(this);
    call.invoke();
}

void OverlayMiniMap::local_construct() {
    GameController* GC = requireGameController(u"OverlayMiniMap::local_construct");
    const GameController::PlayingArea& playingArea = GC->playingArea;
    const MiniMapProjection area{playingArea.left, playingArea.top, playingArea.right, playingArea.bottom};
    buildFrom(findMiniMapPicture(), GC->revealedMap, area, gatherMiniMapContent(*GC));
}

// Needs no controller, as everything from the level comes in as arguments. Without a picture the
// map sprite is left out, while the background, markers and prompt are still added.
void OverlayMiniMap::buildFrom(MemoryImageFile* picture, std::span<const uint8_t> revealed,
                               const MiniMapProjection& area, const Content& content) {
    addChild(mapSprite(FIND_RESOURCE(Skin, u"minimapBackground:0")));
    Renderable* map = nullptr;
    if (picture) {
        const MemoryImageFile& mif = *picture;
        // The mask below takes one explored cell per pixel, so the picture must have exactly the
        // grid's size.
        RYX_ASSERT_AS(u"OverlayMiniMap::local_construct", mif.width == GameController::MINIMAP_WIDTH);
        RYX_ASSERT_AS(u"OverlayMiniMap::local_construct", mif.height == GameController::MINIMAP_HEIGHT);
        // The mask goes into a copy so that the shared picture resource keeps its own alpha.
        MemoryImageFile masked(picture->width, picture->height);
        for (int32_t y = 0; y < picture->height; ++y) {
            for (int32_t x = 0; x < picture->width; ++x) {
                const UColor pixel = picture->pixel(x, y);
                const auto cell = static_cast<size_t>(y * MiniMapProjection::COLUMNS + x);
                // Cells past the end of the data count as unexplored, so an empty span hides the
                // whole picture.
                const bool bSeen = cell < revealed.size() && revealed[cell] != 0;
                // Clearing just the alpha bits turns 0xFF336699 into 0x00336699.
                masked.pixel(x, y) = bSeen ? pixel : pixel & ~ALPHA_MASK;
            }
        }
        minimapTexture = std::make_unique<Texture>(&masked);
        map = mapSprite(minimapTexture->skins.at(0));
        map->color = MAP_COLOUR;
        map->rotation.z = MAP_ROLL;
        // Must follow the roll, because the matrix read below to place the markers has to include
        // it.
        map->update();
        addChild(map);
    }
    const D3DXMATRIX placement = map ? map->xform : D3DXMATRIX{};
    for (const Marker& house : content.houses) {
        // Address 0 gets neither icon nor number; the same goes for presents below.
        if (house.address != 0 && isExplored(revealed, area, house.position)) {
            addNumber(house.address, addIcon(HOUSE_ICON, area.mapPoint(house.position, placement))->position);
        }
    }
    if (content.bHasSleigh && isExplored(revealed, area, content.sleigh)) {
        addIcon(SLEIGH_ICON, area.mapPoint(content.sleigh, placement));
    }
    // Santa is drawn without an explored test, unlike the other markers.
    addIcon(SANTA_ICON, area.mapPoint(content.santa, placement));
    for (const Marker& present : content.presents) {
        if (present.address != 0 && isExplored(revealed, area, present.position)) {
            addNumber(present.address,
                      addIcon(PRESENT_ICON, area.mapPoint(present.position, placement))->position);
        }
    }
    const int mapKey = global->configuration.keyBindings[GameConfiguration::MAP].primary;
    auto* prompt = new TextLabel(0, PROMPT_Y, 0, continuePromptText(mapKey), global->fontSmall, TEXT_COLOUR);
    prompt->textFlags = TEXT_FLAGS_NUMBER;
    prompt->bShadow = false;
    prompt->rotation.z = PROMPT_ROLL;
    prompt->update();
    addChild(prompt);
}

// The cell index runs row by row. A point in the middle of the area has column 127 and row 95,
// which gives 95 * 256 + 127 = 24447.
bool OverlayMiniMap::isExplored(std::span<const uint8_t> revealed, const MiniMapProjection& area,
                                const V3& point) {
    const size_t cell =
        static_cast<size_t>(area.row(point) * MiniMapProjection::COLUMNS + area.column(point));
    return cell < revealed.size() && revealed[cell] != 0;
}

// Returns the icon so that the caller can put a number at its position.
Renderable* OverlayMiniMap::addIcon(int frame, V3 at) {
    auto* icon = mapSprite(FIND_RESOURCE(Skin, formatString(u"minimapIcons:%d", frame)));
    icon->setPosition(at.x, at.y, at.z);
    addChild(icon);
    return icon;
}

void OverlayMiniMap::addNumber(int32_t address, V3 iconAt) {
    // The number sits one unit below the icon's position.
    auto* number = new TextLabel(iconAt.x, iconAt.y - 1, iconAt.z, formatString(u"%d", address),
                                 global->fontTiny, TEXT_COLOUR);
    number->textFlags = TEXT_FLAGS_NUMBER;
    addChild(number);
}
