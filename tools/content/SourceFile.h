#pragma once
#include <string>

// The whole content of a source or built file; throws ContentError naming the file when it cannot be read.
std::string readSourceFile(const std::string& path);
