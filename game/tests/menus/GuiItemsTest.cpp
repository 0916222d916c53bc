/*
 * Checks the themed menu items and the edit box built on them, from frames and metrics to typing,
 * committing and drawing the caption. Items hang under a root that counts value changes, and keys
 * go straight to the focused object through the engine's dispatcher. An edit box copies its bound
 * string while idle, works on its own text while editing and writes back when the edit is
 * committed. Focus therefore decides which of the two strings is the current one.
 */
#include "app/Global.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "menus/GUIeditBox.h"
#include "menus/GUIitem.h"
#include "menus/GUIthemeMinimal.h"
#include "menus/GUIthemeStandard.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "render/NineSliceFrame.h"
#include "render/Texture.h"
#include "support/FatalErrorCapture.h"
#include "support/MenuScreenTest.h"
#include "support/TestKeys.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int KEY_TAB = 15;
constexpr int KEY_KEYPAD_ENTER = 156;
constexpr char16_t RETURN_CHAR = 13;
constexpr int VALUE_CHANGED = Event::FIRST_APPLICATION_TYPE;

// Counts the value-changed events that reach it from its children.
// Whether the action is fatal with the message.
bool isFatalWith(const std::function<void()>& action, const std::u16string& message) {
    return fatalTextOf(action).find(u"Error: " + message + u"\n") == 0;
}

// Stands at the top of the item tree, where events posted by the items below arrive. It only looks
// at them and hands each one on to the base class.
class ValueChangeCounter : public RyxBase {
  public:
    bool postEvent(Event& event) override {
        if (event.type == VALUE_CHANGED) {
            ++changes;
            lastSender = event.pSender;
        }
        return RyxBase::postEvent(event);
    }
    int changes = 0;
    RyxBase* lastSender = nullptr;
};

class GuiItemsTest : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        ASSERT_NE(global->themeMinimal, nullptr);
        ASSERT_NE(global->themeStandard, nullptr);
        root = std::make_unique<ValueChangeCounter>();
    }
    // Focus goes first, while the focused box still exists: losing it makes the box commit, which
    // posts an event to root. Tests with a bound string drop the focus themselves, because that
    // string is a local of the test and is gone by now.
    void TearDown() override {
        dispatcher().setFocus(nullptr);
        root.reset();
        MenuScreenTest::TearDown();
    }

    EventDispatcher& dispatcher() { return *shell.engine().pEventDispatcher; }

    // The string is bound by address and has to outlive the box's ticks and commits. Without one
    // the box keeps only its own text.
    GUIeditBox* addBox(std::u16string* bound = nullptr) {
        auto* box = new GUIeditBox(global->themeMinimal.get());
        box->boundString = bound;
        root->addChild(box);
        return box;
    }

    // A key or a typed character reaching the focused object in one frame.
    void key(int code, char16_t typed = 0) {
        RyxInput& in = input();
        if (code != 0) {
            // Down now and up before reads as a fresh press. Both the key and the character are
            // cleared after the dispatch, so the next event does not see them again.
            in.keys[static_cast<size_t>(code)] = RyxInput::DOWN_BIT;
            in.previousKeys[static_cast<size_t>(code)] = 0;
        }
        in.typedCharacter = typed;
        dispatcher().dispatchEvent(Event::KEY, &dispatcher(), dispatcher().getFocus());
        if (code != 0) {
            in.keys[static_cast<size_t>(code)] = 0;
        }
        in.typedCharacter = 0;
    }
    void type(const std::u16string& text) {
        for (char16_t c : text) {
            key(0, c);
        }
    }

    std::unique_ptr<ValueChangeCounter> root;
};

TEST_F(GuiItemsTest, TheThemesCarryTheirMetricsAndRejectUnknownStyles) {
    const GUIthemeMinimal& minimal = *global->themeMinimal;
    EXPECT_EQ(minimal.defaultHeight, 10);
    EXPECT_EQ(minimal.captionGap, 1);
    EXPECT_EQ(minimal.border, 0);
    EXPECT_EQ(minimal.font, global->fontTiny);
    const GUIthemeStandard& standard = *global->themeStandard;
    EXPECT_EQ(standard.defaultHeight, 20);
    EXPECT_EQ(standard.border, 1);
    EXPECT_EQ(standard.font, global->fontSmall);

    // The casts give both list entries the same type, which the loop needs to deduce its
    // initializer list.
    for (GUItheme* theme : {static_cast<GUItheme*>(global->themeMinimal.get()),
                            static_cast<GUItheme*>(global->themeStandard.get())}) {
        EXPECT_TRUE(isFatalWith([&] { GUIitem item(theme, 12); }, u"Unhandled style"));
        EXPECT_TRUE(isFatalWith([&] { GUIitem item(theme, -1); }, u"Unhandled style"));
        // Style 0 is valid but has no frames, so code that draws or resizes an item has to cope
        // with null frames.
        GUIitem bare(theme, 0);
        EXPECT_EQ(bare.normalFrame, nullptr);
    }
}

