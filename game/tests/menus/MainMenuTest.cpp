#include "app/ContextTitlePicture.h"
#include "core/GameInfo.h"
#include "language/StringIds.h"
#include "menus/ContextCreditsMenu.h"
#include "menus/ContextExitPromotion.h"
#include "menus/ContextHelp.h"
#include "menus/ContextMain.h"
#include "menus/ContextMessageBox.h"
#include "menus/ContextOptions.h"
#include "menus/ContextPlayers.h"
#include "menus/ContextTypewriter.h"
#include "menus/CurrentPlayerItem.h"
#include "menus/LinkButton.h"
#include "menus/LogoItem.h"
#include "menus/MenuButton.h"
#include "menus/MenuCloseButton.h"
#include "menus/RadialFader.h"
#include "online/WebServiceAddress.h"
#include "render/Skin.h"
#include "support/FatalErrorCapture.h"
#include "support/MenuScreenTest.h"
#include "text/TextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int CONTROL_X = 45;

std::u16string text(int id) {
    return ryx->pLanguage->getText(id);
}

template <class T> int countOnStack(ContextManager& stack) {
    int count = 0;
    for (BasicLink* node = stack.firstChild; node; node = node->next) {
        count += dynamic_cast<T*>(node) ? 1 : 0;
    }
    return count;
}

size_t occurrences(const std::string& haystack, const std::string& needle) {
    size_t count = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

class MainMenuTest : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        global->profiles.addProfile(u"Ann");
    }

    void setWebService(const std::u16string& address) {
        shell.engine().pConfig->setString(WebServiceAddress::SECTION, WebServiceAddress::KEY, address);
    }

    size_t savings() const {
        return occurrences(shell.graphics.logText(), "Global::saveUserData(): Saving.");
    }
};

TEST_F(MainMenuTest, TheMenuHoldsItsEightItemsInOrder) {
    setWebService(u"http://127.0.0.1:8080");
    ContextMain menu;
    std::vector<RyxBase*> children;
    for (BasicLink* node = menu.firstChild; node; node = node->next) {
        children.push_back(static_cast<RyxBase*>(node));
    }
    ASSERT_EQ(children.size(), 8u);
    auto* logo = dynamic_cast<LogoItem*>(children[0]);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->position, V3(0, 120, 0));
    EXPECT_FLOAT_EQ(logo->scale.x, 0.8f);
    auto* greeting = dynamic_cast<CurrentPlayerItem*>(children[1]);
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->position, V3(0, 0, 0));
    const int captions[] = {StringId::STARTGAME, StringId::HIGHSCORES, StringId::OPTIONSDOTS,
                            StringId::CREDITS};
    for (int row = 1; row <= 4; ++row) {
        auto* button = dynamic_cast<MenuButton*>(children[static_cast<size_t>(row + 1)]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->position, V3(0.0f, -50.0f * static_cast<float>(row), 0.0f));
        EXPECT_EQ(button->caption, text(captions[row - 1]));
    }
    auto* website = dynamic_cast<LinkButton*>(children[6]);
    ASSERT_NE(website, nullptr);
    EXPECT_EQ(website->position, V3(305, -200, 0));
    EXPECT_FLOAT_EQ(website->pSkin->width, 160.0f);
    EXPECT_EQ(website->url, u"http://127.0.0.1:8080/?src=FVLv1.11");
    EXPECT_FALSE(website->bDisabled);
    auto* quit = dynamic_cast<MenuCloseButton*>(children[7]);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->position, V3(-305, -200, 0));
    EXPECT_FLOAT_EQ(quit->pSkin->width, 160.0f);
    EXPECT_EQ(quit->caption, text(StringId::QUIT));
    EXPECT_TRUE(menu.bConfirmEscape);
    EXPECT_EQ(menu.pPreHook, global->titlePicture.get());
}

TEST_F(MainMenuTest, RightToLeftSwapsTheLinkAndQuitAndNoAddressDisablesTheLink) {
    shell.engine().pLanguage->bRightToLeft = 1;
    ContextMain menu;
    shell.engine().pLanguage->bRightToLeft = 0;
    ASSERT_NE(menu.websiteButton, nullptr);
    EXPECT_EQ(menu.websiteButton->position, V3(-305, -200, 0));
    EXPECT_EQ(static_cast<MenuItem*>(menu.lastChild)->position, V3(305, -200, 0));
    if (WebServiceAddress::buildDefault().empty()) {
        EXPECT_EQ(menu.websiteButton->url, u"");
        EXPECT_TRUE(menu.websiteButton->bDisabled);
    }
}

