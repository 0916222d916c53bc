/*
 * Turns a control into its bound input codes and asks the input object about them, and reads two
 * option flags, so actors need not know where settings are kept.
 */
#include "actors/ActorSettings.h"

#include "app/CurrentSettings.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"

namespace {

// Zero, negative and too large codes count as unbound and are not passed to the input object.
bool isCode(int32_t code) {
    return code > 0 && code <= GameConfiguration::LAST_INPUT_CODE;
}

} // namespace

KeyBinding actorKeyBinding(GameConfiguration::KeyBindingIndex control) {
    return currentSettings().keyBindings[control];
}

bool isControlDown(GameConfiguration::KeyBindingIndex control) {
    const RyxInput* input = ryx->pRyxInput.get();
    const KeyBinding binding = actorKeyBinding(control);
    // Either binding is enough; without an input object the answer is false.
    return input && ((isCode(binding.primary) && input->isKeyDown(binding.primary)) ||
                     (isCode(binding.alternative) && input->isKeyDown(binding.alternative)));
}

bool isControlHit(GameConfiguration::KeyBindingIndex control) {
    const RyxInput* input = ryx->pRyxInput.get();
    const KeyBinding binding = actorKeyBinding(control);
    return input && ((isCode(binding.primary) && input->isKeyHit(binding.primary)) ||
                     (isCode(binding.alternative) && input->isKeyHit(binding.alternative)));
}

bool isDetailHigh() {
    return currentSettings().detail > 0;
}

bool isTutorialOn() {
    return global ? global->configuration.bInGameHelp : true;
}
