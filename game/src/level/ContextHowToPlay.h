#pragma once
#include "level/Overlay.h"
#include "util/V3.h"

class Skin;
class Texture;

// The touch tutorial: five pages of a picture and a sentence, one page per tap; the tap after the
// last page closes it.
class ContextHowToPlay : public Overlay {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int PAGE_COUNT = 5;
    static constexpr float TITLE_BELOW_TOP = 100.0f;
    static constexpr float PROMPT_Y = -210.0f;
    static constexpr float SENTENCE_Y = -100.0f;
    static constexpr float PROMPT_ROLL = -0.1221730f;
    static constexpr uint32_t TEXT_COLOUR = 0x80000000u;
    static constexpr int ARROWS_ON_RIGHT = 1;

    ContextHowToPlay();

    void tickContents(double time, double dt) override;
    void renderContents() override;

    // Sends the build to the peers and builds the fixed parts and the first page here.
    void build();
    void local_build();
    // The picture frame of a page: page + 1, with frames 1 and 2 swapped for arrows on the right.
    static int frameForPage(int page, int arrowPlacement);

    Texture* tutorialImage;
    // Holds the current page's items; made by the build.
    RyxBase* pageContainer = nullptr;
    int page = 0;
    V3 framePosition{0.0f, 50.0f, 0.0f};

  private:
    void showPage();
    static Skin* frameSkin(int frame);
};
