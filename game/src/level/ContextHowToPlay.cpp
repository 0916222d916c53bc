/*
 * Shows the tutorial as fixed items plus one container whose contents change with the page. The
 * build goes through a remote call that ends in local_build, which makes the container and shows
 * the first page; from then on each press in tickContents advances the page and refills the
 * container, or finishes the context after the last one.
 */
#include "level/ContextHowToPlay.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "language/StringIds.h"
#include "level/RpcContextHowToPlayBuild.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "text/FontQuad.h"
#include "text/TextBox.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"

namespace {

BasicLink* createContextHowToPlay() {
    return new ContextHowToPlay;
}

constexpr int HOW_TO_PLAY_TITLE_FLAGS = 0x15;
constexpr int HOW_TO_PLAY_PROMPT_FLAGS = 0x14;
constexpr int TEXT_FLAGS_SENTENCE = 5;
constexpr float BACKGROUND_SCALE = 2.0f;
constexpr int FIRST_ARROW_FRAME = 1;
constexpr int SECOND_ARROW_FRAME = 2;

Renderable* pageSprite(Skin* skin, V3 position, float scale) {
    auto* item = new Renderable;
    item->setSkin(skin);
    item->setPosition(position.x, position.y, position.z);
    item->setScale(scale, scale, 1.0f);
    return item;
}

} // namespace

RuntimeClass ContextHowToPlay::classRecord(0x741997f6u, &Overlay::classRecord, createContextHowToPlay);

ContextHowToPlay::ContextHowToPlay() : tutorialImage(FIND_RESOURCE(Texture, u"tutorial-iPad")) {}

// Page 0 with the arrows on the right takes frame 2 and page 1 takes frame 1, while page 2 has
// frame 3 under either placement.
int ContextHowToPlay::frameForPage(int shownPage, int arrowPlacement) {
    const int frame = shownPage + 1;
    if (arrowPlacement != ARROWS_ON_RIGHT) {
        return frame;
    }
    if (frame == FIRST_ARROW_FRAME) {
        return SECOND_ARROW_FRAME;
    }
    return frame == SECOND_ARROW_FRAME ? FIRST_ARROW_FRAME : frame;
}

Skin* ContextHowToPlay::frameSkin(int frame) {
    return FIND_RESOURCE(Skin, formatString(u"tutorial-iPad:%d", frame));
}

void ContextHowToPlay::build() {
    RpcContextHowToPlayBuild call(this);
    call.invoke();
}

void ContextHowToPlay::local_build() {
    addChild(pageSprite(FIND_RESOURCE(Skin, u"minimapBackground:0"), V3(), BACKGROUND_SCALE));
    // Frame 0 stays behind every page at the same position as the page pictures, which is why
    // those start at frame 1.
    addChild(pageSprite(frameSkin(0), framePosition, 1.0f));
    // Added before the title and the prompt, so refilling the container later leaves the order of
    // the fixed children as it is.
    pageContainer = addChild(new RyxBase);
    auto* title =
        new TextLabel(0, static_cast<float>(RyxGraphics::FOV_HEIGHT / 2) - TITLE_BELOW_TOP, 0,
                      ryx->pLanguage->getText(StringId::IOS_HOWTOPLAY), global->fontLarge, 0xFFFFFFFFu);
    title->textFlags = HOW_TO_PLAY_TITLE_FLAGS;
    addChild(title);
    auto* prompt = new TextLabel(0, PROMPT_Y, 0, ryx->pLanguage->getText(StringId::IOS_PRESSXKEYTOCONTINUE),
                                 global->fontSmall, TEXT_COLOUR);
    prompt->textFlags = HOW_TO_PLAY_PROMPT_FLAGS;
    prompt->bShadow = false;
    prompt->rotation.z = PROMPT_ROLL;
    prompt->update();
    addChild(prompt);
    showPage();
}

void ContextHowToPlay::showPage() {
    // Empties the container first, so the items of two pages never pile up. Needs the container
    // from local_build.
    pageContainer->deleteChildren();
    const int frame = frameForPage(page, global->configuration.arrowPlacement);
    pageContainer->addChild(pageSprite(frameSkin(frame), framePosition, 1.0f));
    // The page number is added to the first text's id, so the ids of the five sentences must stay
    // consecutive and in page order.
    TextLabel sentence(0, SENTENCE_Y, 0, ryx->pLanguage->getText(StringId::IOS_HOWTOPLAYTEXT1 + page),
                       global->fontMedium, TEXT_COLOUR);
    sentence.textFlags = TEXT_FLAGS_SENTENCE;
    sentence.bShadow = false;
    pageContainer->addChild(new TextBox(sentence, RyxGraphics::FOV_WIDTH / 2));
}

void ContextHowToPlay::tickContents(double time, double dt) {
    // Until the build has made the container, presses are ignored. A press on page 4 raises page
    // to 5, which is no longer below PAGE_COUNT, so no sixth page is looked up.
    if (pageContainer && ryx->pRyxInput->isAnyContactPressed()) {
        ++page;
        if (page < PAGE_COUNT) {
            showPage();
        } else {
            bFinished = true;
        }
    }
    Overlay::tickContents(time, dt);
}

// Names ContextMenu directly, so a rendering step of Overlay itself would be passed over; the
// level is drawn first to lie underneath.
void ContextHowToPlay::renderContents() {
    renderLevelBehind();
    ContextMenu::renderContents();
}
