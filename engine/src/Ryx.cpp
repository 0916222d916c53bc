/*
 * Starts the engine's parts for a headless run, publishes the engine through the global pointer
 * and takes the parts down again. They are released in the exact reverse of their creation, so
 * each can still use those made before it. Objects register themselves in allObjects, and what
 * remains there at the end is reported as leaks.
 */
#include "Ryx.h"

#include "ChildIterator.h"
#include "ErrorManager.h"
#include "FileManager.h"
#include "Logger.h"
#include "ResourceManager.h"
#include "RyxBase.h"
#include "RyxNetwork.h"
#include "TimeKeeper.h"

Ryx* ryx = nullptr;

RuntimeClass Ryx::classRecord(u"Ryx", nullptr, nullptr);

Ryx::Ryx(const HeadlessStartup& startup) {
    // Set before any part is built, because constructors and logging reach the engine through this
    // pointer.
    ryx = this;
    pLogger = std::make_unique<Logger>(startup.logPath);
    pLogger->write(u"Ryx engine, headless");
    pLogger->write(u"Version: RyxDX9 build %hs %hs", __DATE__, __TIME__);
    pErrorManager = std::make_unique<ErrorManager>();
    pTimeKeeper = std::make_unique<TimeKeeper>();
    // Without configuration files to read, the file manager starts in its normal archive mode.
    pFileManager = std::make_unique<FileManager>();
    pResourceManager = std::make_unique<ResourceManager>();
    pNetwork = std::make_unique<RyxNetwork>();
    timer.start(0.001);
    RYX_LOG(u"Started.");
}

Ryx::~Ryx() {
    RYX_LOG(u"Initiating shutdown...");
    bShuttingDown = true;
    // The check avoids a division by zero. A busy time of 2 seconds over 100 frames logs 20.0 ms.
    if (frameCounter > 0) {
        RYX_LOG(u"Rendered %d frames, avg=%.1lfms.", frameCounter,
                static_cast<float>(busyTime) * 1000.0f / static_cast<float>(frameCounter));
    }
    RYX_LOG(u"2...");
    pNetwork.reset();
    RYX_LOG(u"9...");
    pResourceManager.reset();
    RYX_LOG(u"11...");
    pFileManager.reset();
    RYX_LOG(u"12...");
    pTimeKeeper.reset();
    RYX_LOG(u"13...");
    pErrorManager.reset();
    RYX_LOG(u"14...");
    if (!bDebugLocked) {
        // Runs after the parts are gone, so objects they released do not appear, but before the
        // logger goes.
        reportLeaks();
    }
    RYX_LOG(u"Done. Clean exit.");
    pLogger.reset();
    if (ryx == this) {
        ryx = nullptr;
    }
}

double Ryx::getFrameDelta() const { return timer.tickStart - timer.prevTickStart; }

void Ryx::reportLeaks() {
    RYX_LOG(u"Objects still allocated (memory leaks?): %d", allObjects.countChildren());
    int n = 0;
    for (BasicLink* node = allObjects.firstChild; node; node = node->next, ++n) {
        RyxBase* object = static_cast<ObjectList*>(node)->owner;
        RYX_LOG(u"%8d. %s\t\t\t(uid=%d %s)", n, object->getClass()->name, object->objectUID,
                parentText(object));
    }
}

std::u16string Ryx::parentText(const RyxBase* object) const {
    if (!object->parent) {
        return u"--";
    }
    int position = 0;
    for (BasicLink* node = allObjects.firstChild; node; node = node->next, ++position) {
        if (static_cast<ObjectList*>(node)->owner == object->parent) {
            return formatString(u"parent=[%d]", position);
        }
    }
    return u"parent=***FREED***";
}
