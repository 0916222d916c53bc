/*
 * Orders the countries for the chooser, searches them by letter and turns a country's coordinates
 * into a direction. Two kinds of index are in use: a row indexes countryTable, a position indexes
 * the sorted order, and order[position] gives the row.
 */
#include "online/CountryList.h"

#include <ryx/platform/D3DXMath.h>

#include <algorithm>
#include <numbers>
#include <string_view>

std::array<int, CountryList::NUM_COUNTRIES> CountryList::buildCountryOrder() {
    std::array<int, NUM_COUNTRIES> order{};
    for (int i = 0; i < NUM_COUNTRIES; ++i) {
        order[i] = i;
    }
    // Starting at the second element keeps row 0 in front whatever its code. The views make the
    // comparison go by text; comparing the bare pointers would sort by address.
    std::sort(order.begin() + 1, order.end(), [](int a, int b) {
        return std::u16string_view(countryTable[a].code) < std::u16string_view(countryTable[b].code);
    });
    return order;
}

int CountryList::findByLetter(const std::array<int, NUM_COUNTRIES>& order, int position, char16_t typed) {
    const int start = clampPosition(position);
    // The search starts after the current position, so typing a letter repeatedly steps through
    // its matches. From position 240 it goes on at 241 % 241 = 0, and it ends on coming back to
    // the start.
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
    // Degrees become radians: longitude 90 gives a yaw of -pi/2, latitude 45 a pitch of pi/4.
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
