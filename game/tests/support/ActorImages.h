#pragma once
#include "util/V3.h"

#include <string>
#include <vector>

class Sound;
class Texture;

// The images and sounds the actors look up by name, made in memory: the images with the sizes and
// anchors of the game's art (Santa's parts, the sleigh and its propeller, presents, the sack, tags,
// houses, the effects), the sounds silent. The world's images (WorldImages) must exist too; the editor
// icons gain their further frames here.
class ActorImages {
  public:
    static constexpr float SANTA_WIDTH = 64.0f;
    static constexpr float SANTA_HEIGHT = 80.0f;
    static constexpr int EYE_FRAMES = 5;
    static constexpr int TAG_FRAMES = 10;

    ActorImages();
    ~ActorImages();

  private:
    struct Frame {
        float width;
        float height;
        V3 anchor;
    };

    void add(const std::u16string& name, const std::vector<Frame>& frames, int firstFrame = 0);
    void addUniform(const std::u16string& name, int count, Frame frame, int firstFrame = 0);
    void addSounds();

    std::vector<Texture*> textures;
    std::vector<Sound*> sounds;
};
