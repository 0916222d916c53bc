#pragma once
#include "records/GameConfiguration.h"

// The user's settings, or the defaults where no application object exists (tools and tests).
const GameConfiguration& currentSettings();
