#pragma once
#include "core/Context.h"

#include <memory>

// The root of the screen stack: its children are the screens, the last one on top. Only the top is
// ticked and drawn, with a pointer layer and a fader layer over it; the stack quits when empty.
class ContextManager : public Context {
public:
    RuntimeClass* getClass() const override;
    ContextManager();
    ~ContextManager() override;

    // Puts the screen on top; it is activated by the next tick.
    Context* pushContext(Context* screen);
    void tickContents(double time, double dt) override;
    void renderContents() override;
    RyxBase* pick(int& n) override;

    bool bQuit = false;
    std::unique_ptr<Context> pPointerLayer;
    std::unique_ptr<Context> pFaderLayer;
    Context* pPreviousTop = nullptr;
    Context* pCurrentTop = nullptr;

private:
    Context* topScreen() const { return static_cast<Context*>(lastChild); }
    void popFinishedScreens();
    void activateTop();
    void closeTopOnInput();
};
