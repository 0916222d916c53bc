#pragma once
#include <cstdint>
#include <memory>

class Packet;
class Stream;

// Replays a demo file's messages on the engine clock, each when its recorded time (moved by
// timeOffset) has come. The file is outside input: a length that no message can have, or a record
// cut short, ends the playback.
class DemoPlayback {
public:
    // Starts with the first record due at startTime: timeOffset maps recorded times onto the engine clock.
    DemoPlayback(std::unique_ptr<Stream> input, double startTime);
    DemoPlayback(const DemoPlayback&) = delete;
    DemoPlayback& operator=(const DemoPlayback&) = delete;
    ~DemoPlayback();

    // The next message when it is due, as a new packet the caller owns; null otherwise. While F11 is
    // held, every record is due at once.
    std::unique_ptr<Packet> next();

    bool bEnded = false;
    std::unique_ptr<Stream> input;
    double nextTime = 0;
    double timeOffset = 0;

private:
    // The next record's time, or false at the end of the stream.
    bool readTime(double& time);
    std::unique_ptr<Packet> readMessage();
    void scheduleNext();
};
