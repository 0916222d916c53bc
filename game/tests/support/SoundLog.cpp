/*
 * Turns every sound-play notification into a resource name, appended to the log that the
 * constructor passed as the listener's context; the destructor sets the listener to null, so no
 * call reaches a destroyed log.
 */
#include "support/SoundLog.h"

#include "audio/Sound.h"
#include "audio/SoundPlayListener.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"

#include <algorithm>

namespace {
void record(const Sound& sound, void* context) {
    auto* log = static_cast<SoundLog*>(context);
    log->names.push_back(ryx->pResourceManager->getName(const_cast<Sound*>(&sound)));
}
} // namespace

SoundLog::SoundLog() {
    setSoundPlayListener(record, this);
}

SoundLog::~SoundLog() {
    setSoundPlayListener(nullptr, nullptr);
}

int SoundLog::count(const std::u16string& name) const {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}
