#pragma once
#include <string>
#include <vector>

// Records the resource name of every sound played while it lives, heard or not.
class SoundLog {
  public:
    SoundLog();
    ~SoundLog();
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    int count(const std::u16string& name) const;
    void clear() { names.clear(); }

    std::vector<std::u16string> names;
};
