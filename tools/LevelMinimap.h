#pragma once
#include "util/UColor.h"

#include <array>
#include <memory>

class GameController;
class MemoryImageFile;

// The level map picture of a level (as saved, in edit mode): 256 x 192 opaque pixels over the playing
// area, row 0 at the top; pixel (c, r) shows the world point at the centre of its cell. Sky, then the
// areas tinted by kind, then the ground (inside a closed hull or between a terrain's two rows), then
// open hulls as lines, all through their owners' transforms. The colours are in content/STYLE.md.
namespace levelminimap {

inline constexpr int WIDTH = 256;
inline constexpr int HEIGHT = 192;
inline constexpr UColor SKY = 0xffd6e4f5u;
inline constexpr UColor GROUND = 0xff5f6178u;
inline constexpr UColor LINE = 0xff141a33u;
// By area kind: plain, ice, water, mud, thorns, the last kind.
inline constexpr std::array<UColor, 6> AREA_COLOURS = {0xfff4f8ffu, 0xffbfe6f7u, 0xff3f86b8u,
                                                       0xff5a3f2cu, 0xff2f7d5fu, 0xfff29a3fu};

std::unique_ptr<MemoryImageFile> render(GameController& controller);

} // namespace levelminimap
