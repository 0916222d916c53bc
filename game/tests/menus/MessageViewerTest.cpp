/*
 * Checks how a MessageViewer keeps, wraps and fades its text. Messages go in through addMessage,
 * the results are read from its public lines, and tick derives alpha from the shell's clock. The
 * fixture's global state must exist before a viewer is constructed, because the expected line
 * spacing comes from the medium font.
 */
#include "menus/MessageViewer.h"
#include "support/MenuScreenTest.h"
#include "text/FontQuad.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MessageViewerTest : public MenuScreenTest {};

TEST_F(MessageViewerTest, TheNewestNineLinesStayAndEveryMessageIsLogged) {
    MessageViewer viewer;
    EXPECT_EQ(viewer.width, 790);
    EXPECT_EQ(viewer.lineSpacing, -static_cast<float>(global->fontMedium->fontHeight));
    EXPECT_EQ(viewer.alpha, 0.0f);
    // '@' + i runs from 'A' to 'K', so eleven messages meet a limit of nine lines: A and B drop
    // out and C becomes the oldest.
    for (int i = 1; i <= 11; ++i) {
        viewer.addMessage(u"message " + std::u16string(1, static_cast<char16_t>(u'@' + i)));
    }
    ASSERT_EQ(viewer.lines.size(), 9u);
    EXPECT_EQ(viewer.lines.front(), u"message C");
    EXPECT_EQ(viewer.lines.back(), u"message K");
    const std::string log = shell.graphics.logText();
    EXPECT_NE(log.find("MessageViewer::addMessage(): > message A"), std::string::npos);
    EXPECT_NE(log.find("MessageViewer::addMessage(): > message K"), std::string::npos);
}

TEST_F(MessageViewerTest, LongMessagesWrapAndEmptyOnesSpace) {
    struct Row {
        std::u16string text;
        size_t lines;
    };
    std::u16string wide;
    for (int i = 0; i < 60; ++i) {
        wide += u"word ";
    }
    // A count of 0 marks the text that must wrap; its exact number of lines depends on the font,
    // so the width of each line is measured instead.
    const Row rows[] = {{u"", 1}, {u"short", 1}, {wide, 0}, {u"colour \x1e{ff0000}code", 1}};
    for (const Row& row : rows) {
        MessageViewer viewer;
        viewer.addMessage(row.text);
        if (row.lines > 0) {
            EXPECT_EQ(viewer.lines.size(), row.lines);
        } else {
            EXPECT_GT(viewer.lines.size(), 1u);
            for (const std::u16string& line : viewer.lines) {
                float w = 0;
                float h = 0;
                viewer.font->measure(w, h, false, nullptr, 0, line);
                EXPECT_LE(w, 790.0f);
            }
        }
    }
    MessageViewer plain;
    plain.addMessage(u"colour \x1e{ff0000}code");
    // Just the \x1e character is dropped; the braces and the code stay as plain text.
    EXPECT_EQ(plain.lines.back(), u"colour {ff0000}code");
    MessageViewer many;
    many.addMessage(wide + wide + wide);
    EXPECT_EQ(many.lines.size(), 9u);
}

TEST_F(MessageViewerTest, TextFadesOutInTheSecondBeforeTheDelay) {
    MessageViewer viewer;
    viewer.tick(0, 0);
    EXPECT_EQ(viewer.alpha, 1.0f);
    viewer.fadeDelay = 3.0;
    viewer.addMessage(u"hello");
    struct Row {
        double after;
        float alpha;
    };
    const double start = shell.seconds;
    // With a delay of 3 the fade covers seconds 2 to 3, so at 2.5 half the opacity is left.
    for (const Row row : {Row{1.0, 1.0f}, Row{2.5, 0.5f}, Row{3.0, 0.0f}, Row{4.0, 0.0f}}) {
        shell.seconds = start + row.after;
        viewer.tick(0, 0);
        EXPECT_NEAR(viewer.alpha, row.alpha, 1e-3) << row.after;
    }
}

} // namespace