TEST_F(MainMenuTest, EscapeAsksAndQuitDoesNot) {
    auto* menu = open(new ContextMain);
    frameWithKey(ESCAPE);
    shell.frame();
    EXPECT_NE(dynamic_cast<ContextMessageBox*>(stack().topScreen()), nullptr);
    EXPECT_FALSE(menu->bFinished);
    frameWithKey(ESCAPE);
    shell.frame();
    ASSERT_EQ(stack().topScreen(), menu);
    tapAt(-305, -200);
    shell.frame();
    EXPECT_EQ(stack().topScreen(), nullptr);
    EXPECT_TRUE(stack().bQuit);
}

// With the mouse resting on the menu, the quit question takes the pointer: the menu behind shows no hover,
// and Return answers the question rather than acting on the item the pointer rested on.
TEST_F(MainMenuTest, TheQuitQuestionOwnsThePointerAndTheKeys) {
    // The system reports the cursor where it is, as it does after the program moved it.
    const auto reportCursor = [this] {
        const V3 window = input().screenToWindow(input().pointer);
        input().onMouseMove(static_cast<int>(window.x), static_cast<int>(window.y));
    };
    auto* menu = open(new ContextMain);
    pointAt(0, -150);
    reportCursor();
    for (int i = 0; i < 30; ++i) {
        shell.frame();
    }
    ASSERT_TRUE(menu->optionsButton->bHover);
    frameWithKey(ESCAPE);
    shell.frame();
    auto* question = dynamic_cast<ContextMessageBox*>(stack().topScreen());
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(menu->optionsButton->bHover);
    EXPECT_EQ(menu->optionsButton->hoverFade, 0.0);
    reportCursor();
    shell.frame();
    EXPECT_TRUE(question->firstButton->bHover || question->secondButton->bHover);
    frameWithKey(RETURN);
    shell.advance();
    input().previousKeys[RETURN] = RyxInput::DOWN_BIT;
    stack().tickWrapper(0, ShellTestEngine::FRAME_STEP);
    for (int i = 0; i < 4; ++i) {
        shell.frame();
    }
    EXPECT_EQ(countOnStack<ContextOptions>(stack()), 0);
    EXPECT_EQ(countOnStack<ContextMessageBox>(stack()), 0) << "Return did not answer the question";
}

TEST_F(MainMenuTest, EveryActivationSavesOnceAndSharpensThePicture) {
    const size_t before = savings();
    auto* menu = open(new ContextMain);
    shell.frame();
    EXPECT_EQ(savings(), before + 1);
    EXPECT_FALSE(global->titlePicture->bBlurred);
    tapAt(0, -200);
    shell.frame();
    ASSERT_NE(dynamic_cast<ContextCreditsMenu*>(stack().topScreen()), nullptr);
    EXPECT_TRUE(global->titlePicture->bBlurred);
    EXPECT_EQ(savings(), before + 1);
    frameWithKey(ESCAPE);
    shell.frame();
    shell.frame();
    EXPECT_EQ(stack().topScreen(), menu);
    EXPECT_EQ(savings(), before + 2);
}

TEST_F(MainMenuTest, OptionsOpensTheOptionsWhoseHelpOpensTheHelp) {
    open(new ContextMain);
    tapAt(0, -150);
    shell.frame();
    ASSERT_NE(dynamic_cast<ContextOptions*>(stack().topScreen()), nullptr);
    tapAt(0, -200);
    shell.frame();
    EXPECT_NE(dynamic_cast<ContextHelp*>(stack().topScreen()), nullptr);
}

TEST_F(MainMenuTest, ControlAltXIsAFatalCrashRequest) {
    open(new ContextMain);
    EXPECT_EQ(fatalTextOf([&] { frameWithKey(CONTROL_X, RyxInput::MODIFIERS_CONTROL); }),
              u"<no fatal error>");
    const std::u16string fatal =
        fatalTextOf([&] { frameWithKey(CONTROL_X, RyxInput::MODIFIERS_CONTROL_ALT); });
    EXPECT_NE(fatal.find(u"Error: Crash requested.\n Function: ContextMain::tickContents()"),
              std::u16string::npos);
}

