#pragma once
#include "io/UserFileState.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

class ByteBuffer;

// An INI text held in memory as sections of key-value pairs, all wide strings.
// Looking up a section by name creates it empty when it is missing.
class MemoryIniFile {
  public:
    // Reads the file through the file manager; a missing file gives an empty one.
    explicit MemoryIniFile(const std::u16string& fileName);
    // Parses text; the file name stays empty.
    explicit MemoryIniFile(const ByteBuffer& text);
    virtual ~MemoryIniFile() = default;

    // Reads a file the user can change straight from the disk (UserFile): a missing, unreadable or
    // oversized file gives an empty one, so every setting takes its default. Saved under that name,
    // except over a file that is there but could not be read.
    static std::unique_ptr<MemoryIniFile> loadUserFile(const std::u16string& fileName);

    bool hasKey(const std::u16string& section, const std::u16string& key);
    // A missing key is fatal in every getter.
    std::u16string getString(const std::u16string& section, const std::u16string& key);
    int getInt(const std::u16string& section, const std::u16string& key);
    double getDouble(const std::u16string& section, const std::u16string& key);
    // True exactly when the value starts with a capital Y.
    bool getBool(const std::u16string& section, const std::u16string& key);

    void setString(const std::u16string& section, const std::u16string& key, const std::u16string& value);
    void setInt(int value, const std::u16string& section, const std::u16string& key);
    void setDouble(const std::u16string& section, const std::u16string& key, double value);
    void setBool(bool value, const std::u16string& section, const std::u16string& key);

    // The configuration convention: a missing key is first written with its default, then read.
    std::u16string stringSetting(const std::u16string& section, const std::u16string& key,
                                 const std::u16string& defaultValue);
    int intSetting(const std::u16string& section, const std::u16string& key, int defaultValue);
    double doubleSetting(const std::u16string& section, const std::u16string& key, double defaultValue);
    bool boolSetting(const std::u16string& section, const std::u16string& key, bool defaultValue);

    // Writes the file as UTF-8 with a byte-order mark and CR LF line ends,
    // replacing the old file atomically. False (and logged) on failure; the
    // previous file is then kept. False, silently, for a user file that could not be read.
    bool save();

    // Sections read or looked up so far, the empty-named one included.
    size_t sectionCount() const { return sections.size(); }

    // The saved form: sections and keys in name order.
    std::string toUtf8Text() const;

    std::u16string fileName;
    // What loadUserFile found; Missing for every other file.
    UserFileState fileState = UserFileState::Missing;

  private:
    using Section = std::map<std::u16string, std::u16string>;

    void parse(const ByteBuffer& text);
    void parseLine(std::u16string_view line, std::u16string& currentSection);
    Section& findSection(const std::u16string& name);

    std::map<std::u16string, Section> sections;
};
