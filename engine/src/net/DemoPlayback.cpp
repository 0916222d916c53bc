/*
 * Reads a demo as a chain of records, always one time ahead: the constructor reads the first time,
 * and each delivered message is followed by reading the time of the next. Between calls the stream
 * therefore stands at a length field, and nextTime tells when that record is due.
 */
#include "net/DemoPlayback.h"

#include "core/Logger.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "input/RyxInput.h"
#include "io/LittleEndian.h"
#include "io/Stream.h"
#include "net/DemoRecorder.h"
#include "net/NetClock.h"
#include "net/Packet.h"

#include <ryx/platform/DirectInput.h>

#include <bit>
#include <vector>

namespace {

bool fastForwardHeld() {
    return ryx->pRyxInput && ryx->pRyxInput->isKeyDown(platform::DIK_F11);
}

} // namespace

DemoPlayback::DemoPlayback(std::unique_ptr<Stream> input, double startTime) : input(std::move(input)) {
    double firstTime = 0;
    if (!this->input || !readTime(firstTime)) {
        bEnded = true;
        return;
    }
    // If the first record was made at 100 and startTime is 5, the offset is -95, and a record made
    // at 102.5 is due at 7.5.
    timeOffset = startTime - firstTime;
    nextTime = startTime;
}

DemoPlayback::~DemoPlayback() = default;

bool DemoPlayback::readTime(double& time) {
    uint8_t bytes[DemoRecorder::TIME_SIZE];
    if (input->read(bytes, sizeof bytes) != static_cast<int32_t>(sizeof bytes)) {
        return false;
    }
    const uint64_t low = readLittleEndian32(bytes);
    const uint64_t high = readLittleEndian32(bytes + 4);
    const uint64_t bits = low | high << 32;
    time = std::bit_cast<double>(bits);
    return true;
}

std::unique_ptr<Packet> DemoPlayback::next() {
    if (!input || bEnded || nextTime > netNow()) {
        return nullptr;
    }
    std::unique_ptr<Packet> message = readMessage();
    if (message) {
        scheduleNext();
    }
    return message;
}

std::unique_ptr<Packet> DemoPlayback::readMessage() {
    uint8_t lengthBytes[DemoRecorder::LENGTH_SIZE];
    if (input->read(lengthBytes, sizeof lengthBytes) != static_cast<int32_t>(sizeof lengthBytes)) {
        return nullptr;
    }
    const int32_t length = static_cast<int32_t>(readLittleEndian32(lengthBytes));
    // Checked before the buffer is allocated, so the file cannot ask for a huge or negative size.
    // Length 0 is accepted.
    if (length < 0 || length > Packet::DEFAULT_CAPACITY) {
        RYX_LOG(u"Demo record of %d bytes: playback ended", length);
        bEnded = true;
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (input->read(bytes.data(), length) != length) {
        RYX_LOG(u"Demo record cut short: playback ended");
        bEnded = true;
        return nullptr;
    }
    auto message = std::make_unique<Packet>(Packet::NETWORK, length);
    message->loadReceived(bytes.data(), length, true);
    // The packet carries its due time on the engine clock, not the recorded time.
    message->time = nextTime;
    return message;
}

void DemoPlayback::scheduleNext() {
    if (!readTime(nextTime)) {
        bEnded = true;
        return;
    }
    nextTime += timeOffset;
    if (fastForwardHeld()) {
        const double time = netNow();
        // The skipped wait is taken out of the offset as well, so later records keep their spacing
        // once the key is released. With the next record due at 20 and the clock at 12, the offset
        // drops by 8 and a record made one second later is due at 13.
        timeOffset -= nextTime - time;
        nextTime = time;
    }
}
