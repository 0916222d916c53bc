/*
 * Draws the local high-score table and keeps its highlighted row pulsing. Each tick derives the
 * pulse colour from the screen's time and stores it; renderContents later reads it through
 * drawTable, so the colour changes only with ticks. drawTable works out positions, colours and
 * strings and hands them to a sink, which here draws them with a font. The scores and the
 * highlighted index are read from global state at each drawing, so a reset shows at once.
 */
#include "online/ContextHighscores.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "app/NumberFormat.h"
#include "core/Ryx.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "menus/MenuButton.h"
#include "online/ContextHighscoreOptions.h"
#include "online/OnlineScreen.h"
#include "records/GameConfiguration.h"
#include "text/FontQuad.h"
#include "util/StringUtils.h"

#include <cmath>

namespace {

constexpr float OPTIONS_BUTTON_INSET = 128.0f;

} // namespace

ContextHighscores::ContextHighscores() {
    setUpOnlineScreen(*this, StringId::HIGHSCORES);
    addBottomCloseButton(*this, BottomSlot::LEFT, StringId::OK);
    optionsButton = new MenuButton(V3(cornerX - OPTIONS_BUTTON_INSET, -cornerY, 0.0f),
                                   languageText(StringId::HIGHSCOREOPTIONSDOTS), u"");
    addItem(optionsButton);
}

uint32_t ContextHighscores::highlightColourAt(double time) {
    // Sine runs from -1 to 1, and halving and shifting brings it to the 0..1 that the blend needs.
    // At time 0 the share is 0.5; a full pulse takes 2 * pi / 16, about 0.39 units of time.
    const float share = static_cast<float>(std::sin(HIGHLIGHT_PULSE_RATE * time) * 0.5 + 0.5);
    return lerpColor(HIGHLIGHT_DARK, HIGHLIGHT_LIGHT, share);
}

void ContextHighscores::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    // The member is meant here, not the parameter of the same name.
    highlightColour = highlightColourAt(this->time);
    if (optionsButton->bClicked) {
        optionsButton->bClicked = false;
        global->contextManager->pushContext(new ContextHighscoreOptions);
    }
}

void ContextHighscores::renderContents() {
    ContextMenu::renderContents();
    FontQuad* font = global->fontMediumOutline;
    drawTable(global->configuration, global->highlightedHighScore, [font](const TableText& t) {
        font->drawText(t.x, t.y, 0.0f, UColor(t.colour), t.flags, t.text);
    });
}

void ContextHighscores::drawTable(const GameConfiguration& configuration, int highlightedRow,
                                  const TextSink& sink) const {
    for (int i = 0; i < GameConfiguration::NUM_HIGHSCORES; ++i) {
        const HIGHSCOREENTRY& entry = configuration.highScores[i];
        const float y = FIRST_ROW_Y - ROW_STEP * static_cast<float>(i);
        // Dividing by the row count less one makes the last row reach the bottom colour exactly:
        // with ten rows, row 0 gives 0, row 3 gives 3/9 and row 9 gives 1.
        const float share = static_cast<float>(i) / static_cast<float>(GameConfiguration::NUM_HIGHSCORES - 1);
        const uint32_t colour =
            i == highlightedRow ? highlightColour : lerpColor(TOP_ROW_COLOUR, BOTTOM_ROW_COLOUR, share);
        const std::u16string name = entry.name.empty() ? NO_NAME : entry.name.wide();
        // Right-aligned at -300, the number ends 10 units before the name starts at -290.
        sink({LEVEL_X, y, colour, RIGHT_ALIGNED, formatString(u"%d", i + 1)});
        sink({NAME_X, y, colour, LEFT_ALIGNED_CACHED, name});
        sink({POINTS_X, y, colour, RIGHT_ALIGNED, formatThousands(entry.points)});
        sink({TIME_X, y, colour, RIGHT_ALIGNED, formatMinutesSeconds(entry.timeSeconds)});
        sink({RATING_X, y, colour, RIGHT_ALIGNED, formatPercentTenths(entry.score)});
    }
}
