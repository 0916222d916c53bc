#pragma once
#include "actors/Home.h"

#include <array>

// The five house styles: their picture ("homes:N"), their door and whether they snore.
struct HomeStyleRecord {
    uint32_t classId;
    float deliveryX;
    float deliveryY;
    bool bSnores;
};

inline constexpr std::array<HomeStyleRecord, 5> kHomeStyles{{
    {0xb009868au, -65.0f, -60.0f, true},
    {0xb009868bu, 40.0f, -55.0f, true},
    {0xb009868cu, -45.0f, -45.0f, true},
    {0xb009868du, 10.0f, -40.0f, true},
    {0xb009868eu, 40.0f, -25.0f, false},
}};

// A house of one style (Home0 to Home4); only the constructor differs.
template <int Style> class HomeStyle : public Home {
    RYX_DECLARE_CLASS()

  public:
    HomeStyle();
};

template <> RuntimeClass HomeStyle<0>::classRecord;
template <> RuntimeClass HomeStyle<1>::classRecord;
template <> RuntimeClass HomeStyle<2>::classRecord;
template <> RuntimeClass HomeStyle<3>::classRecord;
template <> RuntimeClass HomeStyle<4>::classRecord;

using Home0 = HomeStyle<0>;
using Home1 = HomeStyle<1>;
using Home2 = HomeStyle<2>;
using Home3 = HomeStyle<3>;
using Home4 = HomeStyle<4>;