TEST_F(MainMenuTest, TheGreetingsHoverBoxAndText) {
    auto* menu = open(new ContextMain);
    auto* greeting = dynamic_cast<CurrentPlayerItem*>(menu->firstChild->next);
    ASSERT_NE(greeting, nullptr);
    struct Row {
        V3 point;
        bool bOver;
    };
    const Row rows[] = {{V3(100, 20, 0), false}, {V3(99, 20, 0), true},    {V3(-100, 20, 0), true},
                        {V3(0, 35, 0), true},    {V3(0, 35.5f, 0), false}, {V3(0, -1, 0), false}};
    for (const Row& row : rows) {
        EXPECT_EQ(greeting->isOver(row.point), row.bOver) << row.point.x << "," << row.point.y;
    }
    EXPECT_EQ(greeting->nameLabel->text, u"Hello, Ann!");
    pointAt(0, 20);
    shell.frame();
    EXPECT_EQ(greeting->nameLabel->color, CurrentPlayerItem::HOVER_COLOUR);
    pointAt(0, 100);
    shell.frame();
    EXPECT_EQ(greeting->nameLabel->color, CurrentPlayerItem::NORMAL_COLOUR);
    input().setInputMode(RyxInput::INPUT_MODE_TOUCH);
    EXPECT_EQ(greeting->hintLabel->text, text(StringId::IOS_CLICKTOCHANGEPLAYERS));
    input().setInputMode(RyxInput::INPUT_MODE_MOUSE);
    EXPECT_EQ(greeting->hintLabel->text, text(StringId::CLICKTOCHANGEPLAYERS));
}

TEST_F(MainMenuTest, APressOnTheGreetingOpensThePlayers) {
    open(new ContextMain);
    pointAt(0, 20);
    input().simulateTap();
    shell.frame();
    shell.frame();
    EXPECT_NE(dynamic_cast<ContextPlayers*>(stack().topScreen()), nullptr);
    EXPECT_FALSE(global->configuration.bNewPlayerPrompt);
}

TEST_F(MainMenuTest, AProfileWithoutANameGetsTheNameEntryOnce) {
    global->profiles.deleteProfile(global->profiles.currentProfile);
    ASSERT_EQ(global->profiles.countProfiles(), 0);
    global->configuration.bNewPlayerPrompt = false;
    open(new ContextMain);
    for (int i = 0; i < 5; ++i) {
        shell.frame();
    }
    EXPECT_EQ(countOnStack<ContextTypewriter>(stack()), 1);
    auto* entry = dynamic_cast<ContextTypewriter*>(stack().topScreen());
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->bEscapeFinishes);
    EXPECT_TRUE(global->configuration.bNewPlayerPrompt);
    frameWithKey(ESCAPE);
    shell.frame();
    EXPECT_EQ(stack().topScreen(), entry);
}

TEST_F(MainMenuTest, ALinkStoresItsAddressAndQuitsEvenWhenEmpty) {
    for (const std::u16string url : {u"https://example.org/", u""}) {
        global->contextManager = std::make_unique<ContextManager>();
        global->pendingUrl = u"old";
        auto* menu = open(new ContextMenu);
        auto* link = new LinkButton(V3(0, 0, 0), u"Go", u"");
        link->url = url;
        menu->addItem(link);
        tapAt(0, 0);
        EXPECT_TRUE(link->bClicked);
        EXPECT_EQ(global->pendingUrl, url);
        EXPECT_TRUE(stack().bQuit);
    }
}

TEST_F(MainMenuTest, TheCloseButtonFinishesTheScreenOnTop) {
    auto* below = open(new ContextMenu);
    auto* close = new MenuCloseButton(V3(0, 0, 0), u"Back", u"");
    below->addItem(close);
    auto* top = new ContextMenu;
    stack().pushContext(top);
    close->onClick();
    EXPECT_TRUE(top->bFinished);
    EXPECT_FALSE(below->bFinished);
    EXPECT_TRUE(close->bClicked);
}

