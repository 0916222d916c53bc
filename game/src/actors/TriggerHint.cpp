/*
 * Decides each tick whether a tutorial hint is due, counts down its delay and puts it on screen as
 * a speech bubble or a panel. An automatic hint becomes pending while Santa stands in the zone,
 * another one when it is the game controller's use candidate. Once pending it stays so through the
 * countdown, even if Santa walks out. The text passes from hintText through dismissModeFor to
 * replacePlaceholders in that order, because the dismiss mode is read from the raw placeholders.
 * Setting bShown at the end releases the hints that name this one as their previous hint.
 */
#include "actors/TriggerHint.h"

#include "actors/ActorSettings.h"
#include "actors/Santa.h"
#include "actors/TriggerWatch.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "language/Language.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "level/OverlayHint.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDouble.h"
#include "object/PropertyFloat.h"
#include "object/PropertyPointer.h"
#include "object/PropertyReference.h"
#include "object/PropertyUString.h"
#include "render/Skin.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

BasicLink* createTriggerHint() {
    return new TriggerHint;
}

constexpr int NO_CONTROL = -1;

struct Placeholder {
    std::u16string_view text;
    // The control whose primary code names it, or NO_CONTROL for Escape.
    int control;
};

// The order does not matter: "#FIRE#" is not found inside "#ALTFIRE#", because its leading # has
// to match too.
constexpr std::array<Placeholder, 8> PLACEHOLDERS{{{u"#ESC#", NO_CONTROL},
                                                   {u"#LEFT#", GameConfiguration::LEFT},
                                                   {u"#RIGHT#", GameConfiguration::RIGHT},
                                                   {u"#UP#", GameConfiguration::UP},
                                                   {u"#DOWN#", GameConfiguration::DOWN},
                                                   {u"#FIRE#", GameConfiguration::FIRE},
                                                   {u"#ALTFIRE#", GameConfiguration::ALTFIRE},
                                                   {u"#MAP#", GameConfiguration::MAP}}};

// The dismiss rules in order; a later rule that matches wins.
struct DismissRule {
    int mode;
    std::array<std::u16string_view, 2> placeholders;
    std::array<std::u16string_view, 6> textIds;
};

// A text holding both "#LEFT#" and "#FIRE#" first gets DISMISS_WALK and then ends with
// DISMISS_JUMP.
constexpr std::array<DismissRule, 3> DISMISS_RULES{{
    {TriggerHint::DISMISS_WALK, {u"#LEFT#", u"#RIGHT#"}, {u"HINTMOVELEFTRIGHT"}},
    {TriggerHint::DISMISS_JUMP,
     {u"#FIRE#"},
     {u"HINTAPPLEJUMP", u"HINTSTEEPSLOPE", u"HINTLADDER", u"HINTJUMPUP", u"HINTJUMP", u"HINTAPPLE1A"}},
    {TriggerHint::DISMISS_USE, {u"#UP#"}, {u"HINTREADSIGNS", u"HINTSWITCH", u"HINTTELESCOPE"}},
}};

bool matches(const DismissRule& rule, const std::u16string& textId, const std::u16string& text) {
    // Rules with fewer entries than slots hold empty views. An empty view is found at position 0
    // of any text, so without the check such a rule would match every hint.
    const auto inText = [&](std::u16string_view p) {
        return !p.empty() && text.find(p) != std::u16string::npos;
    };
    // For the same reason a hint without a text id must not equal an empty slot.
    const auto isId = [&](std::u16string_view id) { return !id.empty() && textId == id; };
    return std::any_of(rule.placeholders.begin(), rule.placeholders.end(), inText) ||
           std::any_of(rule.textIds.begin(), rule.textIds.end(), isId);
}

// A code of zero or below, or past the end of the name table, gives an empty name; the placeholder
// then shrinks to the two colour marks.
std::u16string keyName(int code) {
    const RyxInput* input = ryx->pRyxInput.get();
    if (!input || code <= 0 || static_cast<size_t>(code) >= input->inputCodeNames.size()) {
        return {};
    }
    return input->inputCodeNames[static_cast<size_t>(code)];
}

