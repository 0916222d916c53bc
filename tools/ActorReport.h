#pragma once
#include "ActorEventWatch.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GameController;
class RuntimeClass;
class RyxBase;

// The lines of "ryxtool actors", each printed and hashed (FNV-1a 32):
// events "K EVENT UID CLASS ..." as they are noticed after tick K (0 = loading): state changes, then
// what the triggers, sweets and creatures did (their watch's lines), then the kinds' own events, gone
// actors and sounds; and status blocks of
// "K status UID CLASS key=value..." for every actor of a known kind, then "K run ..." for the run record.
// Kinds, their status fields and their events come from one table (ActorReport.cpp): a kind is a class
// with the two functions that describe and compare it.
class ActorReport {
  public:
    // What is remembered of an actor from one tick to the next.
    struct Snapshot {
        int32_t state = 0;
        int32_t pocket = -1;
        std::string label;
    };
    // An actor's events of the tick (text after "K EVENT UID CLASS"; the event name first).
    using Events = std::vector<std::string>;

    ActorReport();
    ~ActorReport();
    ActorReport(const ActorReport&) = delete;
    ActorReport& operator=(const ActorReport&) = delete;

    // Notes the tick's events: state changes of the controller and every actor, the kinds' own events,
    // "gone" for an actor that left the level's lists, then the sounds played since the last call.
    void noteEvents(int tick, GameController& controller);
    // Every actor's status, then the run record.
    void printStatus(int tick, GameController& controller);
    // The status, then "K end random=STATE hash=HASH" with the hash of every line before.
    void printEnd(int tick, GameController& controller);

    // The sounds played, by resource name, in order; read and cleared by noteEvents.
    std::vector<std::u16string> soundsPlayed;
    // The state changes of the controller and the actors, in order; read and cleared by noteEvents.
    struct StateHeard {
        int32_t uid;
        std::string label;
        int32_t state;
    };
    std::vector<StateHeard> statesHeard;

  private:
    void print(const std::string& line);
    void noteActor(int tick, RyxBase& object, bool bStateHeard);
    void noteGone(int tick, const std::vector<RyxBase*>& present);
    std::vector<RyxBase*> actors(GameController& controller) const;

    ActorEventWatch watch;
    uint32_t hash;
    std::map<int32_t, Snapshot> seen;
    int32_t controllerState = -1;
};

// "%.4f" of a number and "x,y" of a point, as the report prints them.
std::string formatNumber(double value);
