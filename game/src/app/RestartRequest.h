#pragma once

// Set by a screen (the language option) to rebuild the engine and the game after the frame.
extern bool bRestartRequested;
