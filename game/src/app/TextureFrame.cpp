/*
 * Fetches a texture's frame by index; the lookup by name ends in the same range check as the
 * direct one.
 */
#include "app/TextureFrame.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Texture.h"

Skin* findTextureFrame(const std::u16string& textureName, int index) {
    return textureFrame(*FIND_RESOURCE(Texture, textureName), index);
}

Skin* textureFrame(Texture& texture, int index) {
    if (index < 0 || static_cast<size_t>(index) >= texture.skins.size()) {
        // An unregistered texture has no name, so its file name is reported instead.
        const std::u16string name = ryx->pResourceManager->getName(&texture);
        ErrorManager::error(u"Resource '%s' has no frame %d.", name.empty() ? texture.fileName : name, index);
    }
    return texture.skins[static_cast<size_t>(index)];
}
