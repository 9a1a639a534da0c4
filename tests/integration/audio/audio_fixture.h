#pragma once
// Shared set-up of the audio integration tests: one private pulseaudio per
// test process, reset before every test, and a recorder of change notices.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "common/audio/volume_api.h"
#include "tests/support/process/child_process.h"
#include "tests/support/pulse/pulse_server.h"

namespace brev::test {

inline PulseServer& SharedServer() {
    static PulseServer server;
    return server;
}

// The whole percent the sound server's own tools print for a raw volume
// (65536 = 100 %): the nearest one.
inline int PointsOfRaw(long raw) { return static_cast<int>((raw * 100 + 32768) / 65536); }
inline int PointsOf(float scalar) { return PointsOfRaw(std::lround(static_cast<double>(scalar) * 65536.0)); }

// The endpoint path, volume in points: what every endpoint test opens.
inline constexpr VolumeAPIOptions kEndpoint{AudioPath::Endpoint, MixerVolumeUnits::Points};

class PulseTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.ExportToThisProcess();
        ASSERT_TRUE(server.Start()) << server.Log();
        ASSERT_TRUE(server.SetSinkVolume({"100%"}));
        ASSERT_TRUE(server.SetSinkMuted(false));
    }
    // True once every channel of the sink reads `points`.
    bool SinkAt(int points) const {
        const auto v = server.SinkVolumes();
        if (!v) return false;
        for (long raw : *v) {
            if (PointsOfRaw(raw) != points) return false;
        }
        return true;
    }
    PulseServer& server = SharedServer();
};

// While a left-only tone plays: whether the left peak rises and the right
// one stays at silence, read as the meters read them.
inline bool OnlyTheLeftPeakRises(CVolumeAPI& api) {
    return WaitFor([&] {
        api.UpdateChannelPeaks();
        return api.GetLeftPeak() >= 50 && api.GetRightPeak() <= 5;
    });
}

struct Notice {
    BOOL muted;
    float volume;
};

// Collects the notices that arrive on the sound server's thread.
class NoticeRecorder {
public:
    explicit NoticeRecorder(CVolumeAPI& api) {
        api.GetNotification().SetHandler([this](const AUDIO_VOLUME_NOTIFICATION_DATA& d) {
            std::lock_guard lock(m_mutex);
            m_seen.push_back({d.bMuted, d.fMasterVolume});
        });
    }
    std::vector<Notice> Seen() const {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_seen.clear();
    }
    bool Any(const std::function<bool(const Notice&)>& match) const {
        std::lock_guard lock(m_mutex);
        for (const auto& n : m_seen) {
            if (match(n)) return true;
        }
        return false;
    }
    bool SawVolume(int points) const {
        return Any([points](const Notice& n) { return !n.muted && PointsOf(n.volume) == points; });
    }
    bool SawMute(BOOL muted) const {
        return Any([muted](const Notice& n) { return (n.muted != FALSE) == (muted != FALSE); });
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Notice> m_seen;
};

// Ends the test process with a failure if the test has not finished in
// time: a deadlock shows as a failed test instead of a hung run.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : m_thread([this, limit] { Watch(limit); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void Watch(std::chrono::seconds limit) {
        std::unique_lock lock(m_mutex);
        if (m_cv.wait_for(lock, limit, [this] { return m_done; })) return;
        std::fprintf(stderr, "watchdog: the test is stuck (deadlock?); failing it\n");
        std::fflush(stderr);
        SharedServer().Kill();  // leave no server behind
        std::_Exit(3);
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    std::thread m_thread;
};

}  // namespace brev::test
