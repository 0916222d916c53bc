/*
 * Starts a headless engine with a fixed random seed, an in-memory configuration and a log in the
 * test's folder, then adds the world's images. The key and pointer helpers write the input and
 * context state directly, without a poll, so what they set stays until releaseKeys or another
 * write changes it.
 */
#include "support/WorldTest.h"

#include "core/Context.h"
#include "input/RyxInput.h"
#include "io/ByteBuffer.h"
#include "io/MemoryIniFile.h"
#include "object/EventDispatcher.h"
#include "object/RuntimeClassManager.h"
#include "util/Random.h"
#include "world/EditorObject.h"

WorldTest::WorldTest() {
    RuntimeClassManager::getInstance().sortClasses();
    HeadlessStartup startup;
    startup.logPath = folder.wideFile("world.log");
    startup.randomSeed = RANDOM_SEED;
    engine = std::make_unique<HeadlessRyx>(startup);
    Ryx& ryx = **engine;
    ByteBuffer text;
    ryx.pConfig = std::make_unique<MemoryIniFile>(text);
    ryx.pConfig->fileName = folder.wideFile("FVL.cfg");
    ryx.pEventDispatcher = std::make_unique<EventDispatcher>();
    ryx.pRyxInput = std::make_unique<RyxInput>();
    images = std::make_unique<WorldImages>();
}

WorldTest::~WorldTest() {
    ReplicationRole::setCurrent(nullptr);
    // The images were registered with the engine's resource manager, so they go while the engine
    // still exists.
    images.reset();
    engine.reset();
}

RyxInput& WorldTest::input() const {
    return *(*engine)->pRyxInput;
}

EventDispatcher& WorldTest::dispatcher() const {
    return *(*engine)->pEventDispatcher;
}

void WorldTest::pressKey(int code, int modifiers) const {
    input().keys[static_cast<size_t>(code)] = 0x80;
    // Down now but up before makes this a fresh press; holdKey sets both states down, which makes
    // it a key held since earlier.
    input().previousKeys[static_cast<size_t>(code)] = 0;
    input().modifiers = modifiers;
}

void WorldTest::holdKey(int code, int modifiers) const {
    input().keys[static_cast<size_t>(code)] = 0x80;
    input().previousKeys[static_cast<size_t>(code)] = 0x80;
    input().modifiers = modifiers;
}

void WorldTest::releaseKeys() const {
    input().keys.fill(0);
    input().previousKeys.fill(0);
    input().modifiers = 0;
    input().mouseButtons.fill(false);
}

void WorldTest::movePointer(EditorObject& object, V3 from, V3 to) const {
    Context* context = object.findContext();
    context->previousMousePosition = from;
    context->mousePosition = to;
    // The delta is kept consistent with both positions: from (1, 2, 0) to (4, 6, 0) gives (3, 4,
    // 0).
    context->mouseDelta = to - from;
}

bool WorldTest::send(int type, RyxBase* target) const {
    return dispatcher().dispatchEvent(type, &dispatcher(), target);
}

void WorldTest::nextFrame() const {
    ++(*engine)->frameCounter;
}
