#pragma once
#include <stdexcept>
#include <string>

// A fault in a content source or a built file, reported by the tool with the file's name.
class ContentError : public std::runtime_error {
  public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};
