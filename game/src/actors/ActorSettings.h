#pragma once
#include "records/GameConfiguration.h"

// The settings the actors read: the key bindings and the Detail option of the game's configuration,
// or the defaults where no application object exists (tools and tests).

// The binding of a control (GameConfiguration::LEFT ... MAP).
KeyBinding actorKeyBinding(GameConfiguration::KeyBindingIndex control);
// Whether the control's primary or alternative input code is down now.
bool isControlDown(GameConfiguration::KeyBindingIndex control);
// Whether one of its codes went down in this frame.
bool isControlHit(GameConfiguration::KeyBindingIndex control);
// Particle effects only at the high Detail option.
bool isDetailHigh();
// Automatic hints only with the in-game help option.
bool isTutorialOn();
