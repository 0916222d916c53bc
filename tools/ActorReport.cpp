/*
 * Writes a level's run as text lines and keeps a running hash of them, so that two runs can be
 * compared by their last line. State changes and sounds arrive through listeners during a tick and
 * are queued, and noteEvents prints them with the tick number. It then compares each actor with
 * the snapshot in seen to find what the listeners did not tell. A table of actor kinds decides
 * which objects are reported, under which label and with which fields. printStatus gives the full
 * state, and printEnd closes the report with the hash.
 */
#include "ActorReport.h"

#include "LevelActorFields.h"
#include "ToolSupport.h"

#include "actors/Firefly.h"
#include "actors/Hedgehog.h"
#include "actors/Home.h"
#include "actors/Mole.h"
#include "actors/Owl.h"
#include "actors/PathPlatform.h"
#include "actors/Pocket.h"
#include "actors/Present.h"
#include "actors/PresentRuin.h"
#include "actors/Reindeer.h"
#include "actors/Rotator.h"
#include "actors/Sack.h"
#include "actors/Santa.h"
#include "actors/SecretArea.h"
#include "actors/Sleigh.h"
#include "actors/Springboard.h"
#include "actors/Sweet.h"
#include "actors/Switch.h"
#include "actors/Telescope.h"
#include "actors/TriggerHint.h"
#include "audio/Sound.h"
#include "audio/SoundPlayListener.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/ContextBlender.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "net/NetRole.h"
#include "object/ChildIterator.h"
#include "object/StateWatch.h"
#include "util/Random.h"
#include "util/StringUtils.h"
#include "world/Hull.h"
#include "world/HullSegment.h"

#include <cstdio>
#include <set>

