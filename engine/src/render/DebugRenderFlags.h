#pragma once

// Bits of the graphics' debug flags that change how objects draw.
constexpr int DEBUG_OUTLINE = 0x08;
constexpr int DEBUG_COLLISION_CIRCLE = 0x10;
constexpr int DEBUG_BOUNDS = 0x20;
constexpr int DEBUG_TRANSLUCENT_COPY = 0x40;
constexpr int DEBUG_HIGHLIGHT_UPDATED = 0x80;
