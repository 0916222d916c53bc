#pragma once
#include "RyxToolCommands.h"
#include "language/TextEscapes.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

// FNV-1a 32, the hash of the tools' run records.
inline constexpr uint32_t FNV_OFFSET = 2166136261u;
inline constexpr uint32_t FNV_PRIME = 16777619u;

// Reports the fault on standard error and gives the fault exit code.
inline int fault(const std::string& text) {
    std::fprintf(stderr, "ryxtool: %s\n", text.c_str());
    return RYXTOOL_EXIT_FAULT;
}

inline bool writeFile(const std::string& path, const uint8_t* bytes, int length) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes), length);
    return static_cast<bool>(file);
}

// The text escaped as the tools print texts, in double quotes.
inline std::string quotedText(std::u16string_view text) {
    return "\"" + escapeText(text) + "\"";
}
