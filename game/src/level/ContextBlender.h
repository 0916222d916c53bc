#pragma once
#include "core/Context.h"

// The game and sky layers of a level. Its waypoint camera comes with the camera views; until then it
// is a plain context with the same file form.
class ContextBlender : public Context {
    RYX_DECLARE_CLASS()
};
