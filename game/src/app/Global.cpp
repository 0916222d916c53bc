#include "app/Global.h"

#include "app/ContextManager.h"
#include "core/ErrorManager.h"
#include "core/GameInfo.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "io/FileManager.h"
#include "language/Language.h"
#include "object/RuntimeClassManager.h"
#include "object/RyxBase.h"

Global* global = nullptr;

namespace {
constexpr double FRAME_RATE = 60.0;

// Until the loader settles the language: the single language when one is set, else the first.
void selectLanguage() {
    if (Language* language = getLanguage()) {
        language->setLanguage(ryx->singleLanguage >= 0 ? ryx->singleLanguage : 0);
    }
}
}  // namespace

Global::Global() = default;

Global::~Global() {
    contextManager.reset();
    resourceHolder.reset();
    pendingUrl.clear();
}

void Global::initPreLoader() {
    RuntimeClassManager* m = &RuntimeClassManager::getInstance();
    m->sortClasses();
    RYX_ASSERT(!m->bBadClasses);
    selectLanguage();
    resourceHolder = std::make_unique<RyxBase>();
    ryx->pFileManager->useWad(getArchivePath());
    contextManager = std::make_unique<ContextManager>();
    applyConfiguration();
    pushFirstContexts();
}

void Global::applyConfiguration() { ryx->timer.period = 1.0 / FRAME_RATE; }

void Global::saveUserData() {
    RYX_LOG(u"Saving.");
    profiles.save();
    configuration.save();
    ryx->saveConfig();
}