namespace {

constexpr int ALPHA_SHIFT = 24;

using Fields = std::vector<std::string>;

std::string field(const std::string& name, const std::string& value) {
    return name + "=" + value;
}

std::string point(const V3& p) {
    return formatNumber(p.x) + "," + formatNumber(p.y);
}

// Zero stands for no object; recordState likewise treats UIDs of zero and below as not registered.
int32_t uidOf(const RyxBase* object) {
    return object ? object->objectUID : 0;
}

// Returns -1 when the cargo is not carried, has no pocket, or its pocket is not among those of its
// carrier.
int32_t pocketIndex(const Cargo& cargo) {
    if (!cargo.carriedBy || !cargo.pocket) {
        return -1;
    }
    for (int i = 0; i < SantaBody::POCKET_COUNT; ++i) {
        if (cargo.carriedBy->getPocket(i) == cargo.pocket) {
            return i;
        }
    }
    return -1;
}

// ---- Santa ----

void describeSanta(RyxBase& object, Fields& out) {
    auto& santa = static_cast<Santa&>(object);
    const HullSegment* ground = santa.getStandingOn();
    std::string pockets;
    // Gives the cargo UIDs in pocket order, with 0 for an empty pocket, so an empty first pocket
    // followed by cargo 41 begins "0,41".
    for (int i = 0; i < SantaBody::POCKET_COUNT; ++i) {
        pockets += (i ? "," : "") + std::to_string(uidOf(santa.getPocket(i)->getCargo()));
    }
    out = {field("phys", point(santa.physPoint.position)),
           field("vel", point(santa.velocity)),
           field("ground", std::to_string(ground && ground->pHull ? uidOf(ground->pHull->pRef.target) : 0)),
           field("jumps", std::to_string(santa.jumpCount)),
           field("pockets", pockets),
           field("blink", formatNumber(santa.blinkTime)),
           field("state", std::to_string(santa.state)),
           field("stun", formatNumber(santa.stunTime))};
}

// ---- Presents and the sack ----

void describePresent(RyxBase& object, Fields& out) {
    auto& present = static_cast<Present&>(object);
    out = {field("phys", point(present.physPoint.position)), field("vel", point(present.velocity)),
           field("state", std::to_string(present.state)),
           field("pocket", std::to_string(pocketIndex(present))),
           field("address", std::to_string(present.deliveryAddress))};
}

// The house a present flies into: the first of its number in homeList.
int32_t homeOf(const Present& present) {
    GameController* GC = findGameController();
    // Without a controller the loop body does not run and the answer is 0, the same as when no
    // house has the address.
    for (ChildIterator it(GC ? GC->homeList : nullptr, 0); GC && !it.bDone; it.next()) {
        auto* home = static_cast<RyxBase*>(it.current);
        if (home->getClass()->isKindOf(&Home::classRecord) &&
            static_cast<Home*>(home)->homeAddress == present.deliveryAddress) {
            return home->objectUID;
        }
    }
    return 0;
}

// Compares the present with its last snapshot and stores the new pocket in now, which noteActor
// keeps for the next tick. Going from pocket -1 to 1 gives "pickup 1", and from 1 to -1 "drop". A
// direct change from 1 to 0 gives "pickup 0" with no drop before it.
void presentEvents(RyxBase& object, const ActorReport::Snapshot& before, ActorReport::Snapshot& now,
                   ActorReport::Events& out) {
    auto& present = static_cast<Present&>(object);
    now.pocket = pocketIndex(present);
    if (now.pocket != before.pocket) {
        out.push_back(now.pocket < 0 ? "drop" : "pickup " + std::to_string(now.pocket));
    }
    // The comparison reports the tick in which flying begins, not each tick of the flight. A
    // present first seen while flying also counts, because its earlier state is taken as -1.
    if (now.state != before.state && now.state == Present::STATE_FLYING) {
        out.push_back("deliver " + std::to_string(homeOf(present)));
    }
    if (now.state != before.state && now.state == Present::STATE_RUINED) {
        out.emplace_back("ruin");
    }
}

// ---- Debris and the sleigh ----

void describeDebris(RyxBase& object, Fields& out) {
    auto& debris = static_cast<PresentRuin&>(object);
    // The shift leaves the highest byte of the colour, which is the alpha.
    out = {field("pos", point(debris.position)), field("state", std::to_string(debris.state)),
           field("alpha", std::to_string(debris.color >> ALPHA_SHIFT))};
}

void describeSleigh(RyxBase& object, Fields& out) {
    auto& sleigh = static_cast<Sleigh&>(object);
    out = {field("pos", point(sleigh.position)), field("state", std::to_string(sleigh.state)),
           field("time", formatNumber(sleigh.timeInState))};
}

// Fills the events column for kinds without events of their own, so noteActor can call it without
// a test for null.
void noEvents(RyxBase&, const ActorReport::Snapshot&, ActorReport::Snapshot&, ActorReport::Events&) {}

// The kinds the report knows, the first match of an actor's class taken; the label is the CLASS the
// lines name.
struct ActorKind {
    // A describe function replaces the whole field list, and an events function appends to its
    // list.
    const RuntimeClass* record;
    const char* label;
    void (*describe)(RyxBase& object, Fields& out);
    void (*events)(RyxBase& object, const ActorReport::Snapshot& before, ActorReport::Snapshot& now,
                   ActorReport::Events& out);
};

// The order matters, since a derived class also matches the entry of its base. Sack is a Present
// and has to stand before it, or sacks would be labelled Present.
const std::vector<ActorKind>& actorKinds() {
    static const std::vector<ActorKind> kinds = {
        {&Santa::classRecord, "Santa", describeSanta, noEvents},
        {&Sack::classRecord, "Sack", describePresent, presentEvents},
        {&Present::classRecord, "Present", describePresent, presentEvents},
        {&PresentRuin::classRecord, "PresentRuin", describeDebris, noEvents},
        {&Sleigh::classRecord, "Sleigh", describeSleigh, noEvents},
        {&Springboard::classRecord, "Springboard", describeSpringboard, noEvents},
        {&Switch::classRecord, "Switch", describeSwitch, noEvents},
        {&TriggerHint::classRecord, "TriggerHint", describeHint, noEvents},
        {&Telescope::classRecord, "Telescope", describeTelescope, noEvents},
        {&SecretArea::classRecord, "SecretArea", describeSecretArea, noEvents},
        {&Sweet::classRecord, "Sweet", describeSweet, noEvents},
        {&PathPlatform::classRecord, "PathPlatform", describePathPlatform, noEvents},
        {&Firefly::classRecord, "Firefly", describeFirefly, noEvents},
        {&Hedgehog::classRecord, "Hedgehog", describeHedgehog, noEvents},
        {&Rotator::classRecord, "Rotator", describeRotator, noEvents},
        {&Mole::classRecord, "Mole", describeMole, noEvents},
        {&Owl::classRecord, "Owl", describeOwl, noEvents},
        {&Reindeer::classRecord, "Reindeer", describeReindeer, noEvents},
    };
    return kinds;
}

// A null result means that the report does not follow the object. The cast is needed because
// isKindOf takes a pointer to a non-const record.
const ActorKind* kindOf(const RyxBase& object) {
    for (const ActorKind& kind : actorKinds()) {
        if (object.getClass()->isKindOf(const_cast<RuntimeClass*>(kind.record))) {
            return &kind;
        }
    }
    return nullptr;
}

// Falls back to the object's own class name, so a lever's target can be named even if its kind is
// not in the table.
std::string className(const RyxBase& object) {
    const ActorKind* kind = kindOf(object);
    return kind ? kind->label : wideToUtf8(object.getClass()->getName());
}

// Queues the change instead of printing it, because the tick number is known in noteEvents. UID,
// label and state are copied now, so the line does not need the object later, and two changes
// within one tick both show up.
void recordState(StateBase& changed, void* context) {
    auto* object = dynamic_cast<RyxBase*>(&changed);
    // Objects still being made (not registered yet) are reported when first seen.
    if (!object || object->objectUID <= 0) {
        return;
    }
    // The controller is not in the table of kinds, so it is let through separately and labelled
    // here.
    const bool bController = object->getClass()->isKindOf(&GameController::classRecord);
    if (bController || kindOf(*object)) {
        static_cast<ActorReport*>(context)->statesHeard.push_back(
            {object->objectUID, bController ? "GameController" : className(*object), object->state});
    }
}

void recordSound(const Sound& sound, void* context) {
    auto* report = static_cast<ActorReport*>(context);
    // The name is looked up while the sound is at hand, so no pointer to it is kept.
    report->soundsPlayed.push_back(ryx->pResourceManager->getName(const_cast<Sound*>(&sound)));
}

} // namespace

