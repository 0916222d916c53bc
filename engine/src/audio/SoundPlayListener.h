#pragma once

class Sound;

// One listener told of every sound the program asks to play, heard or not (no device, no sample, too
// soon after the last play): tools and tests record a run's sounds with it. None by default.
using SoundPlayListener = void (*)(const Sound& sound, void* context);

void setSoundPlayListener(SoundPlayListener listener, void* context);
void notifySoundPlayed(const Sound& sound);
