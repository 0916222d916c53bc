/*
 * Builds five kinds of house from one template, reading picture, door and snoring from the
 * kHomeStyles row of the same index. Each style has its own class record with Home as parent.
 */
#include "actors/HomeStyle.h"

#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Skin.h"
#include "util/StringUtils.h"

template <int Style> HomeStyle<Style>::HomeStyle() {
    const HomeStyleRecord& style = kHomeStyles[Style];
    // Style 2, for example, takes the skin "homes:2" and a door at (-45, -45).
    setSkin(FIND_RESOURCE(Skin, formatString(u"homes:%d", Style)));
    deliveryPoint = {style.deliveryX, style.deliveryY, 0.0f};
    if (style.bSnores) {
        pAmbientSound = FIND_RESOURCE(Sound, u"snore");
    }
}

namespace {
template <int Style> BasicLink* createHomeStyle() {
    return new HomeStyle<Style>;
}
} // namespace

template <>
RuntimeClass HomeStyle<0>::classRecord{kHomeStyles[0].classId, &Home::classRecord, createHomeStyle<0>};
template <>
RuntimeClass HomeStyle<1>::classRecord{kHomeStyles[1].classId, &Home::classRecord, createHomeStyle<1>};
template <>
RuntimeClass HomeStyle<2>::classRecord{kHomeStyles[2].classId, &Home::classRecord, createHomeStyle<2>};
template <>
RuntimeClass HomeStyle<3>::classRecord{kHomeStyles[3].classId, &Home::classRecord, createHomeStyle<3>};
template <>
RuntimeClass HomeStyle<4>::classRecord{kHomeStyles[4].classId, &Home::classRecord, createHomeStyle<4>};

// The constructor's body is visible only here, so these instantiations give other files using
// Home0 to Home4 something to link to.
template class HomeStyle<0>;
template class HomeStyle<1>;
template class HomeStyle<2>;
template class HomeStyle<3>;
template class HomeStyle<4>;
