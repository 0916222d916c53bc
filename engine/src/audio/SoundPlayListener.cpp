/*
 * Keeps one callback and its context pointer for the whole program; registering again replaces
 * both, and a null listener turns notification off.
 */
#include "audio/SoundPlayListener.h"

namespace {
SoundPlayListener currentListener = nullptr;
void* currentContext = nullptr;
} // namespace

void setSoundPlayListener(SoundPlayListener listener, void* context) {
    currentListener = listener;
    currentContext = context;
}

void notifySoundPlayed(const Sound& sound) {
    if (currentListener) {
        currentListener(sound, currentContext);
    }
}
