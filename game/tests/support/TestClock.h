#pragma once

// The frame times the tests tick with.
constexpr double DT = 1.0 / 64;
constexpr double FRAME = 1.0 / 32;