TEST_F(GuiItemsTest, EveryMinimalStyleCutsThreeFramesSizedAroundTheInnerArea) {
    for (int style = 2; style <= 11; ++style) {
        GUIitem item(global->themeMinimal.get(), style);
        ASSERT_NE(item.normalFrame, nullptr) << style;
        ASSERT_NE(item.focusedFrame, nullptr) << style;
        ASSERT_NE(item.disabledFrame, nullptr) << style;
        item.setSize(40, 12);
        EXPECT_FLOAT_EQ(item.focusedFrame->width, 40.0f) << style;
        EXPECT_FLOAT_EQ(item.disabledFrame->height, 12.0f) << style;
    }
}

TEST_F(GuiItemsTest, AThickFrameWidensTheBorderOfItemsMadeAfterwards) {
    ResourceManager& resources = *shell.engine().pResourceManager;
    // Lends an existing texture the missing name so that style 3 can be built. The entry is erased
    // again below, before the checks, so the added name does not stay behind in the resource
    // table.
    resources.resourceByName.emplace(u"gui-standard-thickframe",
                                     resources.find(true, u"gui-minimal-generic"));
    GUIthemeStandard theme;
    GUIitem thick(&theme, 3);
    thick.setSize(10, 10);
    GUIitem later(&theme, 0);
    resources.resourceByName.erase(u"gui-standard-thickframe");
    // Making the thick item raises the theme's border from 1 to 2, but the item itself keeps the
    // old value: its frame is 10 + 1 + 1 = 12 wide. The theme is a local one, which leaves the
    // global theme at 1.
    EXPECT_EQ(thick.border, 1);
    EXPECT_FLOAT_EQ(thick.normalFrame->width, 12.0f);
    EXPECT_EQ(later.border, 2);
    EXPECT_EQ(global->themeStandard->border, 1);
}

TEST_F(GuiItemsTest, AStandardStyleWithoutItsSkinIsFatal) {
    // The message names the missing skin, which tells this failure apart from an unknown style
    // number.
    EXPECT_TRUE(isFatalWith([] { GUIitem item(global->themeStandard.get(), 7); },
                            u"Could not find resource 'gui-standard-editbox'."));
}

TEST_F(GuiItemsTest, ASkinWithFewerThanThreeFramesIsFatalNamingItAndTheFrame) {
    ResourceManager& resources = *shell.engine().pResourceManager;
    Texture* scant = nullptr;
    for (const auto& [key, resource] : resources.resourceByName) {
        auto* texture = dynamic_cast<Texture*>(resource);
        // Takes whichever loaded texture has exactly one frame. Frame 0 is then found and frame 1
        // is the first one missing; the texture's name varies, so only the end of the message is
        // compared.
        if (texture && texture->skins.size() == 1) {
            scant = texture;
            break;
        }
    }
    ASSERT_NE(scant, nullptr);
    GUIitem item(global->themeMinimal.get(), 0);
    const std::u16string fatal = fatalTextOf([&] { item.applySkins(*scant); });
    EXPECT_NE(fatal.find(u"' has no frame 1."), std::u16string::npos) << wideToUtf8(fatal);
}

TEST_F(GuiItemsTest, ChildItemsArePlacedInTheirParentsSpace) {
    auto* parent = new GUIitem(global->themeMinimal.get(), 2);
    root->addChild(parent);
    auto* child = new GUIitem(global->themeMinimal.get(), 2);
    child->setPosition(5, 0, 0);
    child->bSkip = true;
    parent->attachChild(child);
    // The parent moves after the child was attached and nothing is ticked, so the child's matrix
    // has to follow at once: 10 + 5 = 15 across and 20 + 0 = 20 up.
    parent->setPosition(10, 20, 0);
    EXPECT_FLOAT_EQ(child->xform._41, 15.0f);
    EXPECT_FLOAT_EQ(child->xform._42, 20.0f);
}

