/*
 * Defines the constructor and destructor where Stream.h is included, because destroying the
 * unique_ptr needs the complete Stream type.
 */
#include "WadFileHandle.h"

#include "Stream.h"

WadFileHandle::WadFileHandle(std::unique_ptr<Stream> stream) : stream(std::move(stream)) {}

WadFileHandle::~WadFileHandle() = default;
