/*
 * Turns the calls of the trigger and creature watches into text lines, one for each event. The
 * constructor registers the object as the current watch, the handlers build their lines through
 * add, and take hands over what has gathered since the last call. Numbers and texts are put into a
 * fixed form, so that equal runs give equal lines.
 */
#include "ActorEventWatch.h"

#include "ActorReport.h"
#include "actors/Feather.h"
#include "actors/Sweet.h"
#include "actors/Trigger.h"
#include "level/FixedCamera.h"
#include "level/FollowCamera.h"
#include "util/StringUtils.h"

#include <cstdio>
#include <utility>

namespace {

constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kDelete = 0x7f;

// Feathers get six decimals where the other numbers go through formatNumber with four. The leading
// space lets the values be joined directly.
std::string featherValue(double value) {
    char text[64];
    std::snprintf(text, sizeof text, " %.6f", value);
    return text;
}

} // namespace

std::string escapeControls(const std::u16string& text) {
    std::string out;
    std::u16string run;
    for (char16_t c : text) {
        if (c >= kFirstPrintable && c != kDelete) {
            run += c;
            continue;
        }
        out += wideToUtf8(run);
        run.clear();
        // Six characters and the closing zero need seven bytes, as a char16_t has at most four hex
        // digits.
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
        out += code;
    }
    return out + wideToUtf8(run);
}

// Each watch has one current listener, so a second object of this class would take over from the
// first.
ActorEventWatch::ActorEventWatch(Namer namer) : namer(std::move(namer)) {
    setTriggerWatch(this);
    setCreatureWatch(this);
}

// Clears both registrations, since the game would otherwise keep calling a destroyed object.
ActorEventWatch::~ActorEventWatch() {
    setTriggerWatch(nullptr);
    setCreatureWatch(nullptr);
}

std::vector<std::string> ActorEventWatch::take() {
    return std::exchange(lines, {});
}

// The rest must bring its own leading space: a lever with UID 12 gives "fire 12 Switch on=1".
void ActorEventWatch::add(const RyxBase& object, const std::string& event, const std::string& rest) {
    lines.push_back(event + " " + std::to_string(object.objectUID) + " " + namer(object) + rest);
}

void ActorEventWatch::onEnter(Trigger& trigger) {
    add(trigger, "enter");
}

void ActorEventWatch::onLeave(Trigger& trigger) {
    add(trigger, "leave");
}

void ActorEventWatch::onThrow(Trigger& springboard, V3 velocity) {
    add(springboard, "throw", " " + formatNumber(velocity.x) + " " + formatNumber(velocity.y));
}

void ActorEventWatch::onFire(Trigger& lever, bool bOn) {
    add(lever, "fire", bOn ? " on=1" : " on=0");
}

void ActorEventWatch::onActivate(Trigger& lever, ZynObject& target) {
    add(lever, "activate", " " + std::to_string(target.objectUID) + " " + namer(target));
}

void ActorEventWatch::onCamera(Trigger& trigger, const FixedCamera& view) {
    const std::string timing = " " + formatNumber(view.duration) + " " + formatNumber(view.delay);
    // A follow camera is also a FixedCamera, so it has to be told apart by its real type; its line
    // leaves out the eye position.
    if (dynamic_cast<const FollowCamera*>(&view)) {
        add(trigger, "camera", " follow" + timing);
        return;
    }
    add(trigger, "camera",
        " fixed " + formatNumber(view.eye.x) + " " + formatNumber(view.eye.y) + " " +
            formatNumber(view.eye.z) + timing);
}

void ActorEventWatch::onSecret(Trigger& secret, int points) {
    add(secret, "secret", " " + std::to_string(points));
}

void ActorEventWatch::onHint(Trigger& hint, bool bPanel, int dismissMode, const std::u16string& text) {
    if (text.empty()) {
        add(hint, "hint", " empty");
        return;
    }
    add(hint, "hint",
        std::string(bPanel ? " panel " : " bubble ") + std::to_string(dismissMode) + " \"" +
            escapeControls(text) + "\"");
}

void ActorEventWatch::onSweet(Sweet& sweet, int points) {
    add(sweet, "sweet", " " + std::to_string(sweet.type) + " " + std::to_string(points));
}

void ActorEventWatch::onKill(ZynObject& creature) {
    add(creature, "kill");
}

void ActorEventWatch::onFeather(ZynObject& owl, float speed, float angle, const Feather& feather) {
    // The order of this array is the order of the values in the line.
    const double drawn[] = {speed,
                            angle,
                            feather.lifetime,
                            feather.swayRate,
                            feather.swayPhase,
                            feather.size,
                            feather.spinRate,
                            feather.spinPhase};
    std::string values;
    for (double value : drawn) {
        values += featherValue(value);
    }
    add(owl, "feather", values);
}
