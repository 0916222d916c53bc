#pragma once
#include "core/Ryx.h"

#include <memory>

// An engine without window, device or audio for tools and tests; it is `ryx` while it lives.
class HeadlessRyx {
public:
    explicit HeadlessRyx(const HeadlessStartup& startup = {}) : engine(std::make_unique<Ryx>(startup)) {}
    Ryx* operator->() const { return engine.get(); }
    Ryx& operator*() const { return *engine; }

private:
    std::unique_ptr<Ryx> engine;
};
