// How quickly volume changes are noticed, and what level metering costs.
// Starts a private pulseaudio; prints one line per figure with its goal.
//
//   bench_audio [seconds of metering, default 30]

#include <pulse/pulseaudio.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/audio/volume_api.h"
#include "tests/support/process/child_process.h"
#include "tests/support/pulse/pulse_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// The time of the first notice showing `points` after it was armed.
class NoticeClock {
public:
    // Clears any earlier sighting and sets the wanted level. It must run before the change starts,
    // because a notice that arrives before arming is measured against the old target and dropped.
    void Arm(int points) {
        std::lock_guard lock(m_mutex);
        m_want = points;
        m_seen = false;
    }
    void OnNotice(float volume) {
        // The time is taken before the lock, so waiting on the mutex does not count as delay.
        const auto now = Clock::now();
        {
            std::lock_guard lock(m_mutex);
            // The volume is truncated, not rounded: 0.6 gives 60 and 0.59998 gives 59. Only the
            // first match after Arm counts, so repeated notices for the same level keep the
            // earliest time.
            if (m_seen || static_cast<int>(static_cast<double>(volume) * 100.0) != m_want) return;
            m_seen = true;
            m_at = now;
        }
        m_cv.notify_all();
    }
    // Gives up after 5 seconds and returns false, leaving `*at` untouched. A true result means
    // `*at` holds the time recorded by OnNotice.
    bool Wait(Clock::time_point* at) {
        std::unique_lock lock(m_mutex);
        if (!m_cv.wait_for(lock, std::chrono::seconds(5), [this] { return m_seen; })) return false;
        *at = m_at;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_want = -1;
    bool m_seen = false;
    Clock::time_point m_at;
};

// Another client of the server doing what pactl set-sink-volume does, minus
// starting a process: shows the server-to-callback part of the delay.
class OtherClient {
public:
    // Connects without autospawn, then waits under the loop lock until the context is ready or has
    // failed. OnState wakes this wait on every state change. If any step fails, m_ready stays
    // false and SetSinkVolume must not be called.
    OtherClient() : m_loop(pa_threaded_mainloop_new()) {
        if (!m_loop) return;
        m_context.reset(pa_context_new(pa_threaded_mainloop_get_api(m_loop.get()), "bench other client"));
        if (!m_context) return;
        pa_context_set_state_callback(m_context.get(), &OtherClient::OnState, this);
        if (pa_context_connect(m_context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return;
        pa_threaded_mainloop_lock(m_loop.get());
        if (pa_threaded_mainloop_start(m_loop.get()) == 0) {
            for (;;) {
                const pa_context_state_t state = pa_context_get_state(m_context.get());
                if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) break;
                pa_threaded_mainloop_wait(m_loop.get());
            }
        }
        m_ready = pa_context_get_state(m_context.get()) == PA_CONTEXT_READY;
        pa_threaded_mainloop_unlock(m_loop.get());
    }
    ~OtherClient() {
        // Stopping the loop thread first means no callback can run while the context is torn down.
        if (m_loop) pa_threaded_mainloop_stop(m_loop.get());
        m_context.reset();  // before the loop it belongs to
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;
    [[nodiscard]] bool Ready() const { return m_ready; }
    // Sets both channels to `raw` and does not wait for the operation. The loop lock is needed
    // because the loop thread is running, and completion shows up only as a notice in the volume
    // API.
    void SetSinkVolume(const char* sink, pa_volume_t raw) {
        pa_cvolume cv;
        pa_cvolume_set(&cv, 2, raw);
        pa_threaded_mainloop_lock(m_loop.get());
        pa_operation* op = pa_context_set_sink_volume_by_name(m_context.get(), sink, &cv, nullptr, nullptr);
        if (op) pa_operation_unref(op);
        pa_threaded_mainloop_unlock(m_loop.get());
    }

private:
    struct LoopFree {
        void operator()(pa_threaded_mainloop* m) const { pa_threaded_mainloop_free(m); }
    };
    struct ContextFree {
        void operator()(pa_context* c) const {
            // The state callback is cleared so that disconnecting cannot signal through an object
            // that is being destroyed.
            pa_context_set_state_callback(c, nullptr, nullptr);
            pa_context_disconnect(c);
            pa_context_unref(c);
        }
    };
    static void OnState(pa_context*, void* self) {
        pa_threaded_mainloop_signal(static_cast<OtherClient*>(self)->m_loop.get(), 0);
    }
    std::unique_ptr<pa_threaded_mainloop, LoopFree> m_loop;
    std::unique_ptr<pa_context, ContextFree> m_context;
    bool m_ready = false;
};

// Sorts a copy and returns -1 when there are no samples. With an even count it averages the middle
// two, so {1, 3, 5, 7} gives 4.
double Median(std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Counts user plus system time for every thread of this process, including any that the volume API
// runs.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    // A missing or non-numeric argument makes atoi return 0, which is raised to 1 second.
    const int meterSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    brev::test::PulseServer server;
    server.ExportToThisProcess();
    if (!server.Start()) {
        std::fprintf(stderr, "audio bench: pulseaudio did not start\n%s", server.Log().c_str());
        return 1;
    }

    brev::CVolumeAPI api(brev::VolumeAPIOptions{brev::AudioPath::Endpoint, brev::MixerVolumeUnits::Points});
    NoticeClock notices;
    api.GetNotification().SetHandler(
        [&](const brev::AUDIO_VOLUME_NOTIFICATION_DATA& d) { notices.OnNotice(d.fMasterVolume); });
    if (!api.Initialize(nullptr)) {
        std::fprintf(stderr, "audio bench: no volume control\n");
        return 1;
    }

    constexpr int kRounds = 30;
    std::vector<double> pactlMs;
    std::vector<double> ownMs;
    int missed = 0;
    for (int i = 0; i < kRounds; ++i) {
        // Alternating levels make every round a real change, so the server has something to
        // report.
        const int points = i % 2 ? 30 : 60;
        // Rounds 65536 × points / 100 upward. For 60 that gives 39322, which reads back as 0.60000
        // and truncates to 60. Rounding down to 39321 would read back as 0.59998, truncate to 59
        // and never match.
        const long raw = (points * 65536L + 99) / 100;  // reads back as `points`
        notices.Arm(points);
        const auto start = Clock::now();
        server.SetSinkVolume({std::to_string(raw)});  // spawns pactl
        Clock::time_point at;
        // A round with no matching notice within 5 seconds adds nothing to the timings and counts
        // as missed.
        if (notices.Wait(&at)) pactlMs.push_back(Ms(at - start));
        else ++missed;
    }
    std::vector<double> clientMs;
    {
        OtherClient other;
        for (int i = 0; other.Ready() && i < kRounds; ++i) {
            const int points = i % 2 ? 40 : 70;
            notices.Arm(points);
            const auto start = Clock::now();
            other.SetSinkVolume(server.SinkName().c_str(), static_cast<pa_volume_t>((points * 65536L + 99) / 100));
            Clock::time_point at;
            if (notices.Wait(&at)) clientMs.push_back(Ms(at - start));
            else ++missed;
        }
    }
    for (int i = 0; i < kRounds; ++i) {
        // These levels differ from the ones the other client left behind, so the first round is
        // still a change.
        const int points = i % 2 ? 35 : 65;
        notices.Arm(points);
        const auto start = Clock::now();
        api.SetVolume(points);
        Clock::time_point at;
        if (notices.Wait(&at)) ownMs.push_back(Ms(at - start));
        else ++missed;
    }
    std::printf("audio pactl->callback median %.1f ms (goal < 10 ms; includes starting pactl)\n", Median(pactlMs));
    std::printf("audio other client set-sink-volume->callback median %.2f ms (goal < 10 ms)\n", Median(clientMs));
    std::printf("audio SetVolume->callback median %.2f ms (goal < 10 ms)\n", Median(ownMs));

    // A tone at full volume keeps the meters busy, as music would.
    api.SetVolume(100);
    const std::string tone = "/tmp/brev-bench-tone-" + std::to_string(::getpid()) + ".wav";
    // The tone lasts meterSeconds + 10 seconds. That outlasts the metering time plus the 2 + 5
    // idle seconds, so it is still playing during the idle measurement.
    brev::test::RunProgram({"sox", "-n", "-r", "44100", "-b", "16", tone, "synth", std::to_string(meterSeconds + 10),
                            "sine", "440", "vol", "0.5", "remix", "1", "1"});
    brev::test::ChildProcess player = server.Spawn({"paplay", "--device=" + server.SinkName(), tone});

    const double cpuBefore = CpuSeconds();
    const auto wallBefore = Clock::now();
    auto next = wallBefore;
    int loudest = 0;
    while (Clock::now() - wallBefore < std::chrono::seconds(meterSeconds)) {
        api.UpdateChannelPeaks();
        loudest = std::max({loudest, api.GetLeftPeak(), api.GetRightPeak()});
        // Deadlines on a fixed 50 ms grid keep time spent in a read from pushing later reads back.
        next += std::chrono::milliseconds(50);
        std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    // CPU time is given as a share of one core. For example, 0.15 s of CPU over 30 s of wall time
    // prints as 0.50 %.
    const double share = (CpuSeconds() - cpuBefore) / wall * 100.0;
    std::remove(tone.c_str());
    std::printf("audio peak sampling every 50 ms for %d s: CPU %.2f %% of a core (goal < 1 %%; loudest peak seen %d)\n",
                meterSeconds, share, loudest);

    // No more reads: metering stops by itself and the process should sleep.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double idleCpuBefore = CpuSeconds();
    const auto idleBefore = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double idleWall = std::chrono::duration<double>(Clock::now() - idleBefore).count();
    std::printf("audio idle, no peak reads, 5 s (tone still playing): CPU %.3f %% of a core (goal ~0)\n",
                (CpuSeconds() - idleCpuBefore) / idleWall * 100.0);
    if (missed) std::printf("audio notices missed: %d\n", missed);
    // Only missed notices fail the run; the goals in the printed lines are reported but not
    // enforced.
    return missed ? 1 : 0;
}
