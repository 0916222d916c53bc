#pragma once
#include "core/Context.h"

// The title: the maker's name, the picture sharpening under the snow, the game logo and the copyright
// line, over 20 s; any input ends it.
class ContextTitleSequence : public Context {
  public:
    static constexpr double CAPTIONS_AT = 2.0;
    static constexpr double SHARPEN_AT = 6.0;
    static constexpr double LOGO_AT = 9.0;
    static constexpr double END_AT = 20.0;

    ContextTitleSequence();
    // The sequence opens behind a closed fader.
    void onActivate(bool bFirst) override;
    void tickContents(double time, double dt) override;

  private:
    void showCaptions();
    void showLogo();
};
