#pragma once
#include "core/Context.h"

// Snow falling over the menus: a snowfall of 128 flakes around the layer's own camera.
class ContextSnowLayer : public Context {
  public:
    ContextSnowLayer();
};
