#pragma once
#include "menus/ContextMenu.h"

#include <cstdint>
#include <string>

class LinkButton;
class MenuButton;

// Five pages shown when the player leaves the main menu: four pictures with captions, then a closing
// greeting. It lies beneath the main menu, so finishing it empties the stack and ends the program.
class ContextExitPromotion : public ContextMenu {
  public:
    static constexpr int32_t LAST_PAGE = 4;
    static constexpr double SECOND_CAPTION_DELAY = 1.0;
    static constexpr double LAST_PAGE_SECOND_CAPTION_DELAY = 0.5;
    static constexpr double CAPTION_FADE_IN = 0.25;
    static constexpr double CAPTION_DELAY_STEP = 0.25;
    static constexpr int NEXT_WIDTH = 160;

    ContextExitPromotion();
    // Closes the fader fully, so the page opens from black.
    void onActivate(bool bFirst) override;
    void tickContents(double time, double dt) override;

    int32_t page = 0;
    double captionDelay = 0;
    RyxBase* pageItems;
    MenuButton* nextButton = nullptr;
    LinkButton* websiteButton = nullptr;

  private:
    void buildPage();
    void addPicture(const std::u16string& skin, V3 position, V3 scale);
    void addCaption(V3 position, const std::u16string& text, bool bCentred, bool bLarge);
};
