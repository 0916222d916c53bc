#pragma once

// Engine times taken during a frame and kept until the next one, for the debug overlay's timing line.
// While the overlay draws, the scene, present and wait times still belong to the previous frame, and
// previousRenderEnd keeps that frame's end of rendering beside them.
struct FrameTimestamps {
    double tickStart = 0;
    double frameStart = 0;
    double eventsEnd = 0;
    double consoleEnd = 0;
    double renderEnd = 0;
    double previousRenderEnd = 0;
    double sceneEnd = 0;
    double presentEnd = 0;
    double waitEnd = 0;
};
