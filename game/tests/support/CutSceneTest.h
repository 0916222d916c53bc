#pragma once
#include "app/HeadlessGame.h"
#include "object/ObjectLink.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

class ContextCutScene;

// The game on the headless platform over the loader's fixture, with a data folder of its own: a cut-scene
// pushed on the screen stack with the random generator seeded with 1, played frame by frame with a step
// of 1/32 s.
class CutSceneTest : public ::testing::Test {
  protected:
    static constexpr double STEP = 1.0 / 32.0;
    static constexpr int KEY_ESCAPE = 1;
    static constexpr int KEY_SPACE = 57;

    CutSceneTest();
    ~CutSceneTest() override;

    template <class Scene> Scene& start() {
        seedScene();
        auto* scene = new Scene;
        push(scene);
        return *scene;
    }
    // Frames while the scene's clock stays at most t and the scene has not finished.
    void runUntil(double t);
    void frame();
    // The scene until the stack has deleted it.
    ContextCutScene* scene() const;
    // Down in one frame, up in the next.
    void pressKey(int code);
    void pressPointer();

    TemporaryFolder folder;
    ScopedDataHome dataHome;
    std::unique_ptr<HeadlessGame> game;
    ObjectLink sceneLink;

  private:
    void seedScene();
    void push(ContextCutScene* scene);
};
