#pragma once
#include <cstdint>
#include <memory>

class FileStream;
class Packet;

// Writes every replication message a role processes into a demo file: per message its time (8-byte
// double), its length (4 bytes) and its bytes, little-endian, without header or end marker.
class DemoRecorder {
public:
    static constexpr int TIME_SIZE = 8;
    static constexpr int LENGTH_SIZE = 4;

    explicit DemoRecorder(std::unique_ptr<FileStream> output);
    DemoRecorder(const DemoRecorder&) = delete;
    DemoRecorder& operator=(const DemoRecorder&) = delete;
    ~DemoRecorder();

    // Appends the message, unless the stream is not open.
    void record(const Packet& message);

    std::unique_ptr<FileStream> output;
};
