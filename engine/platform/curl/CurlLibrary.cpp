/*
 * Loads libcurl at run time and hands out a table of its functions. CurlLibrary::load runs open()
 * once and publishes the outcome through an atomic pointer, which ifLoaded() reads without a lock.
 * A failed load leaves the pointer null and is not tried again.
 */
#include "CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace platform {
namespace {

// The library's name on the system since libcurl 7.16.
constexpr const char* LIBRARY_FILE = "libcurl.so.4";

std::once_flag loadOnce;
std::atomic<const CurlLibrary*> loadedLibrary{nullptr};

template <typename Function> bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The library's calls, set up; null when any is missing. The library stays loaded.
const CurlLibrary* open() {
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps
    // libcurl's symbols out of other libraries' lookups.
    void* library = dlopen(LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        return nullptr;
    }
    static CurlLibrary calls;
    const bool bComplete = resolve(library, "curl_global_init", calls.globalInit) &&
                           resolve(library, "curl_global_cleanup", calls.globalCleanup) &&
                           resolve(library, "curl_easy_init", calls.easyInit) &&
                           resolve(library, "curl_easy_cleanup", calls.easyCleanup) &&
                           resolve(library, "curl_easy_setopt", calls.easySetopt) &&
                           resolve(library, "curl_easy_perform", calls.easyPerform) &&
                           resolve(library, "curl_easy_getinfo", calls.easyGetinfo) &&
                           resolve(library, "curl_slist_append", calls.slistAppend) &&
                           resolve(library, "curl_slist_free_all", calls.slistFreeAll);
    // Global setup runs only with a complete table, as it is itself called through it.
    if (!bComplete || calls.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return nullptr;
    }
    return &calls;
}

} // namespace

const CurlLibrary* CurlLibrary::load() {
    // Threads arriving during the first load wait for it. Release pairs with the acquire below, so
    // a reader that sees the pointer also sees the filled table.
    std::call_once(loadOnce, [] { loadedLibrary.store(open(), std::memory_order_release); });
    return ifLoaded();
}

const CurlLibrary* CurlLibrary::ifLoaded() {
    return loadedLibrary.load(std::memory_order_acquire);
}

} // namespace platform
