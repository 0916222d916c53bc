/*
 * Reads a file into a string in binary mode, so line ends and zero bytes come through unchanged.
 */
#include "SourceFile.h"

#include "ContentError.h"

#include <fstream>
#include <sstream>

std::string readSourceFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ContentError(path + ": cannot be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
