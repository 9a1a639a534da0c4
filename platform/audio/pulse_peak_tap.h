#pragma once
// The level metering of the sound server's default sink, read without a
// thread of its own waking for it.
//
// The server sends one peak per channel every 50 ms. Delivered to a thread
// that waits on the connection, each peak wakes that thread, and the reader
// then wakes again on its own 50 ms timer to look at it: two wake-ups for
// one number. The tap keeps the metering on a connection of its own that no
// thread waits on. Its peaks stay in the socket until a reader asks for the
// levels, and the reader takes them in, without waiting, on its own tick.
// The endpoint's thread only connects the tap (pumping it every few
// milliseconds until the stream runs) and drops it when nobody reads.
//
// Not thread-safe: its owner serialises every call.

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "platform/audio/endpoint.h"

namespace brev::audio {

class PeakTap {
public:
    using Peaks = std::array<std::atomic<float>, kMaxChannels>;

    // Peaks are written into `peaks`, one entry per channel of the sink.
    explicit PeakTap(Peaks& peaks);
    // Closes the connection, which ends the stream on the server too.
    ~PeakTap();
    PeakTap(const PeakTap&) = delete;
    PeakTap& operator=(const PeakTap&) = delete;

    // Starts connecting; the stream follows once the connection stands.
    // `monitor` is the sink's monitor source, `channelMap` the sink's
    // channel map as libpulse prints it, `rate` peaks per second.
    // FALSE when the connection cannot even be begun. `paused`: the stream
    // is made paused (see Pause).
    bool Begin(const std::string& monitor, const std::string& channelMap, unsigned rate, bool paused = false);

    // Pauses or resumes the stream. Paused, the server sends nothing, yet
    // the stream keeps asking the device for its short latency, so the
    // device keeps rendering in short blocks and the first peaks after a
    // resume come as soon as a running stream's would. (A stream made only
    // then would wait for the device's next block: a player asking for a
    // long latency has it render up to two seconds ahead.) Peaks read 0
    // from the pause on; whatever the server sent before a resume is
    // thrown away.
    void Pause(bool paused);
    [[nodiscard]] bool Paused() const;

    // Takes in whatever the server has sent, without waiting, and sends what
    // is due. The peaks read last are in `peaks` afterwards.
    void Pump();

    // The stream delivers peaks.
    [[nodiscard]] bool Streaming() const;
    // The connection or the stream has failed; a new tap is needed.
    [[nodiscard]] bool Failed() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace brev::audio
