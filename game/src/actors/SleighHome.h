#pragma once
#include "actors/Home.h"

// The invisible house at the sleigh that receives the sack; drawn only in edit mode.
class SleighHome : public Home {
    RYX_DECLARE_CLASS()

  public:
    // The skin "sleigh:0", the delivery point at its origin, silent.
    SleighHome();

    void renderObject() override;
};
