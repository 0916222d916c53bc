#pragma once
#include "online/HttpRequest.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// Clears the proxy variables while it lives, so requests go straight to the loopback server.
class ScopedNoProxy {
  public:
    ScopedNoProxy() {
        for (const char* name : NAMES) {
            if (const char* value = std::getenv(name)) {
                saved[name] = value;
            }
            unsetenv(name);
        }
    }
    ~ScopedNoProxy() {
        for (const auto& [name, value] : saved) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }

  private:
    static constexpr const char* NAMES[] = {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                                            "all_proxy",  "ALL_PROXY",   "no_proxy",   "NO_PROXY"};
    std::map<std::string, std::string> saved;
};

// Polls the request's state until it leaves "running"; the final state, or nothing after the time-out.
inline std::optional<int32_t> waitForResult(const HttpRequest& request, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        const int32_t state = request.state.load(std::memory_order_acquire);
        if (state != HttpRequest::RUNNING) {
            return state;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

inline std::string bufferText(const ByteBuffer& buffer) {
    return buffer.data
               ? std::string(reinterpret_cast<const char*>(buffer.data), static_cast<size_t>(buffer.size))
               : std::string();
}
