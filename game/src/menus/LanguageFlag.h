#pragma once
#include "menus/NavigableItem.h"

#include <cstdint>

// One language's flag on the language screen: clicking it chooses the language and closes the screen.
class LanguageFlag : public NavigableItem {
  public:
    LanguageFlag(int32_t languageIndex, int32_t skinIndex);
    void tick(double time, double dt) override;
    // Its position, while it is navigable.
    void getNavigationAnchor(V3& out, int index) override;

    int32_t languageIndex;
    bool bNavigable = true;
};
