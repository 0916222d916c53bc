/*
 * Draws one flag from a shared texture and reacts to a press while the pointer is on it. The press
 * stores the flag's language index as the default language and marks the top screen finished.
 */
#include "menus/LanguageFlag.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "render/Texture.h"

namespace {
constexpr int HQ2X_DOUBLED = 2;
} // namespace

LanguageFlag::LanguageFlag(int32_t languageIndex, int32_t skinIndex) : languageIndex(languageIndex) {
    Texture* tex = FIND_RESOURCE(Texture, u"languageFlags");
    // Checked before the index is used on the skin list below.
    RYX_ASSERT_AS(u"LanguageFlag::LanguageFlag",
                  skinIndex >= 0 && static_cast<size_t>(skinIndex) < tex->skins.size());
    bHasInvXform = true;
    // The flag is drawn at twice the size when hq2x equals 2, and at its natural size otherwise.
    const float assetScale = ryx->hq2x == HQ2X_DOUBLED ? 2.0f : 1.0f;
    scale = {assetScale, assetScale, 1.0f};
    setSkin(tex->skins[static_cast<size_t>(skinIndex)]);
}

void LanguageFlag::tick(double /*time*/, double /*dt*/) {
    if (isPointInside(findContext()->mousePosition) && ryx->pRyxInput->isAnyContactPressed()) {
        ryx->defaultLanguage = languageIndex;
        global->contextManager->topScreen()->bFinished = true;
    }
}

void LanguageFlag::getNavigationAnchor(V3& out, int index) {
    // Index 0 is the one anchor; clearing bNavigable withdraws it but does not stop presses.
    out = index == 0 && bNavigable ? toPointerCoordinates(position) : NO_ANCHOR;
}