std::string formatNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// The listeners receive this object's address as their context, so it must stay in place as long
// as they are set.
ActorReport::ActorReport()
    : watch([](const RyxBase& object) { return className(object); }), hash(FNV_OFFSET) {
    setSoundPlayListener(recordSound, this);
    setStateWatch(recordState, this);
}

// Both listeners hold a pointer to this object and must be cleared before it goes; the watch
// member clears its own registrations.
ActorReport::~ActorReport() {
    setSoundPlayListener(nullptr, nullptr);
    setStateWatch(nullptr, nullptr);
}

void ActorReport::print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Folds the line into the hash byte by byte, exclusive-or first and then the multiplication,
    // as in FNV-1a. The line break is included, so moving text from one line to the next changes
    // the hash.
    for (char c : line + "\n") {
        hash = (hash ^ static_cast<uint8_t>(c)) * FNV_PRIME;
    }
}

// The game context holds lists and the lists hold the objects, hence two loops. The order found
// here is the order of the lines, so it also affects the hash.
std::vector<RyxBase*> ActorReport::actors(GameController& controller) const {
    std::vector<RyxBase*> found;
    for (ChildIterator lists(controller.contextGame, 0); !lists.bDone; lists.next()) {
        for (ChildIterator it(static_cast<RyxBase*>(lists.current), 0); !it.bDone; it.next()) {
            auto* object = static_cast<RyxBase*>(it.current);
            if (kindOf(*object)) {
                found.push_back(object);
            }
        }
    }
    return found;
}

// Prints one tick in a fixed order: heard states, the controller, watch events, changes found by
// comparison, vanished actors, then sounds. Changing that order changes the hash of the same run.
void ActorReport::noteEvents(int tick, GameController& controller) {
    const std::string prefix = std::to_string(tick) + " ";
    // Remembers whose state lines are already printed, so the comparisons below do not print them
    // again.
    std::set<int32_t> heard;
    for (const StateHeard& change : statesHeard) {
        print(prefix + "state " + std::to_string(change.uid) + " " + change.label + " " +
              std::to_string(change.state));
        heard.insert(change.uid);
    }
    statesHeard.clear();
    // Catches a controller state that was set without the listener being told.
    if (controller.state != controllerState && !heard.count(controller.objectUID)) {
        print(prefix + "state " + std::to_string(controller.objectUID) + " GameController " +
              std::to_string(controller.state));
    }
    controllerState = controller.state;
    for (const std::string& line : watch.take()) {
        print(prefix + line);
    }
    const std::vector<RyxBase*> found = actors(controller);
    for (RyxBase* object : found) {
        noteActor(tick, *object, heard.count(object->objectUID) > 0);
    }
    noteGone(tick, found);
    for (const std::u16string& name : soundsPlayed) {
        // A sound belongs to no object, so 0 and a dash fill the places of UID and class.
        print(prefix + "sound 0 - " + wideToUtf8(name));
    }
    soundsPlayed.clear();
}

