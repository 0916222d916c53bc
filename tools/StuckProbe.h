#pragma once
#include "util/V3.h"

#include <set>
#include <vector>

class ContextLevelManager;
class GameController;
class HeadlessGame;
class HullSegment;
class Present;
class Santa;

// Looks for places of a running level that Santa cannot leave. It stands him on points of every
// walkable segment (one a world angle of at most 45 degrees, every few units and at both ends), with
// nothing and then with a present carried, and tries walking right, walking left and jumping, each
// from the point as if he had just landed there. A point counts as left once he is farther than a
// few units from it in its owner's frame, or dies; a point he leaves by none of the three within
// the time given is stuck. Points inside solid outlines and below the playing area are skipped.
class StuckProbe {
  public:
    struct Settings {
        float step = 8.0f;
        double seconds = 2.0;
        double dt = 1.0 / 32.0;
    };

    struct StandPoint {
        HullSegment* segment = nullptr;
        // In the frame of the segment's owner.
        V3 local;
    };

    struct Finding {
        V3 world;
        HullSegment* segment = nullptr;
        bool bCarrying = false;
    };

    StuckProbe(HeadlessGame& game, ContextLevelManager& runner, const Settings& settings);

    std::vector<StandPoint> standPoints();
    // The points of the list that Santa cannot leave, first without and then with the cargo (when the
    // level has a present to carry).
    std::vector<Finding> probe(const std::vector<StandPoint>& points);
    bool hasCargo() const { return cargo != nullptr; }

  private:
    bool leaves(const StandPoint& point, int key);
    void place(const StandPoint& point);
    bool hasLeft(const StandPoint& point);
    void keepPlaying();
    void carry(bool bCarrying);
    void hold(const std::set<int>& keys);
    void frame();
    bool insideSolid(const HullSegment& own, V3 world);
    // The level's first present that is not the sack, else the sack; it is kept from being delivered.
    Present* chooseCargo();

    HeadlessGame& game;
    ContextLevelManager& runner;
    Settings settings;
    GameController& controller;
    Santa& santa;
    Present* cargo = nullptr;
    std::set<int> held;
    int keyLeft = 0;
    int keyRight = 0;
    int keyJump = 0;
};