// Without a language table the result is empty, which show takes as nothing to display.
std::u16string lookUp(const std::u16string& name, bool bReport) {
    const Language* language = getLanguage();
    return language ? std::u16string(language->getTextByString(name, bReport)) : std::u16string();
}

} // namespace

RuntimeClass TriggerHint::classRecord(0x5126c527u, &Trigger::classRecord, createTriggerHint);

TriggerHint::TriggerHint() {
    editorSkin = FIND_RESOURCE(Skin, u"editor_icons:2");
}

void TriggerHint::addPropertiesTo(PropertyContainer* list) {
    Trigger::addPropertiesTo(list);
    list->addChild(new PropertyUString(u"hintTitleID", 0, &hintTitleID));
    list->addChild(new PropertyUString(u"hintTextID", 0, &hintTextID));
    // The property works on a RyxBase pointer, so the field's address is cast and Skin's class
    // record is passed along to tell the real type.
    list->addChild(new PropertyPointer(u"pIconSkin", Property::RESOURCE,
                                       reinterpret_cast<RyxBase**>(&pIconSkin), &Skin::classRecord));
    list->addChild(new PropertyBool(u"bSpeechBubble", 0, &bSpeechBubble));
    list->addChild(new PropertyBool(u"bAutomatic", 0, &bAutomatic));
    list->addChild(new PropertyReference<ZynObject>(u"originator", 0, &originator));
    list->addChild(new PropertyReference<TriggerHint>(u"previousHint", 0, &previousHint));
    auto* nudge = static_cast<PropertyContainer*>(list->addChild(new PropertyContainer(u"hintNudge", 0)));
    nudge->addChild(new PropertyFloat(u"x", 0, &hintNudge.x));
    nudge->addChild(new PropertyFloat(u"y", 0, &hintNudge.y));
    nudge->addChild(new PropertyFloat(u"z", 0, &hintNudge.z));
    list->addChild(new PropertyDouble(u"hintDelay", 0, &hintDelay));
}

void TriggerHint::tick(double time, double dt) {
    // Has to run first: it brings bHeroInside up to date, which noteWhetherDue reads below.
    Trigger::tick(time, dt);
    if (isEditMode() || isWaiting()) {
        return;
    }
    noteWhetherDue();
    if (!bPending) {
        return;
    }
    // Runs only while the hint is pending. A hintDelay of 0.25 with a dt of 0.1 goes through 0.15
    // and 0.05 to -0.05, so the hint shows in the third tick; a delay of 0 shows it in the first
    // one with a positive dt.
    hintDelay -= dt;
    if (hintDelay >= 0.0) {
        return;
    }
    show();
    // A used hint must clear the flag or it would show again on the next tick. An automatic one
    // may keep it, since bShown makes isWaiting stop it from then on.
    if (!bAutomatic) {
        bPending = false;
    }
    // Set even when show found no text, so that a hint waiting for this one is not held back by
    // it.
    bShown = true;
}

// While this is true, neither the due test nor the countdown runs. That covers an automatic hint
// that has had its turn and a hint whose previous one has not been shown; the cast relies on the
// link holding a TriggerHint.
bool TriggerHint::isWaiting() const {
    if (bAutomatic && bShown) {
        return true;
    }
    const auto* previous = static_cast<const TriggerHint*>(previousHint.target);
    return previous && !previous->bShown;
}

void TriggerHint::noteWhetherDue() {
    // With keys Santa must be in the zone. Touch mode goes on regardless, because a tap can use
    // the hint while Santa is up to 5 radii away; the automatic branch tests the zone itself.
    if (!isTouchInputMode() && !bHeroInside) {
        return;
    }
    // A dead or stunned Santa, or a hero of another class, cannot make a hint due, but a countdown
    // already begun goes on.
    if (!isSantaReady(findSanta(u"TriggerHint::tick"))) {
        return;
    }
    if (bAutomatic) {
        // The earlier value is kept, so leaving the zone or switching the help off does not cancel
        // a pending hint.
        bPending = bPending || (bHeroInside && isTutorialOn());
    } else if (requireGameController(u"TriggerHint::tick")->useCandidate.target == this) {
        bPending = true;
    }
}