// A state that changed without being heard (first seen, or set without its entry actions) is printed here.
void ActorReport::noteActor(int tick, RyxBase& object, bool bStateHeard) {
    const auto found = seen.find(object.objectUID);
    const bool bNew = found == seen.end();
    // A new actor is compared with values of -1, so one that starts in state 0 gets a "state 0"
    // line unless that state was heard. A present that is already in a pocket likewise gets its
    // pickup line.
    const Snapshot before = bNew ? Snapshot{-1, -1, ""} : found->second;
    Snapshot now{object.state, -1, className(object)};
    Events events;
    if (now.state != before.state && !bStateHeard) {
        events.push_back("state " + std::to_string(now.state));
    }
    // The kind cannot be null here, because noteEvents passes on what actors has found, and that
    // list holds known kinds.
    kindOf(object)->events(object, before, now, events);
    // Stored after the events function has run, since that is what fills in the pocket.
    seen[object.objectUID] = now;
    const std::string head = std::to_string(tick) + " ";
    const std::string tail = " " + std::to_string(object.objectUID) + " " + className(object);
    for (const std::string& event : events) {
        // Splits the event at its first space so that UID and class can go between: "pickup 1" at
        // tick 12 for present 40 becomes "12 pickup 40 Present 1". An event without a space has
        // nothing after the class.
        const size_t space = event.find(' ');
        const std::string name = event.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : event.substr(space);
        print(head + name + tail + rest);
    }
}

// An actor counts as gone when it was seen earlier but is no longer in the lists. The line uses
// the stored label, as the object itself may no longer exist.
void ActorReport::noteGone(int tick, const std::vector<RyxBase*>& present) {
    std::set<int32_t> uids;
    for (const RyxBase* object : present) {
        uids.insert(object->objectUID);
    }
    for (auto it = seen.begin(); it != seen.end();) {
        if (uids.count(it->first)) {
            ++it;
            continue;
        }
        print(std::to_string(tick) + " gone " + std::to_string(it->first) + " " + it->second.label);
        // Erasing makes the current iterator invalid, so the loop goes on from the one that erase
        // returns. If the UID turns up again, it is treated as new.
        it = seen.erase(it);
    }
}

// Prints one line for each actor and then a line with the run's totals. It leaves the snapshots
// alone, so a status does not hide changes from the next noteEvents.
void ActorReport::printStatus(int tick, GameController& controller) {
    const std::string prefix = std::to_string(tick) + " status ";
    for (RyxBase* object : actors(controller)) {
        Fields fields;
        kindOf(*object)->describe(*object, fields);
        std::string line = prefix + std::to_string(object->objectUID) + " " + className(*object);
        for (const std::string& f : fields) {
            line += " " + f;
        }
        print(line);
    }
    const LevelStats& run = controller.runStats;
    // There may be no current role, in which case the result is given as 0.
    NetRole* role = currentNetRole();
    print(std::to_string(tick) + " run " + field("state", std::to_string(controller.state)) + " " +
          field("result", std::to_string(role ? role->resultCode : 0)) + " " +
          field("points", std::to_string(run.points)) + " " + field("time", formatNumber(run.time)) + " " +
          field("livesLost", std::to_string(run.livesLost)) + " " +
          field("presentsNeeded", std::to_string(run.presentsNeeded)) + " " +
          field("presentsDelivered", std::to_string(run.presentsDelivered)) + " " +
          field("extraPresents", std::to_string(run.extraPresents)) + " " +
          field("extraPresentsDelivered", std::to_string(run.extraPresentsDelivered)) + " " +
          field("presentsRuined", std::to_string(run.presentsRuined)) + " " +
          field("itemsCollected", std::to_string(run.itemsCollected)) + " " +
          field("secretsFound", std::to_string(run.secretsFound)));
}

// The final status goes through print and is part of the hash. The end line is written directly,
// since it contains the hash and cannot be counted in it. The random state is added because two
// runs may print the same lines and still have drawn different amounts of random numbers.
void ActorReport::printEnd(int tick, GameController& controller) {
    printStatus(tick, controller);
    char end[96];
    std::snprintf(end, sizeof end, "%d end random=%u hash=%08x", tick, randomState, hash);
    std::printf("%s\n", end);
}
