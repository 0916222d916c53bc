#pragma once
#include <cstdint>

class RyxBase;

// The range a level may give a value that drives an allocation or a loop (a count of columns,
// sections, stakes, bulbs or flakes). The game uses a value outside it clamped into it, and says so in
// one log line when the level is loaded; the stored value stays as the level gave it, so the validator
// can report it.
class LevelLimit {
  public:
    constexpr LevelLimit(const char16_t* name, double least, double most)
        : name(name), least(least), most(most) {}

    // False for a value outside the range and for a value that is not a number.
    bool holds(double value) const;
    // The value moved into the range; not a number becomes the least.
    double clamp(double value) const;
    int32_t clampCount(int32_t value) const;
    // One log line on behalf of the object when the value lies outside the range.
    void reportOutside(const RyxBase& owner, double value) const;

    const char16_t* name;
    double least;
    double most;
};
