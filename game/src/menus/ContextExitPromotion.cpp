/*
 * Runs a small slide show whose pages are rebuilt in place. The two buttons are items of the
 * screen itself, while pictures and captions hang under pageItems, so buildPage can delete and
 * refill that node without touching the buttons. Each click on the next button raises page and
 * rebuilds, until a click on the last page finishes the screen. Captions share captionDelay, which
 * makes them appear one after another.
 */
#include "menus/ContextExitPromotion.h"

#include "app/ContextManager.h"
#include "app/ContextTitlePicture.h"
#include "app/Global.h"
#include "app/TextureFrame.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/LinkButton.h"
#include "menus/MenuButton.h"
#include "menus/RadialFader.h"
#include "online/WebServiceAddress.h"
#include "render/RyxGraphics.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"

namespace {

constexpr float BUTTONS_ABOVE_BOTTOM = 40.0f;
constexpr float PICTURE_Y = 25.0f;
constexpr float PICTURE_SQUASH = 0.8f;
constexpr float FIRST_CAPTION_BELOW_TOP = 20.0f;
constexpr float SECOND_CAPTION_ABOVE_BOTTOM = 110.0f;
constexpr float GREETING_Y = 50.0f;
constexpr int CENTRED_FLAGS = 5;
constexpr int UNCENTRED_FLAGS = 3;
constexpr float HALF_HEIGHT = RyxGraphics::FOV_HEIGHT / 2.0f;

} // namespace

ContextExitPromotion::ContextExitPromotion() : pageItems(new RyxBase) {
    bDeleteWhenFinished = true;
    bEscapeFinishes = false;
    pPreHook = global->titlePicture.get();
    addChild(pageItems);
    const TextTable& texts = *ryx->pLanguage;
    const float buttonsY = BUTTONS_ABOVE_BOTTOM - HALF_HEIGHT;
    websiteButton = new LinkButton(V3(0.0f, buttonsY, 0.0f), texts.getText(StringId::NAGWEBSITE), u"");
    websiteButton->url = WebServiceAddress::page(WebServiceAddress::HOME_PAGE);
    // Without an address the link has nowhere to lead, so the button is disabled.
    websiteButton->bDisabled = websiteButton->url.empty();
    addItem(websiteButton);
    nextButton = new MenuButton(V3(static_cast<float>(cornerX) - 80.0f, buttonsY, 0.0f),
                                texts.getText(StringId::NEXT), u"");
    nextButton->setWidth(NEXT_WIDTH);
    addItem(nextButton);
    buildPage();
}

void ContextExitPromotion::onActivate(bool bFirst) {
    ContextMenu::onActivate(bFirst);
    RadialFader& fader = *global->contextManager->pRadialFader;
    fader.value = 1.0f;
    fader.target = 1.0f;
}

void ContextExitPromotion::tickContents(double time, double dt) {
    // Clearing the flag makes one click turn one page. From page 0, four clicks lead to page 4 and
    // a fifth finishes the screen.
    if (nextButton->bClicked) {
        nextButton->bClicked = false;
        if (page == LAST_PAGE) {
            bFinished = true;
        } else {
            ++page;
            if (page == LAST_PAGE) {
                // The caption changes on arrival at page 4, because the next click there ends the
                // show.
                nextButton->caption = ryx->pLanguage->getText(StringId::FINISH);
            }
            buildPage();
        }
    }
    ContextMenu::tickContents(time, dt);
}

void ContextExitPromotion::buildPage() {
    pageItems->deleteChildren();
    // addCaption raises the delay with each caption, so it has to start again from 0 for the new
    // page.
    captionDelay = 0;
    const TextTable& texts = *ryx->pLanguage;
    addPicture(u"sky", V3(0, 0, 0), V3(1, 1, 1));
    const V3 firstCaption(0.0f, HALF_HEIGHT - FIRST_CAPTION_BELOW_TOP, 0.0f);
    if (page < LAST_PAGE) {
        // Pages count from 0 and pictures from 1, so page 3 shows nag4.
        addPicture(formatString(u"nag%d", page + 1), V3(0.0f, PICTURE_Y, 0.0f),
                   V3(1.0f, PICTURE_SQUASH, 1.0f));
        addCaption(firstCaption, texts.getText(StringId::NAGPLAYMORE), true, false);
        // Replaces the 0.25 that the first caption left behind, so the second one waits for 1.0
        // instead.
        captionDelay = SECOND_CAPTION_DELAY;
        // The ids from NAG1 on must be consecutive, one for each of pages 0 to 3.
        addCaption(V3(0.0f, SECOND_CAPTION_ABOVE_BOTTOM - HALF_HEIGHT, 0.0f),
                   texts.getText(StringId::NAG1 + page), true, false);
    } else {
        addCaption(firstCaption, texts.getText(StringId::NAGPLAYMORE), true, false);
        captionDelay = LAST_PAGE_SECOND_CAPTION_DELAY;
        addCaption(V3(0.0f, GREETING_Y, 0.0f), texts.getText(StringId::NAGXMAS), true, true);
    }
}

void ContextExitPromotion::addPicture(const std::u16string& skin, V3 position, V3 scale) {
    auto* picture = new Renderable;
    picture->setSkin(findTextureFrame(skin, 0));
    picture->setPosition(position.x, position.y, position.z);
    picture->setScale(scale.x, scale.y, scale.z);
    pageItems->addChild(picture);
}

void ContextExitPromotion::addCaption(V3 position, const std::u16string& text, bool bCentred, bool bLarge) {
    auto* label = new TextLabel(position.x, position.y, position.z, text,
                                bLarge ? global->fontLarge : global->fontMediumOutline, 0xFFFFFFFFu);
    label->textFlags = bCentred ? CENTRED_FLAGS : UNCENTRED_FLAGS;
    label->bShadow = false;
    label->delay = captionDelay;
    // The first caption of a page has delay 0 and is given no fade-in time; the delayed one after
    // it fades in.
    if (captionDelay != 0) {
        label->fadeInTime = CAPTION_FADE_IN;
    }
    pageItems->addChild(label);
    captionDelay += CAPTION_DELAY_STEP;
}
