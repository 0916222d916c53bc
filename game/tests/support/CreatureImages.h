#pragma once
#include "util/V3.h"

#include <string>
#include <vector>

class Sound;
class Texture;

// The creatures' images and sounds, made in memory with the frame counts of the game's art: "firefly"
// (5), "hedgy" (body, blinking body, leg), "mole" (5), "owl" (3), "feather" (7), "reindeer" (3), and
// their silent sounds. The actors' images (ActorImages) must exist too.
class CreatureImages {
  public:
    static constexpr int FIREFLY_FRAMES = 5;
    static constexpr int FEATHER_FRAMES = 7;

    CreatureImages();
    ~CreatureImages();
    CreatureImages(const CreatureImages&) = delete;
    CreatureImages& operator=(const CreatureImages&) = delete;

  private:
    struct Frame {
        float width;
        float height;
        V3 anchor;
    };

    void add(const std::u16string& name, const std::vector<Frame>& frames);
    void addSounds();

    std::vector<Texture*> textures;
    std::vector<Sound*> sounds;
};
