/*
 * Turns route text into steps and plays them one at a time as held keys. keysFor asks stepDone,
 * once a frame, whether the current step is over and which keys it wants; then it either advances
 * or adds the frame's time towards the time-out. The step time, the jump flags and the creature
 * distances belong to the current step and are cleared together by advance. A failure is final:
 * from then on keysFor returns no keys.
 */
#include "LevelRoute.h"

#include "actors/Firefly.h"
#include "actors/Hedgehog.h"
#include "actors/Santa.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "records/GameConfiguration.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_USE = 45;
constexpr int KEY_JUMP = 57;
// Near enough to a walk's target, and slow enough to count as stopped.
constexpr float ARRIVAL_DISTANCE = 24.0f;
constexpr float STOPPED_SPEED = 8.0f;
constexpr float WALK_BRAKING = 2500.0f;
constexpr double USE_SETTLE_TIME = 0.3;
constexpr float RUN_UP_SPEED = 360.0f;
constexpr double RUN_UP_TIME = 0.5;
constexpr double ROUTE_DEFAULT_TIMEOUT = 10.0;
constexpr double WALK_SPEED_FOR_TIMEOUT = 250.0;
constexpr int POCKETS = 3;

int carriedCount(Santa& santa) {
    int count = 0;
    for (int pocket = 0; pocket < POCKETS; ++pocket) {
        count += santa.carriedCargo(pocket) ? 1 : 0;
    }
    return count;
}

bool isGrounded(const Santa& santa) {
    return santa.getStandingOn() != nullptr;
}

// Takes a trailing "timeout=" word off first, so that the word counts tested below are exact for
// each kind. A line with nothing but a time-out is refused.
bool parseStep(const std::string& text, LevelRoute::Step& step) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (!words.empty() && words.back().rfind("timeout=", 0) == 0) {
        char* end = nullptr;
        // An empty number after the equals sign reads as 0 and is refused by the range test.
        step.timeout = std::strtod(words.back().c_str() + 8, &end);
        if (*end != '\0' || step.timeout <= 0) {
            return false;
        }
        step.bTimeoutGiven = true;
        words.pop_back();
    }
    if (words.empty()) {
        return false;
    }
    step.kind = words[0];
    // Writes into step.value as a side effect, so a second call overwrites the first number. Text
    // behind the number, infinities and NaN are refused.
    const auto number = [&](size_t index) {
        if (index >= words.size()) {
            return false;
        }
        char* end = nullptr;
        step.value = std::strtof(words[index].c_str(), &end);
        return *end == '\0' && std::isfinite(step.value);
    };
    if (step.kind == "walk" || step.kind == "runjump" || step.kind == "wait") {
        return words.size() == 2 && number(1) && (step.kind != "wait" || step.value >= 0);
    }
    if (step.kind == "jump" || step.kind == "use" || step.kind == "rest") {
        return words.size() == 1;
    }
    if (step.kind != "until" || words.size() < 2) {
        return false;
    }
    step.condition = words[1];
    if (step.condition == "resting" || step.condition == "grounded") {
        return words.size() == 2;
    }
    if (step.condition == "clear") {
        // The numbers are read from last to first because each lands in step.value: "until clear
        // 100 50 200" stores 200 as the radius, then 50 as Y, and leaves X = 100 in value.
        if (words.size() != 5 || !number(4)) {
            return false;
        }
        step.clearRadius = step.value;
        if (!number(3)) {
            return false;
        }
        step.clearY = step.value;
        return number(2) && step.clearRadius > 0;
    }
    return (step.condition == "state" || step.condition == "carrying" || step.condition == "delivered") &&
           words.size() == 3 && number(2);
}

} // namespace

bool LevelRoute::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string row;
    // Skipped rows count too, so the number matches the line in the text.
    for (int number = 1; std::getline(in, row); ++number) {
        const size_t comment = row.find('#');
        const std::string content = row.substr(0, comment);
        if (content.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        Step step;
        step.line = number;
        if (!parseStep(content, step)) {
            error = "route line " + std::to_string(number) + ": " + row;
            return false;
        }
        // Zero means that no time-out was given. "wait 20" gets 30 s, so the wait itself can't
        // time out. For walks this is a placeholder, as their way is known only once the step
        // starts.
        if (step.timeout <= 0) {
            step.timeout = step.kind == "wait" ? step.value + ROUTE_DEFAULT_TIMEOUT : ROUTE_DEFAULT_TIMEOUT;
        }
        steps.push_back(step);
    }
    return true;
}

void LevelRoute::advance() {
    ++current;
    // Exactly zero marks the first frame of a step, which keysFor and stepDone test for.
    stepTime = 0.0;
    bLeftGround = false;
    bJumped = false;
    lastCreatureDistance.clear();
}

std::set<int> LevelRoute::keysFor(GameController& controller, double dt) {
    std::set<int> keys;
    // Without a Santa in the list the route stands still and no step time passes.
    if (isFinished() || !failure.empty() || !controller.santaList->firstChild) {
        return keys;
    }
    auto& santa = *static_cast<Santa*>(controller.findHero());
    Step& step = steps[current];
    const bool bWalking = step.kind == "walk" || step.kind == "runjump";
    // The way is measured where the step begins: 1000 units give 1000 / 250 + 10 = 14 s.
    if (stepTime == 0.0 && bWalking && !step.bTimeoutGiven) {
        step.timeout =
            std::fabs(step.value - santa.position.x) / WALK_SPEED_FOR_TIMEOUT + ROUTE_DEFAULT_TIMEOUT;
    }
    // No key is held in the frame that ends a step, so two "use" steps in a row are two separate
    // presses.
    if (stepDone(step, controller, santa, keys)) {
        advance();
        return keys;
    }
    // Added after stepDone, so that a step sees time 0 in its first frame.
    stepTime += dt;
    if (stepTime > step.timeout) {
        std::ostringstream where;
        where << "route line " << step.line << ": " << step.kind << " timed out after " << step.timeout
              << " s at x " << santa.position.x << " y " << santa.position.y;
        failure = where.str();
        keys.clear();
    }
    return keys;
}

