#pragma once
#include "PcmAudio.h"

#include <string>

// Makes the game's Ogg Vorbis files: sound effects from recipes and music from rendered WAV files, all
// brought to one loudness.
class SoundBuilder {
  public:
    // Loudness of every sound and tune (RMS about -18 dBFS), never peaking above -1 dBFS.
    static constexpr float TARGET_RMS = 0.126f;
    static constexpr float PEAK_LIMIT = 0.891f;
    static constexpr float VORBIS_QUALITY = 0.3f;
    // Fades that keep one-shots free of clicks at both ends, and the overlap that closes a loop.
    static constexpr double EDGE_FADE_SECONDS = 0.002;
    static constexpr double LOOP_CROSSFADE_SECONDS = 0.05;

    // Throws ContentError.
    static void buildSound(const std::string& recipePath, const std::string& oggPath);
    // A tune rendered by the synthesiser. A loop (loopSeconds > 0) was rendered twice in a row: the second
    // pass, which carries the first one's echoes at its start as the loop will, becomes the loop. A one-shot
    // loses its trailing silence and fades out.
    static void buildMusic(const std::string& wavPath, const std::string& oggPath, double loopSeconds);
    // The second of two passes of `loopSeconds` each. Its end runs on into its start as into a third pass, so
    // the seam needs no fade; throws ContentError when the audio is shorter than two passes.
    static PcmAudio secondPass(const PcmAudio& twoPasses, double loopSeconds);

    static void finish(PcmAudio& audio, bool bLoop);
};
