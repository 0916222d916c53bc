/*
 * Hands out the live object's configuration by reference, else a static built once.
 */
#include "app/CurrentSettings.h"

#include "app/Global.h"

const GameConfiguration& currentSettings() {
    if (global) {
        return global->configuration;
    }
    static const GameConfiguration defaults{GameConfiguration::DefaultsOnly{}};
    return defaults;
}
