#pragma once
#include "support/LevelTest.h"
#include "util/V3.h"

#include <string>
#include <vector>

class ContextEditor;
class EventDispatcher;
class EditorWidget;
class ZynObject;

// A new level with one plain ZynObject (the box, no skin, at the origin) opened by the level runner
// in edit mode, and the mouse and keyboard driven as the window would drive them: the pointer in
// pointer units, presses and releases reaching the next frame.
class EditorTest : public LevelTest {
  protected:
    static constexpr int KEY_CTRL = 0x1D;
    static constexpr int KEY_SHIFT = 42;
    static constexpr int WHEEL_NOTCH = 120;

    // Plays the new level with the box; edit mode when asked.
    void openLevel(bool bEdit = true);
    ContextEditor& editor() const;
    ZynObject& box() const;

    void pointAt(float x, float y);
    // The pointer on a point of the editor's own space (its camera does not move).
    void pointAtPanel(float x, float y);
    // The pointer on a point of the level at depth 0.
    void pointAtLevel(float x, float y);
    void press(int button = 0);
    void release(int button = 0);
    // A press and a release at the pointer, a frame each.
    void click();
    void wheel(int delta);
    // The key held for one frame, then let go for one frame.
    void hit(int code);
    void ctrlHit(int code);
    void typeText(const std::u16string& text);

    // The shown row of that name, the n-th of that name counting from 0.
    EditorWidget* row(const std::u16string& name, int n = 0) const;
    std::vector<EditorWidget*> shownRows() const;
    V3 eye() const;
    EventDispatcher& dispatcherOf() const;

    ZynObject* boxObject = nullptr;
    int boxUID = 0;
};
