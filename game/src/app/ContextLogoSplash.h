#pragma once
#include "core/Context.h"

// The maker's logo fading in and out on black for 3.5 s; any input ends it.
class ContextLogoSplash : public Context {
  public:
    static constexpr double DURATION = 3.5;

    ContextLogoSplash();
};
