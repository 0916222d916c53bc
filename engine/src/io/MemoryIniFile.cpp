/*
 * Holds an ini file in memory as sections of key and value strings. Both constructors fill the
 * table through parse; typed getters and setters convert to and from text around getString and
 * setString, and save writes the table back as UTF-8. The setting methods add a missing key with
 * its default and then read it like any other, so a later save writes the defaults out too. Only
 * loadUserFile records the state of the file read, which save consults before replacing it.
 */
#include "io/MemoryIniFile.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "io/ByteBuffer.h"
#include "io/FileManager.h"
#include "io/FileUtils.h"
#include "io/MemoryFile.h"
#include "io/UserFile.h"
#include "util/StringUtils.h"

namespace {

constexpr char UTF8_BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

} // namespace

MemoryIniFile::MemoryIniFile(const std::u16string& fileName) : fileName(fileName) {
    // Checked first because opening a missing file through the manager is fatal; here it just
    // leaves the table empty.
    if (!ryx->pFileManager->exists(fileName)) {
        return;
    }
    // Flags 0 load the content within the constructor, so data is not null below.
    MemoryFile file(0, fileName);
    parse(*file.data);
}

MemoryIniFile::MemoryIniFile(const ByteBuffer& text) {
    parse(text);
}

std::unique_ptr<MemoryIniFile> MemoryIniFile::loadUserFile(const std::u16string& fileName) {
    ByteBuffer text;
    UserFile file(fileName);
    // When nothing could be read, text stays empty and the result has no sections, so the callers'
    // defaults apply.
    if (const std::optional<std::vector<uint8_t>> content = file.read()) {
        text.append(content->data(), static_cast<int32_t>(content->size()));
    }
    auto ini = std::make_unique<MemoryIniFile>(text);
    // The buffer constructor knows no name, and save needs it as its target.
    ini->fileName = fileName;
    ini->fileState = file.state();
    return ini;
}

void MemoryIniFile::parse(const ByteBuffer& text) {
    // Keys ahead of the first section line are stored under the empty name.
    std::u16string currentSection;
    for (std::u16string line : splitLines(decodeText(text))) {
        trim(line);
        if (!line.empty()) {
            parseLine(line, currentSection);
        }
    }
}

void MemoryIniFile::parseLine(std::u16string_view line, std::u16string& currentSection) {
    // The first "=" splits the line: "path=a=b" gives key "path" and value "a=b". Spaces next to
    // it stay part of the key and the value, so "a = 1" is stored under "a ".
    size_t equals = line.find(u'=');
    // "[Video]" has 7 characters, and the 5 inner ones give "Video"; a single character gives the
    // empty name.
    if (equals == std::u16string_view::npos) {
        // The brackets are not checked: any such line names a section by its inner characters.
        currentSection = line.size() >= 2 ? std::u16string(line.substr(1, line.size() - 2)) : u"";
        return;
    }
    // The first value of a repeated key stays.
    sections[currentSection].emplace(line.substr(0, equals), line.substr(equals + 1));
}

// An unknown name is inserted as an empty section, so even hasKey can add one, and toUtf8Text then
// writes its bare header. The lookups cannot be const for this reason.
MemoryIniFile::Section& MemoryIniFile::findSection(const std::u16string& name) {
    return sections[name];
}

bool MemoryIniFile::hasKey(const std::u16string& section, const std::u16string& key) {
    return findSection(section).contains(key);
}

std::u16string MemoryIniFile::getString(const std::u16string& section, const std::u16string& key) {
    Section& values = findSection(section);
    auto found = values.find(key);
    // The return below dereferences found, so RYX_ERROR must not come back here.
    if (found == values.end()) {
        RYX_ERROR(u"Key '%s' could not be found in section '%s'.", key, section);
    }
    return found->second;
}

int MemoryIniFile::getInt(const std::u16string& section, const std::u16string& key) {
    return parseInt(getString(section, key));
}

double MemoryIniFile::getDouble(const std::u16string& section, const std::u16string& key) {
    return parseDouble(getString(section, key));
}

bool MemoryIniFile::getBool(const std::u16string& section, const std::u16string& key) {
    std::u16string value = getString(section, key);
    // Only a leading capital "Y" is true: "Yes" is, "yes" and "1" are not. setBool writes "Yes" or
    // "No" to suit.
    return !value.empty() && value[0] == u'Y';
}

void MemoryIniFile::setString(const std::u16string& section, const std::u16string& key,
                              const std::u16string& value) {
    // Replaces an existing value, whereas parsing keeps the first one.
    findSection(section)[key] = value;
}

void MemoryIniFile::setInt(int value, const std::u16string& section, const std::u16string& key) {
    setString(section, key, formatString(u"%d", value));
}

void MemoryIniFile::setDouble(const std::u16string& section, const std::u16string& key, double value) {
    // Eight decimals are kept, so 0.123456789 is stored as 0.12345679 and anything below
    // 0.000000005 as zero.
    setString(section, key, formatString(u"%.8lf", value));
}

void MemoryIniFile::setBool(bool value, const std::u16string& section, const std::u16string& key) {
    setString(section, key, value ? u"Yes" : u"No");
}

// Writes the form parseLine reads: a bracketed name, then one key=value per line, with a blank
// line after each section.
std::string MemoryIniFile::toUtf8Text() const {
    // Joined directly rather than formatted, so values of any length are kept whole.
    std::u16string text;
    for (const auto& [name, values] : sections) {
        text += u"[" + name + u"]\r\n";
        for (const auto& [key, value] : values) {
            text += key + u"=" + value + u"\r\n";
        }
        text += u"\r\n";
    }
    return UTF8_BYTE_ORDER_MARK + wideToUtf8(text);
}

bool MemoryIniFile::save() {
    // Refused without a log line when the state from loading does not allow overwriting.
    if (!maySaveOver(fileState)) {
        return false;
    }
    std::string text = toUtf8Text();
    if (writeFileAtomically(fileName, text.data(), text.size())) {
        return true;
    }
    RYX_LOG(u"Could not save '%s'; the previous file is kept.", fileName);
    return false;
}

// The default is used only when the key is absent; a value that is present but empty is returned
// as it is.
std::u16string MemoryIniFile::stringSetting(const std::u16string& section, const std::u16string& key,
                                           const std::u16string& defaultValue) {
    if (!hasKey(section, key)) {
        setString(section, key, defaultValue);
    }
    return getString(section, key);
}

int MemoryIniFile::intSetting(const std::u16string& section, const std::u16string& key, int defaultValue) {
    if (!hasKey(section, key)) {
        setInt(defaultValue, section, key);
    }
    return getInt(section, key);
}

// The default is returned after its trip through text, so the first call gives the same rounded
// value as a run that reads it from the saved file.
double MemoryIniFile::doubleSetting(const std::u16string& section, const std::u16string& key,
                                    double defaultValue) {
    if (!hasKey(section, key)) {
        setDouble(section, key, defaultValue);
    }
    return getDouble(section, key);
}

bool MemoryIniFile::boolSetting(const std::u16string& section, const std::u16string& key, bool defaultValue) {
    if (!hasKey(section, key)) {
        setBool(defaultValue, section, key);
    }
    return getBool(section, key);
}
