#pragma once

#include <cstdint>
#include <vector>

// Raw bytes as the tests write, read and compare them.
using Bytes = std::vector<uint8_t>;