// In touch mode the id with the prefix wins if the table has it: HINTJUMP is looked up as
// IOS_HINTJUMP, else the plain text stays. With keys, an id that itself begins with the prefix
// gives no text, so hints meant for touch stay silent.
std::u16string TriggerHint::hintText() const {
    std::u16string text = lookUp(hintTextID, false);
    const Language* language = getLanguage();
    const std::u16string touchId = TOUCH_PREFIX + hintTextID;
    if (isTouchInputMode() && language && language->hasString(touchId)) {
        text = lookUp(touchId, true);
    }
    if (!isTouchInputMode() && hintTextID.starts_with(TOUCH_PREFIX)) {
        return {};
    }
    return text;
}

void TriggerHint::show() {
    const std::u16string title = lookUp(hintTitleID, false);
    const std::u16string text = hintText();
    TriggerWatch* watch = triggerWatch();
    if (text.empty()) {
        if (watch) {
            watch->onHint(*this, !bSpeechBubble, DISMISS_NONE, text);
        }
        return;
    }
    const int dismissMode = dismissModeFor(hintTextID, text);
    const std::u16string shown = replacePlaceholders(text);
    if (watch) {
        watch->onHint(*this, !bSpeechBubble, dismissMode, shown);
    }
    if (bSpeechBubble) {
        showBubble(shown, dismissMode);
    } else {
        showPanel(title, shown);
    }
}

void TriggerHint::showBubble(const std::u16string& text, int dismissMode) {
    auto* owner = static_cast<ZynObject*>(originator.target);
    if (!owner) {
        owner = dynamic_cast<ZynObject*>(requireGameController(u"TriggerHint::tick")->findHero());
    }
    if (owner) {
        // The fourth argument tells a bubble on a chosen originator from one on the hero who
        // stands in for it.
        owner->showSpeechBubble(hintNudge.x, hintNudge.y, hintNudge.z, originator.target != nullptr,
                                dismissMode, text);
    }
}

void TriggerHint::showPanel(const std::u16string& title, const std::u16string& text) {
    Skin* icon = pIconSkin;
    // The lambda refers to this call's parameters and to the local icon, so it must be run before
    // showPanel returns. Its downcast relies on the class id given here.
    openOverlay(
        OverlayHint::classRecord.id, u"TriggerHint::tick",
        [&](Overlay& overlay) {
            static_cast<OverlayHint&>(overlay).setHint(title, text, icon, NO_TUTORIAL_FRAME);
        },
        true);
}

int TriggerHint::dismissModeFor(const std::u16string& textId, const std::u16string& text) {
    int mode = DISMISS_NONE;
    for (const DismissRule& rule : DISMISS_RULES) {
        if (matches(rule, textId, text)) {
            mode = rule.mode;
        }
    }
    return mode;
}

std::u16string TriggerHint::replacePlaceholders(std::u16string text) {
    // Bindings are read on each call, so a hint shown after a key was changed names the new key.
    for (const Placeholder& placeholder : PLACEHOLDERS) {
        const int code =
            placeholder.control == NO_CONTROL
                ? ESCAPE_CODE
                : actorKeyBinding(static_cast<GameConfiguration::KeyBindingIndex>(placeholder.control))
                      .primary;
        replaceAll(text, placeholder.text,
                   std::u16string(KEY_NAME_START) + keyName(code) + std::u16string(KEY_NAME_END));
    }
    return text;
}

// Automatic hints are refused before any distance is measured. With a triggerRadius of 50, a tap
// counts closer than 50 to the bounds centre and Santa must be closer than 250 to the position.
bool TriggerHint::queryUsable(float x, float y, float z, int* priority, float* distance) {
    return TriggerUseTest(*this, REACH).query(!bAutomatic, {x, y, z}, priority, distance);
}
