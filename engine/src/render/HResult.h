#pragma once
#include <ryx/platform/ResultCodes.h>

#include <cstdint>
#include <string>

// The constant's name of a result code, "Unknown" for a code without one.
std::u16string getResultCodeName(int32_t result);
