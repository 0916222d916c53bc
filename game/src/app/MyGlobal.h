#pragma once
#include "app/Global.h"

// The game's own application object.
class MyGlobal : public Global {
  public:
    void pushFirstContexts() override;
};
