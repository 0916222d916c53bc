/*
 * Keeps a whole INI text in nested maps and converts values to and from text on each access.
 * Parsing fills the maps, typed getters and setters all go through getString and setString, and
 * save turns the maps back into text. Changes, including defaults added by the setting methods,
 * stay in memory until save is called. Looking up a section creates it, so even reads can add an
 * empty section.
 */
#include "MemoryIniFile.h"

#include "ByteBuffer.h"
#include "ErrorManager.h"
#include "FileManager.h"
#include "FileUtils.h"
#include "Logger.h"
#include "MemoryFile.h"
#include "Ryx.h"
#include "StringUtils.h"

#include <algorithm>
#include <vector>

// Without an engine or its file manager the object simply starts empty, the same as for a missing
// file.
MemoryIniFile::MemoryIniFile(const std::u16string& fileName) : fileName(fileName) {
    if (ryx && ryx->pFileManager && ryx->pFileManager->exists(fileName)) {
        const MemoryFile file(0, fileName);
        parse(*file.data);
    }
}

MemoryIniFile::MemoryIniFile(const ByteBuffer& text) { parse(text); }

// Lines before the first section line go into the section with the empty name. Spaces are trimmed
// only at the ends of a line, so those around the equals sign stay part of the key and value.
void MemoryIniFile::parse(const ByteBuffer& text) {
    std::u16string current;
    for (std::u16string line : splitLines(decodeText(text))) {
        trim(line);
        if (line.empty()) {
            continue;
        }
        // Only the first equals sign splits the line: "a=b=c" gives the key "a" and the value
        // "b=c".
        const size_t equals = line.find(u'=');
        if (equals == std::u16string::npos) {
            // The brackets are not tested: any such line names a section by its inner characters.
            current = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::u16string();
            section(current);
            continue;
        }
        // The first occurrence of a key wins.
        section(current).try_emplace(line.substr(0, equals), line.substr(equals + 1));
    }
}

// Asking about an unknown section creates it, and writtenForm then writes its header even though
// it has no keys.
bool MemoryIniFile::hasKey(const std::u16string& sectionName, const std::u16string& key) {
    return section(sectionName).contains(key);
}

std::u16string MemoryIniFile::getString(const std::u16string& sectionName, const std::u16string& key) {
    const Section& values = section(sectionName);
    const auto found = values.find(key);
    if (found == values.end()) {
        // This must not return, because the line after the check dereferences the iterator.
        RYX_ERROR(u"Key '%s' could not be found in section '%s'.", key, sectionName);
    }
    return found->second;
}

int MemoryIniFile::getInt(const std::u16string& sectionName, const std::u16string& key) {
    return parseInt(getString(sectionName, key));
}

double MemoryIniFile::getDouble(const std::u16string& sectionName, const std::u16string& key) {
    return parseDouble(getString(sectionName, key));
}

// The test is case-sensitive and looks at one character: "Yes" and "Y" are true, while "yes", "1"
// and an empty value are false. setBool writes words that fit this test.
bool MemoryIniFile::getBool(const std::u16string& sectionName, const std::u16string& key) {
    const std::u16string value = getString(sectionName, key);
    return !value.empty() && value[0] == u'Y';
}

void MemoryIniFile::setString(const std::u16string& sectionName, const std::u16string& key,
                              const std::u16string& value) {
    section(sectionName).insert_or_assign(key, value);
}

void MemoryIniFile::setInt(int value, const std::u16string& sectionName, const std::u16string& key) {
    setString(sectionName, key, formatString(u"%d", value));
}

// Eight decimals are kept, so 1.0 / 3 is stored as "0.33333333" and 0.000000001 becomes zero.
void MemoryIniFile::setDouble(const std::u16string& sectionName, const std::u16string& key, double value) {
    setString(sectionName, key, formatString(u"%.8lf", value));
}

void MemoryIniFile::setBool(bool value, const std::u16string& sectionName, const std::u16string& key) {
    setString(sectionName, key, value ? u"Yes" : u"No");
}

// The default is stored before reading, so a later save writes it out and the user finds the key
// in the file.
std::u16string MemoryIniFile::stringSetting(const std::u16string& sectionName, const std::u16string& key,
                                           const std::u16string& defaultValue) {
    if (!hasKey(sectionName, key)) {
        setString(sectionName, key, defaultValue);
    }
    return getString(sectionName, key);
}

int MemoryIniFile::intSetting(const std::u16string& sectionName, const std::u16string& key, int defaultValue) {
    if (!hasKey(sectionName, key)) {
        setInt(defaultValue, sectionName, key);
    }
    return getInt(sectionName, key);
}

// Even a default just written is read back from its text, so the first call returns the same
// rounded number as later ones.
double MemoryIniFile::doubleSetting(const std::u16string& sectionName, const std::u16string& key,
                                    double defaultValue) {
    if (!hasKey(sectionName, key)) {
        setDouble(sectionName, key, defaultValue);
    }
    return getDouble(sectionName, key);
}

bool MemoryIniFile::boolSetting(const std::u16string& sectionName, const std::u16string& key, bool defaultValue) {
    if (!hasKey(sectionName, key)) {
        setBool(defaultValue, sectionName, key);
    }
    return getBool(sectionName, key);
}

std::string MemoryIniFile::writtenForm() const {
    // Sections and keys in sorted order, so the same content always saves to the same bytes.
    std::map<std::u16string, std::map<std::u16string, std::u16string>> sorted;
    for (const auto& [name, values] : sections) {
        sorted[name].insert(values.begin(), values.end());
    }
    // These three bytes are the UTF-8 byte-order mark.
    std::string text = "\xEF\xBB\xBF";
    for (const auto& [name, values] : sorted) {
        text += wideToUtf8(formatString(u"[%s]", name)) + "\r\n";
        for (const auto& [key, value] : values) {
            text += wideToUtf8(formatString(u"%s=%s", key, value)) + "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

// The full text is built before the disk is touched. Callers get no result, so a failure shows
// only in the log.
void MemoryIniFile::save() {
    const std::string text = writtenForm();
    if (!writeFileAtomically(fileName, text.data(), text.size())) {
        RYX_LOG(u"Could not save '%s'; the previous file is kept.", fileName);
    }
}
