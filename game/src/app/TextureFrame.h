#pragma once
#include <string>

class Skin;
class Texture;

// The frame of a registered texture by index; a missing texture or frame is a fatal error naming the
// resource and the index, never a read past the texture's frames.
Skin* findTextureFrame(const std::u16string& textureName, int index);
Skin* textureFrame(Texture& texture, int index);
