#pragma once
#include "core/Context.h"

class WaypointCamera;

// The game and sky layers of a level: a context whose camera is a WaypointCamera, so camera views
// appended to it move the layer.
class ContextBlender : public Context {
    RYX_DECLARE_CLASS()

  public:
    ContextBlender();

    WaypointCamera* waypointCamera() const;
};
