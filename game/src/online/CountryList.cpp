#include "online/CountryList.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "language/StringIds.h"
#include "text/TextTable.h"
#include "util/StringUtils.h"

#include <ryx/platform/D3DXMath.h>

#include <algorithm>
#include <numbers>
#include <string_view>

std::array<int, CountryList::NUM_COUNTRIES> CountryList::buildCountryOrder() {
    std::array<int, NUM_COUNTRIES> order{};
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        order[i] = i;
    }
    std::sort(order.begin() + 1, order.end(), [](int a, int b) {
        return std::u16string_view(countryTable[a].code) < std::u16string_view(countryTable[b].code);
    });
    return order;
}

int CountryList::findByLetter(const std::array<int, NUM_COUNTRIES>& order, int position, char16_t typed) {
    const int start = clampPosition(position);
    for (int candidate = (start + 1) % NUM_COUNTRIES; candidate != start;
         candidate = (candidate + 1) % NUM_COUNTRIES) {
        const char16_t first = countryTable[order[candidate]].code[0];
        const char16_t lower =
            first >= u'A' && first <= u'Z' ? static_cast<char16_t>(first - u'A' + u'a') : first;
        if (lower == typed) {
            return candidate;
        }
    }
    return start;
}

V3 CountryList::countryDirection(int row) {
    const CountryRow& country = countryTable[clampPosition(row)];
    const float pi = std::numbers::pi_v<float>;
    const float yaw = -(country.longitude / 180.0f * pi);
    const float pitch = country.latitude / 90.0f * (pi / 2.0f);
    D3DXMATRIX rotation;
    D3DXMatrixRotationYawPitchRoll(&rotation, yaw, pitch, 0.0f);
    const D3DXVECTOR3 ahead{0.0f, 0.0f, -1.0f};
    D3DXVECTOR3 turned;
    D3DXVec3TransformCoord(&turned, &ahead, &rotation);
    return V3{turned.x, turned.y, turned.z};
}

int CountryList::clampPosition(int position) {
    return std::clamp(position, 0, LAST_POSITION);
}

CountryList::CountryList(V3 position, int32_t* value, const std::u16string& caption,
                         const std::u16string& description)
    : Spinner(position, value, 0, LAST_POSITION, 1, caption, description), countryOrder(buildCountryOrder()) {
    *pValue = clampPosition(*pValue);
}

void CountryList::tick(double time, double dt) {
    Spinner::tick(time, dt);
    *pValue = clampPosition(*pValue);
    jumpToTypedLetter();
    if (bClicked) {
        bClicked = false;
        storeChoice();
    }
}

void CountryList::jumpToTypedLetter() {
    const char16_t typed = ryx->pRyxInput->typedCharacter;
    if (!bHover || bDisabled || typed == 0) {
        return;
    }
    *pValue = findByLetter(countryOrder, *pValue, typed);
    bClicked = true;
}

void CountryList::storeChoice() {
    const int row = countryOrder[clampPosition(*pValue)];
    const std::u16string_view code = countryTable[row].code;
    GameConfiguration& configuration = global->configuration;
    configuration.countryCode = {static_cast<char>(code[0]), static_cast<char>(code[1])};
    configuration.countryDirection = countryDirection(row);
}

std::u16string CountryList::valueText() const {
    const int row = countryOrder[clampPosition(*pValue)];
    return formatString(u"%s (%s)", ryx->pLanguage->getText(StringId::COUNTRYNONE + row),
                        countryTable[row].code);
}
