#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// The whole content of a small file, read to its end (files under /proc report no size).
// Empty when it cannot be read or is longer than maxBytes.
std::optional<std::string> readFileText(const std::string& path, size_t maxBytes);

} // namespace platform
