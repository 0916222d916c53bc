#pragma once
#include <memory>
#include <string>
#include <vector>

class FontQuad;
class Sound;
class Texture;

// The images and sounds of the springboard, telescope, switch and sweets, made in memory (silent
// sounds), the speech bubble's frames, the hint panel's frame and a font of printable ASCII glyphs 8 by 16.
// "sweets" has the given number of frames. The actors' images must exist too.
class TriggerImages {
  public:
    static constexpr int SWEET_FRAMES = 10;
    static constexpr float SWEET_SIZE = 32.0f;
    static constexpr float TELESCOPE_SIZE = 60.0f;

    explicit TriggerImages(int sweetFrames = SWEET_FRAMES);
    ~TriggerImages();
    TriggerImages(const TriggerImages&) = delete;
    TriggerImages& operator=(const TriggerImages&) = delete;

    FontQuad* font() const { return glyphFont.get(); }

  private:
    void add(const std::u16string& name, int frames, float width, float height);

    std::vector<Texture*> textures;
    std::vector<Sound*> sounds;
    std::unique_ptr<Texture> glyphPage;
    std::unique_ptr<FontQuad> glyphFont;
};
