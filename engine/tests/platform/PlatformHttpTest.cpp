#include <ryx/platform/Http.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

bool isHttpLibraryLoaded() {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (library) {
        dlclose(library);
    }
    return library != nullptr;
}

// No other engine test makes a request, so the library is not there before this one.
TEST(PlatformHttp, TheLibraryComesWithTheFirstRequest) {
    EXPECT_FALSE(isHttpLibraryLoaded()) << "loaded with the program";
    platform::HttpRequestOptions options;
    options.url = "http://127.0.0.1:1/";
    options.connectTimeoutMs = 5000;
    options.totalTimeoutMs = 5000;
    const platform::HttpOutcome outcome = platform::performHttpRequest(options);
    EXPECT_EQ(outcome.step, platform::HttpStep::CONNECT);
    EXPECT_NE(outcome.errorCode, 0u);
    EXPECT_TRUE(isHttpLibraryLoaded());
}

} // namespace
