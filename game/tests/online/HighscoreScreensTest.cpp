/*
 * Checks the high score table, the options screen with its reset and upload buttons, and the
 * upload screen. The table is tested without drawing: drawTable hands each text to a callback, and
 * the tests compare the collected cells. The other screens are mostly pushed on the context
 * manager and driven by setting button results and running frames. Scores, network flag and
 * highlighted row live in the shared global state, which is why tests reset or set them first.
 */
#include "app/ContextManager.h"
#include "app/Global.h"
#include "menus/MenuButton.h"
#include "menus/MessageViewer.h"
#include "online/ContextHighscoreOptions.h"
#include "online/ContextHighscores.h"
#include "online/ContextNetworkWizard1.h"
#include "online/ContextUploadScores.h"
#include "support/ShellTestEngine.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

class HighscoreScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell.runLoader();
        ASSERT_TRUE(shell.isLoaded());
        global->contextManager = std::make_unique<ContextManager>();
    }

    std::vector<ContextHighscores::TableText> table(const ContextHighscores& screen, int highlighted) {
        std::vector<ContextHighscores::TableText> texts;
        // The callback receives the cells row by row, five to a row, so cell c of a row is found
        // at row * 5 + c.
        screen.drawTable(global->configuration, highlighted,
                         [&texts](const ContextHighscores::TableText& t) { texts.push_back(t); });
        return texts;
    }

    ShellTestEngine shell;
};

TEST_F(HighscoreScreensTest, FreshTableShowsTenEmptyRows) {
    global->configuration.resetHighScores();
    ContextHighscores screen;
    const auto texts = table(screen, -1);
    ASSERT_EQ(texts.size(), 50u);
    for (int row = 0; row < 10; ++row) {
        const auto* cells = &texts[static_cast<size_t>(row * 5)];
        // Rows go down in steps of 30 from 150, which puts row 3 at 150 - 90 = 60.
        const float y = 150.0f - 30.0f * static_cast<float>(row);
        EXPECT_EQ(cells[0].text, formatString(u"%d", row + 1));
        EXPECT_EQ(cells[1].text, u"...");
        EXPECT_EQ(cells[2].text, u"0");
        EXPECT_EQ(cells[3].text, u"00:00");
        EXPECT_EQ(cells[4].text, u"0.0%");
        const float xs[] = {-300.0f, -290.0f, 100.0f, 200.0f, 300.0f};
        // The name in the second column is the only cell with other flags than 0x8.
        const int flags[] = {0x8, 0x202, 0x8, 0x8, 0x8};
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(cells[c].x, xs[c]);
            EXPECT_EQ(cells[c].y, y);
            EXPECT_EQ(cells[c].flags, flags[c]);
        }
    }
    // The second-highest byte falls evenly from 255 to 0 over the nine steps between rows. Row 3
    // is a third of the way, 255 - 85 = 170 or 0xAA, and row 6 has 85 or 0x55.
    const std::pair<int, uint32_t> colours[] = {
        {0, 0xFFFFFFFFu}, {3, 0xFFAAFFFFu}, {6, 0xFF55FFFFu}, {9, 0xFF00FFFFu}};
    for (const auto& [row, colour] : colours) {
        EXPECT_EQ(texts[static_cast<size_t>(row * 5)].colour, colour) << row;
    }
}

TEST_F(HighscoreScreensTest, RowShowsTheBestRunAndThePulsingHighlight) {
    global->configuration.resetHighScores();
    ASSERT_EQ(global->configuration.insertHighScore(12345, 3, 75, 873, true, u"Ann"), 3);
    ContextHighscores screen;
    const double pi = std::numbers::pi;
    // The samples fit a sine of 16t: its middle at 0, its top at pi / 32 and its bottom at 3 * pi
    // / 32. The second-highest byte then swings by 32 around 160, and the lowest by 64 around 64.
    const std::pair<double, uint32_t> pulses[] = {
        {0.0, 0xFFA0FF40u}, {pi / 32, 0xFFC0FF80u}, {3 * pi / 32, 0xFF80FF00u}};
    for (const auto& [t, colour] : pulses) {
        EXPECT_EQ(ContextHighscores::highlightColourAt(t), colour) << t;
    }
    screen.highlightColour = 0xFFC0FF80u;
    // Row 3 takes the pulsing colour only when it is the highlighted one. Both -1 and 10, just
    // past the last row, must leave it in its usual 0xFFAAFFFF.
    for (const int highlighted : {3, -1, 10}) {
        const auto texts = table(screen, highlighted);
        // Row 3 begins at 3 * 5 = 15. The stored 75 seconds are shown as 01:15 and the 873 tenths
        // of a percent as 87.3%.
        const auto* cells = &texts[15];
        EXPECT_EQ(cells[1].text, u"Ann");
        EXPECT_EQ(cells[2].text, u"12,345");
        EXPECT_EQ(cells[3].text, u"01:15");
        EXPECT_EQ(cells[4].text, u"87.3%");
        EXPECT_EQ(cells[2].y, 60.0f);
        EXPECT_EQ(cells[0].colour, highlighted == 3 ? 0xFFC0FF80u : 0xFFAAFFFFu) << highlighted;
    }
}

