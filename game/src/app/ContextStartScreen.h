#pragma once
#include "core/Context.h"

// The first screen until the menus arrive: a dark blue field with a lighter panel in its middle,
// drawn with the immediate drawing helpers. Escape closes it, and with it the program.
class ContextStartScreen : public Context {
public:
    ContextStartScreen();
    void renderContents() override;
};
