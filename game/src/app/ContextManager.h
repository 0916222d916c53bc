#pragma once
#include "core/Context.h"
#include "object/ObjectLink.h"

#include <cstdint>
#include <memory>
#include <string>

class MousePointer;
class RadialFader;

// The root of the screen stack: its children are the screens, the last one on top. Only the top is
// ticked and drawn, with a pointer layer and a fader layer over it; Escape and FIRE close the top where
// it asks for that, Escape may ask the quit question first, and the stack quits when it is empty.
class ContextManager : public Context {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int NO_ANSWER = -1;
    static constexpr int ANSWER_QUIT = 0;
    static constexpr double FPS_REFRESH_PERIOD = 0.125;

    ContextManager();
    ~ContextManager() override;

    // Puts the screen on top; it is activated by the next tick.
    Context* pushContext(Context* screen);
    void tickContents(double time, double dt) override;
    void renderContents() override;
    RyxBase* pick(int& n) override;
    Context* topScreen() const { return static_cast<Context*>(lastChild); }
    // The frame rate as drawn: "%.1lf" of fps.
    std::u16string frameRateText() const;

    bool bQuit = false;
    std::unique_ptr<Context> pPointerLayer;
    MousePointer* pMousePointer = nullptr;
    std::unique_ptr<Context> pFaderLayer;
    RadialFader* pRadialFader = nullptr;
    Context* pPreviousTop = nullptr;
    Context* pCurrentTop = nullptr;
    float fps = 0;
    double nextFpsUpdate = 0;
    int32_t quitAnswer = NO_ANSWER;
    // The screen that asked the quit question; a quit answer finishes it and nothing else.
    ObjectLink quitAsker{this};

  private:
    void popFinishedScreens();
    void activateTop();
    void tickTop(double time, double dt);
    void closeTopOnInput();
    bool isFireHit() const;
    void askQuitQuestion();
    void applyQuitAnswer();
    void drawFrameRate();
};