TEST_F(HighscoreScreensTest, ResetActsOnYesOnly) {
    global->configuration.insertHighScore(500, 0, 60, 700, true, u"Bo");
    global->highlightedHighScore = 0;
    auto* options = new ContextHighscoreOptions;
    global->contextManager->pushContext(options);
    shell.frame();
    // Result 1 is the refusal and 0 the consent. The refusal goes first, while there is still a
    // score it could wrongly delete.
    options->resetButton->confirmResult = 1;
    shell.frame();
    EXPECT_EQ(global->configuration.highScores[0].points, 500);
    EXPECT_EQ(global->highlightedHighScore, 0);
    options->resetButton->confirmResult = 0;
    shell.frame();
    EXPECT_EQ(global->configuration.highScores[0].points, 0);
    EXPECT_TRUE(global->configuration.highScores[0].name.empty());
    // The highlight has to go with the scores, or it would mark an empty row.
    EXPECT_EQ(global->highlightedHighScore, -1);
}

TEST_F(HighscoreScreensTest, UploadOpensTheWizardUntilTheNetworkIsSetUp) {
    shell.graphics.config().setString(u"Online", u"webService", u"http://127.0.0.1:9");
    auto* options = new ContextHighscoreOptions;
    global->contextManager->pushContext(options);
    shell.frame();
    // The flag is changed while the same options screen stays open, so it has to be looked at when
    // the click is handled and not when the screen is built.
    global->configuration.bNetworkConfigured = false;
    options->uploadButton->bClicked = true;
    shell.frame();
    EXPECT_NE(dynamic_cast<ContextNetworkWizard1*>(global->contextManager->topScreen()), nullptr);
    // The wizard must leave the stack before the second click, so that the options screen is on
    // top again to handle it.
    global->contextManager->topScreen()->bFinished = true;
    shell.frame();
    global->configuration.bNetworkConfigured = true;
    options->uploadButton->bClicked = true;
    shell.frame();
    EXPECT_NE(dynamic_cast<ContextUploadScores*>(global->contextManager->topScreen()), nullptr);
}

// Without a web-service address nothing can be sent: the upload is offered disabled, like the link, and an
// upload that is tried anyway says only that the services are off, without blaming the connection.
TEST_F(HighscoreScreensTest, WithoutAWebServiceTheUploadIsDisabledAndOnlySaysTheServicesAreOff) {
    // The empty address must stay last in this list: it is still configured when the upload screen
    // below is tried.
    for (const char16_t* address : {u"http://127.0.0.1:9", u""}) {
        shell.graphics.config().setString(u"Online", u"webService", address);
        ContextHighscoreOptions options;
        // Checked without running a frame, so the constructor itself has to disable the button.
        EXPECT_EQ(options.uploadButton->bDisabled, *address == 0) << wideToUtf8(address);
    }
    auto* upload = new ContextUploadScores;
    global->contextManager->pushContext(upload);
    shell.frame();
    upload->nextButton->bClicked = true;
    shell.frame();
    shell.frame();
    ASSERT_FALSE(upload->viewer->lines.empty());
    EXPECT_EQ(upload->viewer->lines.back(), u"Online services are turned off.");
    for (const std::u16string& line : upload->viewer->lines) {
        EXPECT_EQ(line.find(u"connection"), std::u16string::npos) << wideToUtf8(line);
        EXPECT_NE(line, u"Failed.");
    }
    EXPECT_TRUE(upload->nextButton->bDisabled);
}

} // namespace
