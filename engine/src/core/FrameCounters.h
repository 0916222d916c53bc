#pragma once

// The engine's per-frame statistics counters as they stood at one moment of a frame.
struct FrameCounters {
    int renderablesConsidered = 0;
    int renderablesDrawn = 0;
    int vertices = 0;
    int texturesUsed = 0;
    int texturePixelsUsed = 0;
    int collisions = 0;
    int vertexBufferWrites = 0;
    int visualUpdates = 0;
    int inverseTransforms = 0;
};
