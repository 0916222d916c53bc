/*
 * Opens the archive once, at construction, after converting its UTF-16 path to UTF-8.
 */
#include "io/WadFileHandle.h"

#include "io/Stream.h"
#include "util/StringUtils.h"

WadFileHandle::WadFileHandle(std::unique_ptr<Stream> stream, const std::u16string& path) : stream(std::move(stream)) {
    archive.open(wideToUtf8(path));
}

WadFileHandle::~WadFileHandle() = default;
