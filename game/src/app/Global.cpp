#include "app/Global.h"

#include "app/ContextManager.h"
#include "core/ErrorManager.h"
#include "core/GameInfo.h"
#include "core/Ryx.h"
#include "io/FileManager.h"
#include "object/RuntimeClassManager.h"
#include "object/RyxBase.h"

Global* global = nullptr;

namespace {
constexpr double FRAME_RATE = 60.0;
}  // namespace

Global::Global() = default;

Global::~Global() {
    saveUserData();
    contextManager.reset();
    resourceHolder.reset();
}

void Global::initPreLoader() {
    RuntimeClassManager* m = &RuntimeClassManager::getInstance();
    m->sortClasses();
    RYX_ASSERT(!m->bBadClasses);
    resourceHolder = std::make_unique<RyxBase>();
    ryx->pFileManager->useWad(getArchivePath());
    contextManager = std::make_unique<ContextManager>();
    applyConfiguration();
    pushFirstContexts();
}

void Global::applyConfiguration() { ryx->timer.period = 1.0 / FRAME_RATE; }

void Global::saveUserData() { ryx->saveConfig(); }
