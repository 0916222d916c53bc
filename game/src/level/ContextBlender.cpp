/*
 * Registers the context's class record and factory and gives each instance a WaypointCamera in
 * place of a plain camera.
 */
#include "level/ContextBlender.h"

#include "level/WaypointCamera.h"

namespace {
BasicLink* createContextBlender() {
    return new ContextBlender;
}
} // namespace

RuntimeClass ContextBlender::classRecord(u"ContextBlender", &Context::classRecord, createContextBlender);

ContextBlender::ContextBlender() {
    pCamera = std::make_unique<WaypointCamera>();
}

// The cast is unchecked, so pCamera must keep holding a WaypointCamera.
WaypointCamera* ContextBlender::waypointCamera() const {
    return static_cast<WaypointCamera*>(pCamera.get());
}
