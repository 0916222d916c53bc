/*
 * Appends each message as a 12-byte header followed by its payload, in call order, which is the
 * layout DemoPlayback reads back.
 */
#include "net/DemoRecorder.h"

#include "io/FileStream.h"
#include "io/LittleEndian.h"
#include "net/Packet.h"

#include <bit>

DemoRecorder::DemoRecorder(std::unique_ptr<FileStream> output) : output(std::move(output)) {}

DemoRecorder::~DemoRecorder() = default;

void DemoRecorder::record(const Packet& message) {
    if (!output || !output->bOpen) {
        return;
    }
    // The double is stored as its bit pattern, low word first, so playback gets exactly the same
    // time.
    const uint64_t timeBits = std::bit_cast<uint64_t>(message.time);
    uint8_t header[TIME_SIZE + LENGTH_SIZE];
    writeLittleEndian32(header, static_cast<uint32_t>(timeBits));
    writeLittleEndian32(header + 4, static_cast<uint32_t>(timeBits >> 32));
    const int32_t length = message.getLength();
    writeLittleEndian32(header + TIME_SIZE, static_cast<uint32_t>(length));
    output->write(header, sizeof header);
    if (length > 0) {
        output->write(message.data(), length);
    }
}
