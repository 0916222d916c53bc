#pragma once
#include <cstdint>

// The network role's result code of a level: 0 while it runs, any other value ends it. 4 is the role's
// own (demo playback ended).
enum LevelResult : int32_t {
    LEVEL_RUNNING = 0,
    LEVEL_QUIT = 1,
    LEVEL_LOAD_FAILED = 3,
    LEVEL_FINISHED = 5,
    LEVEL_RESTART = 6
};