bool LevelRoute::stepDone(const Step& step, GameController& controller, Santa& santa, std::set<int>& keys) {
    const float x = santa.position.x;
    const float speed = santa.velocity.x;
    // Stays set once he has been in the air. For a runjump it counts only after the jump key went
    // down, so falling off an edge during the run-up is not taken for the jump.
    bLeftGround = bLeftGround || (!isGrounded(santa) && (step.kind != "runjump" || bJumped));
    if (step.kind == "walk") {
        const float distance = step.value - x;
        // The distance he still slides after letting go: at speed 300 it is 90000 / 5000 = 18
        // units, so the key is released once 18 or fewer remain.
        const float stopping = speed * speed / (2.0f * WALK_BRAKING);
        if (std::fabs(distance) < ARRIVAL_DISTANCE && std::fabs(speed) < STOPPED_SPEED && isGrounded(santa)) {
            return true;
        }
        // After an overshoot the distance changes sign, he no longer moves toward the target and
        // the opposite key is pressed.
        const bool bMovingToward = (distance > 0) == (speed > 0);
        // Keys stop within 12 units while arrival allows 24, which leaves a band where he can come
        // to rest without being steered.
        if (std::fabs(distance) > ARRIVAL_DISTANCE / 2 &&
            (!bMovingToward || std::fabs(distance) > stopping)) {
            keys.insert(distance > 0 ? KEY_RIGHT : KEY_LEFT);
        }
        return false;
    }
    if (step.kind == "runjump") {
        // The speed test keeps a run to the right counted as one after he has passed X.
        const bool bRight = step.value > santa.position.x || (stepTime > 0 && speed > 0);
        const bool bPast = bRight ? x >= step.value : x <= step.value;
        // Landing short of X does not end the step: the key stays down until he gets there.
        if (bJumped && bLeftGround && isGrounded(santa) && bPast) {
            return true;
        }
        keys.insert(step.value >= x ? KEY_RIGHT : KEY_LEFT);
        // The jump goes once he runs at nearly his top speed, so it carries its full length.
        if (!bJumped && (std::fabs(speed) >= RUN_UP_SPEED || stepTime >= RUN_UP_TIME)) {
            keys.insert(KEY_JUMP);
            // Limits the press to one frame. From the next frame on, being in the air counts as
            // the jump.
            bJumped = true;
        }
        return false;
    }
    if (step.kind == "jump") {
        if (stepTime == 0.0) {
            keys.insert(KEY_JUMP);
        }
        // If he never takes off, the step ends by its time-out.
        return stepTime > 0 && bLeftGround && isGrounded(santa);
    }
    if (step.kind == "use") {
        if (stepTime == 0.0) {
            keys.insert(KEY_USE);
        }
        return stepTime >= USE_SETTLE_TIME;
    }
    if (step.kind == "wait") {
        return stepTime >= step.value;
    }
    if (step.kind == "rest") {
        return isGrounded(santa) && std::fabs(speed) < STOPPED_SPEED;
    }
    return conditionHolds(step.condition, controller, santa);
}

bool LevelRoute::conditionHolds(const std::string& condition, GameController& controller, Santa& santa) {
    // The comparisons are in whole numbers; a fraction in the route is cut off.
    const int value = static_cast<int>(steps[current].value);
    if (condition == "state") {
        return controller.state == value;
    }
    if (condition == "carrying") {
        return carriedCount(santa) == value;
    }
    if (condition == "delivered") {
        // At least this many, both kinds added up: 3 presents and 2 extra ones satisfy "delivered
        // 5". "carrying" wants the exact count.
        return controller.runStats.presentsDelivered + controller.runStats.extraPresentsDelivered >= value;
    }
    if (condition == "resting") {
        return controller.isHeroResting();
    }
    if (condition == "clear") {
        return creaturesClear(steps[current], controller);
    }
    // Only "grounded" is left here, as parseStep accepts no other name.
    return isGrounded(santa);
}

bool LevelRoute::creaturesClear(const Step& step, GameController& controller) {
    const V3 point(step.value, step.clearY, 0.0f);
    const ZynObject* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (ChildIterator it(controller.objectList, 0); !it.bDone; it.next()) {
        const auto* object = static_cast<const RyxBase*>(it.current);
        // This class test is what makes the cast to ZynObject below valid.
        if (!object->getClass()->isKindOf(&Firefly::classRecord) &&
            !object->getClass()->isKindOf(&Hedgehog::classRecord)) {
            continue;
        }
        const auto* creature = static_cast<const ZynObject*>(object);
        const float distance = creature->position.distance(point);
        if (!nearest || distance < nearestDistance) {
            nearest = creature;
            nearestDistance = distance;
        }
    }
    if (!nearest) {
        // With no such creature in the level the point counts as clear.
        return true;
    }
    // A creature seen for the first time may be on its way: it needs a second look.
    const auto last = lastCreatureDistance.find(nearest);
    // Compares with the distance stored when this creature was last the nearest. With radius 200,
    // a first sight at 250 fails, a second frame at 250 passes, and one at 245 fails as nearing.
    const bool bNearing = last == lastCreatureDistance.end() || nearestDistance < last->second;
    lastCreatureDistance[nearest] = nearestDistance;
    return nearestDistance > step.clearRadius && !bNearing;
}
