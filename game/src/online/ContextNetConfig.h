#pragma once
#include "menus/ContextMenu.h"

class CountryList;
class MenuButton;

// The network wizard's second screen: the player's country; Next marks the network as set up.
class ContextNetConfig : public ContextMenu {
  public:
    static constexpr float COUNTRY_LIST_X = 128.0f;

    ContextNetConfig();
    void tickContents(double time, double dt) override;

    CountryList* countryList = nullptr;
    MenuButton* nextButton = nullptr;
};
