#pragma once
#include "core/HeadlessRyx.h"
#include "support/TestSupport.h"
#include "support/WorldStage.h"
#include "util/V3.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class EditorObject;
class RyxInput;
class EventDispatcher;

// A headless engine with the event dispatcher and the input object, fixed random seed and classes
// sorted, and the world's images.
class WorldTest : public ::testing::Test {
  protected:
    static constexpr uint32_t RANDOM_SEED = 7;

    WorldTest();
    ~WorldTest() override;

    RyxInput& input() const;
    EventDispatcher& dispatcher() const;
    // Key states as the input object reads them: pressed in this frame (hit) or held since before.
    void pressKey(int code, int modifiers = 0) const;
    void holdKey(int code, int modifiers = 0) const;
    void releaseKeys() const;
    // The pointer of the object's context moved from one point to another in this frame.
    void movePointer(EditorObject& object, V3 from, V3 to) const;
    // An event from the dispatcher to the object.
    bool send(int type, RyxBase* target) const;
    // Starts the next frame: the frame counter moves on.
    void nextFrame() const;

    TemporaryFolder folder;
    std::unique_ptr<HeadlessRyx> engine;
    std::unique_ptr<WorldImages> images;
};
