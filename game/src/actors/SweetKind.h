#pragma once
#include <array>
#include <cstdint>

// What each kind of sweet is worth, and the colour of its value and sparkles; kind N shows frame N of
// the image "sweets".
struct SweetKind {
    int32_t points;
    uint32_t colour;
};

inline constexpr std::array<SweetKind, 10> kSweetKinds{{{100, 0xff00ff00},
                                                        {300, 0xffff8000},
                                                        {1000, 0xffff0000},
                                                        {3000, 0xffffff00},
                                                        {1000, 0xffa6947d},
                                                        {2000, 0xff00ffff},
                                                        {3000, 0xff80ff00},
                                                        {4000, 0xffff00ff},
                                                        {5000, 0xfffff380},
                                                        {10000, 0xffffffff}}};