TEST_F(MainMenuTest, TheHelpScreenLinksTheReadmeAndTheOnlineHelp) {
    setWebService(u"example.org");
    ContextHelp help;
    auto* title = dynamic_cast<TextLabel*>(help.firstChild);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, text(StringId::HELPTITLE));
    EXPECT_EQ(title->position, V3(0, 200, 0));
    EXPECT_EQ(help.documentationButton->url, getGameProgramFolder() + u"readme.htm");
    EXPECT_EQ(help.documentationButton->position, V3(0, 50, 0));
    EXPECT_EQ(help.onlineHelpButton->url, u"https://example.org/fvl/onlinehelp.php");
    EXPECT_FALSE(help.onlineHelpButton->bDisabled);
    auto* back = dynamic_cast<MenuCloseButton*>(help.lastChild);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->position, V3(-305, -200, 0));
    EXPECT_TRUE(help.bEscapeFinishes);

    setWebService(u"ftp://example.org");
    ContextHelp offline;
    EXPECT_EQ(offline.onlineHelpButton->url, u"");
    EXPECT_TRUE(offline.onlineHelpButton->bDisabled);
}

class ExitPagesTest : public MainMenuTest {
  protected:
    std::vector<TextLabel*> captions(ContextExitPromotion& pages) {
        std::vector<TextLabel*> labels;
        for (BasicLink* node = pages.pageItems->firstChild; node; node = node->next) {
            if (auto* label = dynamic_cast<TextLabel*>(node)) {
                labels.push_back(label);
            }
        }
        return labels;
    }
};

TEST_F(ExitPagesTest, FourNextsReachFinishAndTheFifthEndsTheProgram) {
    auto* pages = open(new ContextExitPromotion);
    // The page turns in the frame after the click.
    for (int press = 1; press <= 4; ++press) {
        tapAt(305, -200);
        shell.frame();
        EXPECT_EQ(pages->page, press);
    }
    EXPECT_EQ(pages->nextButton->caption, text(StringId::FINISH));
    frameWithKey(ESCAPE);
    EXPECT_FALSE(pages->bFinished);
    tapAt(305, -200);
    shell.frame();
    shell.frame();
    EXPECT_EQ(stack().topScreen(), nullptr);
    EXPECT_TRUE(stack().bQuit);
}

TEST_F(ExitPagesTest, TheSecondCaptionWaitsASecondAndHalfASecondOnTheLastPage) {
    auto* pages = open(new ContextExitPromotion);
    for (int page = 0; page <= 4; ++page) {
        const std::vector<TextLabel*> labels = captions(*pages);
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0]->text, text(StringId::NAGPLAYMORE));
        EXPECT_EQ(labels[0]->delay, 0.0);
        EXPECT_EQ(labels[0]->fadeInTime, 0.0);
        // Each page is built in the frame that ticks its captions once.
        EXPECT_NEAR(labels[1]->delay, (page < 4 ? 1.0 : 0.5) - ShellTestEngine::FRAME_STEP, 1e-9);
        EXPECT_EQ(labels[1]->fadeInTime, 0.25);
        EXPECT_EQ(labels[1]->text, text(page < 4 ? StringId::NAG1 + page : StringId::NAGXMAS));
        pages->nextButton->bClicked = page < 4;
        shell.frame();
    }
    const std::vector<TextLabel*> last = captions(*pages);
    for (int i = 0; i < 25; ++i) {
        shell.frame();
    }
    EXPECT_GT(last[1]->delay, 0.0);
    for (int i = 0; i < 11; ++i) {
        shell.frame();
    }
    EXPECT_GT(last[1]->color >> 24, 0u);
    EXPECT_LT(last[1]->color >> 24, 255u);
    for (int i = 0; i < 24; ++i) {
        shell.frame();
    }
    EXPECT_EQ(last[1]->color >> 24, 255u);
}

TEST_F(ExitPagesTest, ThePagesOpenFromBlackInASecond) {
    open(new ContextExitPromotion);
    RadialFader& fader = *stack().pRadialFader;
    EXPECT_EQ(fader.target, 0.0f);
    EXPECT_GT(fader.value, 0.95f);
    for (int i = 0; i < 30; ++i) {
        shell.frame();
    }
    EXPECT_NEAR(fader.value, 0.5f, 0.02f);
    for (int i = 0; i < 31; ++i) {
        shell.frame();
    }
    EXPECT_EQ(fader.value, 0.0f);
}

} // namespace
