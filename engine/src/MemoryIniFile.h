#pragma once
#include <map>
#include <string>
#include <unordered_map>

class ByteBuffer;

// A whole INI text in memory: sections of key-value pairs, typed reads and writes, saved as UTF-8.
class MemoryIniFile {
public:
    using Section = std::unordered_map<std::u16string, std::u16string>;

    // Reads the file through the file manager when it exists; a missing file gives an empty one.
    explicit MemoryIniFile(const std::u16string& fileName);
    // Parses the text; the file name stays empty.
    explicit MemoryIniFile(const ByteBuffer& text);
    MemoryIniFile(const MemoryIniFile&) = delete;
    MemoryIniFile& operator=(const MemoryIniFile&) = delete;
    virtual ~MemoryIniFile() = default;

    bool hasKey(const std::u16string& section, const std::u16string& key);
    // A missing key is fatal.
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
    // Writes the file on the disk; a failure is logged and the previous file is kept.
    void save();

    std::u16string fileName;
    std::unordered_map<std::u16string, Section> sections;

private:
    void parse(const ByteBuffer& text);
    // The section of the name, created empty when missing.
    Section& section(const std::u16string& name) { return sections[name]; }
    std::string writtenForm() const;
};
