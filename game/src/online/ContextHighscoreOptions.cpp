/*
 * Builds a menu with three actions on the high-score table and carries them out by polling click
 * flags. The constructor looks up the web service host once and disables the link and the upload
 * when it is empty. Afterwards tickContents runs the base tick first, then tests the flags and
 * clears each one before acting on it, so that one click acts once. The reset changes the shared
 * configuration in place, while the upload only pushes another screen.
 */
#include "online/ContextHighscoreOptions.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "language/StringIds.h"
#include "menus/LinkButton.h"
#include "menus/MenuButton.h"
#include "online/ContextNetworkWizard1.h"
#include "online/ContextUploadScores.h"
#include "online/OnlineScreen.h"
#include "online/WebServiceAddress.h"

namespace {

constexpr float WORLD_WIDE_Y = 100.0f;
constexpr float UPLOAD_Y = 50.0f;
constexpr float RESET_Y = -50.0f;

} // namespace

ContextHighscoreOptions::ContextHighscoreOptions() {
    setUpOnlineScreen(*this, StringId::HIGHSCOREOPTIONS);
    addBottomCloseButton(*this, BottomSlot::MIDDLE, StringId::OK);
    // Without a web service the link would only close the game, and nothing could be uploaded.
    const std::u16string host = webServiceHost();
    auto* worldWide = new LinkButton(V3(0.0f, WORLD_WIDE_Y, 0.0f), languageText(StringId::WORLDWIDESCORES),
                                     languageText(StringId::WORLDWIDESCORESHINT));
    worldWide->url = WebServiceAddress::page(WORLD_WIDE_TABLE_PATH);
    worldWide->bDisabled = host.empty();
    addItem(worldWide);
    uploadButton = new MenuButton(V3(0.0f, UPLOAD_Y, 0.0f), languageText(StringId::UPLOADSCORES),
                                  languageText(StringId::UPLOADSCORESHINT));
    uploadButton->bDisabled = host.empty();
    addItem(uploadButton);
    resetButton = new MenuButton(V3(0.0f, RESET_Y, 0.0f), languageText(StringId::RESETSCORES),
                                 languageText(StringId::RESETSCORESHINT));
    resetButton->confirmQuestion = languageText(StringId::CONFIRM);
    addItem(resetButton);
}

void ContextHighscoreOptions::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    if (resetButton->bClicked) {
        resetButton->bClicked = false;
        global->configuration.resetHighScores();
        // The index named a row of the table just reset; -1 matches no row, so nothing pulses when
        // the table is next drawn.
        global->highlightedHighScore = -1;
    }
    if (uploadButton->bClicked) {
        uploadButton->bClicked = false;
        // The flag is read at the click, not when the screen is made. The wizard does not lead on
        // to the upload by itself: once it has set the flag, another click here opens the upload
        // screen.
        if (global->configuration.bNetworkConfigured) {
            global->contextManager->pushContext(new ContextUploadScores);
        } else {
            global->contextManager->pushContext(new ContextNetworkWizard1);
        }
    }
}
