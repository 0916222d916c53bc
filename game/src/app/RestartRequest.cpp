/*
 * Holds the restart flag, which is false when the program starts.
 */
#include "app/RestartRequest.h"

bool bRestartRequested = false;