TEST_F(GuiItemsTest, AnItemInADisabledParentUsesItsDisabledFrameAndIgnoresEvents) {
    auto* parent = new GUIitem(global->themeMinimal.get(), 1);
    root->addChild(parent);
    auto* box = new GUIeditBox(global->themeMinimal.get());
    parent->attachChild(box);
    // Only the parent is disabled; the box finds out by asking upwards. Its tick then picks the
    // colour, its render the frame, and the focus event is ignored, so no edit begins.
    parent->bDisabled = true;
    EXPECT_TRUE(box->isDisabled());
    box->tick(0, 0.1);
    EXPECT_EQ(box->currentColour, box->disabledColour);
    box->render();
    EXPECT_EQ(box->pSkin, box->disabledFrame.get());
    dispatcher().dispatchEvent(Event::FOCUS_GAINED, &dispatcher(), box);
    EXPECT_FALSE(box->bEditing);
}

TEST_F(GuiItemsTest, AnUnknownCaptionLocationIsFatalWhenDrawn) {
    GUIitem item(global->themeMinimal.get(), 2);
    item.caption = u"x";
    // The field accepts any number; the value is checked when the caption is drawn.
    item.captionLocation = 7;
    EXPECT_TRUE(isFatalWith([&] { item.render(); }, u"Invalid caption location."));
}

TEST_F(GuiItemsTest, TypingEditsAtTheCursorAndReturnCommitsToTheBoundString) {
    std::u16string value = u"ac";
    GUIeditBox* box = addBox(&value);
    // This tick copies the bound string into the box before the edit starts. Gaining focus then
    // puts the cursor at the end, at 2.
    box->tick(0, 0.01);
    dispatcher().setFocus(box);
    EXPECT_TRUE(box->bEditing);
    EXPECT_EQ(box->cursor, 2);
    key(KEY_LEFT);
    type(u"b");
    EXPECT_EQ(box->text, u"abc");
    value = u"changed meanwhile";
    // A tick during an edit must not fetch the bound string, or the typed text would be lost.
    box->tick(0, 0.01);
    EXPECT_EQ(box->text, u"abc");
    key(KEY_RIGHT);
    // The first press reaches the end at 3 and the second one has no effect, so the d is appended.
    key(KEY_RIGHT);
    type(u"d");
    EXPECT_EQ(box->text, u"abcd");
    key(0, RETURN_CHAR);
    EXPECT_FALSE(box->bEditing);
    EXPECT_EQ(value, u"abcd");
    EXPECT_EQ(root->changes, 1);
    EXPECT_EQ(root->lastSender, box);
    dispatcher().setFocus(nullptr);
}

TEST_F(GuiItemsTest, TabAndKeypadEnterCommitWithoutInsertingAndFocusLossCommitsToo) {
    std::u16string value;
    GUIeditBox* box = addBox(&value);
    for (int commitKey : {KEY_TAB, KEY_KEYPAD_ENTER}) {
        dispatcher().setFocus(box);
        type(u"x");
        // Tab comes with a typed character as on a real keyboard, and that character must not end
        // up in the text.
        key(commitKey, commitKey == KEY_TAB ? u'\t' : 0);
        EXPECT_FALSE(box->bEditing) << commitKey;
        EXPECT_EQ(value.back(), u'x') << commitKey;
        dispatcher().setFocus(nullptr);
    }
    EXPECT_EQ(value, u"xx");
    dispatcher().setFocus(box);
    type(u"y");
    dispatcher().setFocus(nullptr);
    EXPECT_EQ(value, u"xxy");
    // Each round of the loop commits twice, on the key and again when the focus goes, which makes
    // four; losing focus after the y is the fifth.
    EXPECT_EQ(root->changes, 5);
}

TEST_F(GuiItemsTest, BackspaceEscapeAndDeleteEditAsDocumented) {
    std::u16string value = u"ab";
    GUIeditBox* box = addBox(&value);
    box->tick(0, 0.01);
    dispatcher().setFocus(box);
    key(0, TYPED_BACKSPACE);
    EXPECT_EQ(box->text, u"a");
    key(KEY_LEFT);
    // The second press finds the cursor at 0 and leaves it there, and a backspace at 0 removes
    // nothing.
    key(KEY_LEFT);
    EXPECT_EQ(box->cursor, 0);
    key(0, TYPED_BACKSPACE);
    EXPECT_EQ(box->text, u"a");
    type(u"zzz");
    // Escape brings back the bound string but the edit goes on, so typing continues without a new
    // focus.
    key(KEY_ESCAPE);
    EXPECT_EQ(box->text, u"ab");
    EXPECT_TRUE(box->bEditing);
    type(u"q");
    EXPECT_EQ(box->text.size(), 3u);
    key(KEY_DELETE);
    // Delete replaces the text with a single marker character, which counts as text: one more
    // letter makes the size 2, and the marker is committed with it.
    EXPECT_EQ(box->text, std::u16string(1, GUIeditBox::CLEAR_MARKER));
    type(u"r");
    EXPECT_EQ(box->text.size(), 2u);
    EXPECT_EQ(value, u"ab");
    dispatcher().setFocus(nullptr);
    // The escape ends before the r, which is not a hexadecimal digit, so this is character 8
    // followed by r.
    EXPECT_EQ(value, u"\x08r");
}

