#include "menus/ContextLanguageSelect.h"
#include "menus/LanguageFlag.h"
#include "support/FatalErrorCapture.h"
#include "support/ShellTestEngine.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageSelectGridTest, LaysFlagsOutInCentredRows) {
    struct Row {
        int n;
        int k;
        V3 at;
    };
    const Row rows[] = {
        {1, 0, V3(0, 0, 0)},       {4, 0, V3(-50, 50, 0)},    {4, 1, V3(50, 50, 0)},
        {4, 3, V3(50, -50, 0)},    {15, 0, V3(-150, 150, 0)}, {15, 3, V3(150, 150, 0)},
        {15, 14, V3(50, -150, 0)}, {2, 1, V3(0, -50, 0)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ContextLanguageSelect::flagPosition(row.n, row.k), row.at) << row.n << " " << row.k;
    }
}

class LanguageSelectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell.runLoader();
        ASSERT_TRUE(shell.isLoaded());
        global->contextManager = std::make_unique<ContextManager>();
    }
    ShellTestEngine shell;
};

TEST_F(LanguageSelectTest, OneFlagInTheMiddleChoosesTheLanguageAndCloses) {
    shell.engine().defaultLanguage = -1;
    auto* select = new ContextLanguageSelect;
    shell.stack().pushContext(select);
    auto* flag = static_cast<LanguageFlag*>(select->firstChild);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->next, nullptr);
    EXPECT_EQ(flag->position, V3(0, 0, 0));
    EXPECT_EQ(ContextLanguageSelect::isoCode2skinIndex(u"en"), 0);
    EXPECT_EQ(ContextLanguageSelect::isoCode2skinIndex(u"nl"), 14);
    EXPECT_NE(fatalTextOf([] { ContextLanguageSelect::isoCode2skinIndex(u"sv"); })
                  .find(u"Could not find flag for ISO code 'sv'\n Function: "
                        u"ContextLanguageSelect::isoCode2skinIndex()"),
              std::u16string::npos);

    shell.frame();
    shell.advance();
    shell.input().keys[1] = RyxInput::DOWN_BIT;
    shell.input().previousKeys[1] = 0;
    shell.stack().tickWrapper(0, ShellTestEngine::FRAME_STEP);
    shell.input().keys[1] = 0;
    EXPECT_FALSE(select->bFinished);

    shell.input().setMousePosition(400, 240, 0);
    shell.input().simulateTap();
    shell.frame();
    shell.frame();
    EXPECT_EQ(shell.engine().defaultLanguage, 0);
    // Finished, the screen left the stack, which deleted it.
    EXPECT_EQ(shell.stack().topScreen(), nullptr);
}

} // namespace
