/*
 * Keeps one process-wide set of callbacks and passes each SDL event to them in order of
 * registration, since handles count up and the map is sorted by handle.
 */
#include "SdlEventObservers.h"

#include <map>

namespace platform {
namespace {

struct ObserverList {
    std::map<int, SdlEventObserver> observers;
    int nextHandle = 1;
};

// Built on the first call, so even a static initialiser elsewhere can register an observer.
ObserverList& observerList() {
    static ObserverList list;
    return list;
}

} // namespace

int addSdlEventObserver(SdlEventObserver observer) {
    ObserverList& list = observerList();
    const int handle = list.nextHandle++;
    list.observers.emplace(handle, std::move(observer));
    return handle;
}

void removeSdlEventObserver(int handle) {
    observerList().observers.erase(handle);
}

void notifySdlEventObservers(const SDL_Event& event) {
    for (const auto& [handle, observer] : observerList().observers) {
        observer(event);
    }
}

} // namespace platform