TEST_F(GuiItemsTest, TheCursorStaysWithinTheText) {
    GUIeditBox* box = addBox();
    dispatcher().setFocus(box);
    type(u"125");
    key(0, TYPED_BACKSPACE);
    // The text is 12 and the cursor moves between its digits, so the 9 lands in the middle and the
    // cursor ends behind it at 2.
    key(KEY_LEFT);
    type(u"9");
    EXPECT_EQ(box->text, u"192");
    EXPECT_EQ(box->cursor, 2);
    key(KEY_DELETE);
    EXPECT_EQ(box->cursor, 1);
    type(u"r");
    EXPECT_EQ(box->text, u"\x08r");
    dispatcher().setFocus(nullptr);

    std::u16string value = u"ab";
    box = addBox(&value);
    box->tick(0, 0.01);
    dispatcher().setFocus(box);
    type(u"cdef");
    // The text shrinks from six characters to two, so a cursor left at 6 would point past the end.
    key(KEY_ESCAPE);
    EXPECT_EQ(box->text, u"ab");
    EXPECT_EQ(box->cursor, 2);
    type(u"x");
    EXPECT_EQ(box->text, u"abx");
    dispatcher().setFocus(nullptr);
    // Losing focus committed abx with the cursor at 3. The shorter string then arrives through an
    // idle tick, which has to pull the cursor back to 1.
    value = u"a";
    box->tick(0, 0.01);
    EXPECT_EQ(box->cursor, 1);
}

TEST_F(GuiItemsTest, TheHoverFadeTakesAQuarterSecond) {
    auto* item = new GUIitem(global->themeMinimal.get(), 2);
    root->addChild(item);
    // Marks the item as the one under the pointer without moving a mouse.
    dispatcher().hoverLink.link(item);
    item->tick(0, 0.125);
    EXPECT_DOUBLE_EQ(item->hoverFade, 0.5);
    item->tick(0, 0.125);
    EXPECT_DOUBLE_EQ(item->hoverFade, 1.0);
    EXPECT_EQ(item->currentColour, item->hoverColour);
    dispatcher().hoverLink.link(nullptr);
    // A step four times as long as the fade has to stop at 0 and not run below it.
    item->tick(0, 1.0);
    EXPECT_DOUBLE_EQ(item->hoverFade, 0.0);
}

TEST_F(GuiItemsTest, AnIdleBoxFollowsItsBoundString) {
    std::u16string value = u"one";
    GUIeditBox* box = addBox(&value);
    box->tick(0, 0.01);
    EXPECT_EQ(box->caption, u"one");
    value = u"two";
    box->tick(0, 0.01);
    EXPECT_EQ(box->text, u"two");
    EXPECT_EQ(box->caption, u"two");
}

TEST_F(GuiItemsTest, AFocusedBoxShowsABlinkingCursorAndKeepsItInView) {
    GUIeditBox* box = addBox();
    dispatcher().setFocus(box);
    box->tick(0.0, 0.01);
    EXPECT_EQ(box->caption, std::u16string(1, GUIeditBox::CURSOR_ON));
    // The blink follows the absolute time, the first argument, and not the step. The later tick at
    // 0.0 goes back to the visible phase for that reason.
    box->tick(0.125, 0.01);
    EXPECT_EQ(box->caption, std::u16string(1, GUIeditBox::CURSOR_OFF));

    const std::u16string longText(200, u'W');
    type(longText);
    box->tick(0.0, 0.01);
    const std::u16string& shown = box->caption;
    // Text that is too wide loses its beginning, marked by three dots, so the cursor at the end
    // stays visible. More than 4 characters means that some text is left besides the dots and the
    // cursor.
    ASSERT_EQ(shown.substr(0, 3), u"...");
    EXPECT_EQ(shown.back(), GUIeditBox::CURSOR_ON);
    EXPECT_LT(shown.size(), longText.size());
    EXPECT_GT(shown.size(), 4u);
}

} // namespace
