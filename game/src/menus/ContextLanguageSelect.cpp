/*
 * Builds the language screen and matches the system locale to a language by its ISO code. The
 * constructor turns each enabled language into a flag child, then places the flags and parks the
 * pointer. Placing comes after adding because the shape of the grid depends on the final number of
 * flags. autodetectLanguage is static and works without a screen.
 */
#include "menus/ContextLanguageSelect.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/FileUtils.h"
#include "language/CurrentLanguage.h"
#include "language/Language.h"
#include "menus/LanguageFlag.h"
#include "object/ChildIterator.h"
#include "render/RyxGraphics.h"

#include <array>

namespace {

constexpr uint32_t DARK_BLUE = 0xFF001030u;
constexpr float PARKED_POINTER_SHARE = 0.4f;

// The ISO 639 code of each frame of "languageFlags", in frame order.
constexpr std::array<const char16_t*, 15> LANGUAGE_FLAG_CODES = {
    u"en", u"fr", u"de", u"it", u"es", u"ru", u"he", u"el", u"pl", u"ro", u"pt", u"ja", u"ko", u"cs", u"nl",
};

} // namespace

int ContextLanguageSelect::autodetectLanguage() {
    const std::u16string code = getUserLocaleIsoCode();
    RYX_LOG(u"Trying to autodetect system language '%s'...", code);
    for (int i = 0; i < gameLanguage().languageCount(); ++i) {
        if (Language::isLanguageEnabled(i) && code == gameLanguage().getIsoCode(i)) {
            RYX_LOG(u"Found match.");
            return i;
        }
    }
    RYX_LOG(u"Not found.");
    // Index 0 is also a valid match, so a caller cannot tell the fallback from a hit except by the
    // log.
    return 0;
}

int ContextLanguageSelect::isoCode2skinIndex(const std::u16string& isoCode) {
    for (size_t i = 0; i < LANGUAGE_FLAG_CODES.size(); ++i) {
        if (isoCode == LANGUAGE_FLAG_CODES[i]) {
            return static_cast<int>(i);
        }
    }
    // No value is returned after this, so RYX_ERROR must not come back. A newly enabled language
    // therefore needs its code in LANGUAGE_FLAG_CODES, at the index of its frame.
    RYX_ERROR(u"Could not find flag for ISO code '%s'", isoCode);
}

ContextLanguageSelect::ContextLanguageSelect() {
    bDeleteWhenFinished = true;
    bEscapeFinishes = false;
    bHideFrameRate = true;
    clearColour = DARK_BLUE;
    for (int i = 0; i < gameLanguage().languageCount(); ++i) {
        if (Language::isLanguageEnabled(i)) {
            addItem(new LanguageFlag(i, isoCode2skinIndex(gameLanguage().getIsoCode(i))));
        }
    }
    layOutFlags();
    parkPointer();
}

V3 ContextLanguageSelect::flagPosition(int n, int k) {
    // Integer division widens the grid as n grows: 15 flags give 1500 / 400 + 1 = 4 columns and 4
    // rows. Flag 0 then sits at (-150, 150) and flag 14 at (50, -150), a short last row filling
    // from the left.
    const int columns = n * GRID_STEP / GRID_WIDTH + 1;
    const int rows = n / columns + (n % columns != 0 ? 1 : 0);
    const int x = (k % columns) * GRID_STEP - (columns * GRID_STEP - GRID_STEP) / 2;
    const int y = (rows * GRID_STEP - GRID_STEP) / 2 - (k / columns) * GRID_STEP;
    return V3(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

void ContextLanguageSelect::layOutFlags() {
    int n = 0;
    for (ChildIterator it(this, 0); !it.bDone; it.next()) {
        ++n;
    }
    int k = 0;
    for (ChildIterator it(this, 0); !it.bDone; it.next()) {
        const V3 at = flagPosition(n, k++);
        // The cast needs every child to be a LanguageFlag, so other children may only be added
        // after this pass.
        static_cast<LanguageFlag*>(it.current)->setPosition(at.x, at.y, at.z);
    }
}

// Toward the bottom-right corner; the system cursor stays where it is.
void ContextLanguageSelect::parkPointer() {
    const V3 parked = toPointerCoordinates(V3(PARKED_POINTER_SHARE * RyxGraphics::FOV_WIDTH,
                                              -PARKED_POINTER_SHARE * RyxGraphics::FOV_HEIGHT, 0.0f));
    ryx->pRyxInput->pointer = parked;
}
