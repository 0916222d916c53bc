#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A service's reply as lines to show: decoded by its byte-order mark, split at line feeds.
std::vector<std::u16string> replyLines(const uint8_t* bytes, size_t count);
