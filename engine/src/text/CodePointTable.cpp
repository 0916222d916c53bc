/*
 * Builds the table that turns a font's symbol numbers into code points, from one of three sources:
 * a built-in code page, a resource file or plain identity. The built-in tables are asked first,
 * then the two code pages kept as files. Each result owns a copy of its entries, so it does not
 * depend on the source bytes afterwards.
 */
#include "text/CodePointTable.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "io/LittleEndian.h"
#include "io/MemoryFile.h"
#include "io/ResourceManager.h"
#include "text/CodePageTables.h"

namespace {

bool isLoadedCodePage(const std::u16string& codePage) {
    return codePage == u"Korean" || codePage == u"Japanese";
}

CodePointTable loadedTable(const std::u16string& codePage) {
    const std::u16string name = formatString(u"%s.codepointLUT", codePage);
    // The cast is unchecked: the resource under this name has to be a MemoryFile. Its data exists
    // only after load.
    auto* file = static_cast<MemoryFile*>(ryx->pResourceManager->find(true, name));
    file->load();
    return CodePointTable::fromFile(file->data->data, static_cast<size_t>(file->data->size), name);
}

} // namespace

CodePointTable CodePointTable::forCodePage(const std::u16string& codePage) {
    if (const auto* builtIn = CodePageTables::find(codePage)) {
        return CodePointTable{std::vector<uint32_t>(builtIn->begin(), builtIn->end())};
    }
    if (isLoadedCodePage(codePage)) {
        return loadedTable(codePage);
    }
    RYX_ERROR_AS(u"FontQuad::addSourceTexture", u"No LUT for codepage '%s'.", codePage);
}

CodePointTable CodePointTable::identity() {
    CodePointTable table;
    table.entries.resize(IDENTITY_ENTRIES);
    for (size_t i = 0; i < IDENTITY_ENTRIES; ++i) {
        table.entries[i] = static_cast<uint32_t>(i);
    }
    return table;
}

CodePointTable CodePointTable::fromFile(const uint8_t* bytes, size_t size, const std::u16string& name) {
    if (size < FILE_HEADER_SIZE) {
        RYX_ERROR_AS(u"CodePointTable::fromFile", u"Code point table '%s' is too short (%d bytes).", name,
                     static_cast<int32_t>(size));
    }
    const uint32_t count = readLittleEndian32(bytes + 4);
    // Dividing the room avoids the overflow that multiplying a large count could cause, and the
    // header check above keeps the subtraction from wrapping. A file of 1032 bytes has room for
    // (1032 - 8) / 4 = 256 entries; a smaller count is accepted and the rest ignored.
    if (count > (size - FILE_HEADER_SIZE) / FILE_ENTRY_SIZE) {
        RYX_ERROR_AS(u"CodePointTable::fromFile",
                     u"Code point table '%s' holds %u entries but has room for %u.", name, count,
                     static_cast<uint32_t>((size - FILE_HEADER_SIZE) / FILE_ENTRY_SIZE));
    }
    CodePointTable table;
    table.entries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        table.entries[i] = readLittleEndian32(bytes + FILE_HEADER_SIZE + FILE_ENTRY_SIZE * i);
    }
    return table;
}
