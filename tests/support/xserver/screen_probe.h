#pragma once
// Reading a small part of a private X server's screen as fast as the server
// answers, for benchmarks that time the first frame of a popup.

#include <string>
#include <vector>

struct xcb_connection_t;

namespace brev::test {

// One X connection kept open: the first frame is seen within about a
// millisecond of reaching the screen. Where the server offers MIT-SHM the
// pixels come through a shared memory segment, as a screen recorder reads
// them, so a read costs the server a copy and no transfer over the socket.
class ScreenProbe {
public:
    ScreenProbe(const std::string& display, int x, int y, int width, int height);
    ~ScreenProbe();
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;

    // The region's raw pixels; empty when the server cannot be asked.
    [[nodiscard]] std::string Read() const;
    // Whether reads go through shared memory.
    [[nodiscard]] bool SharedMemory() const { return m_shmAddress != nullptr; }

private:
    [[nodiscard]] std::string ReadOverSocket() const;

    xcb_connection_t* m_c;
    unsigned m_root = 0;
    int m_x, m_y, m_width, m_height;
    int m_shmId = -1;
    unsigned m_shmSeg = 0;
    void* m_shmAddress = nullptr;
};

// The middle value of `v` (the upper one of an even count); -1 when empty.
double Median(std::vector<double> v);
// The value 95 in 100 of `v` do not exceed; -1 when empty.
double Percentile95(std::vector<double> v);

}  // namespace brev::test
