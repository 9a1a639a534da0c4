// BrevMeters on a private desktop: its CPU share while a tone plays on both
// channels and while nothing plays, its wake-ups in silence, its resident
// memory, and how soon a tone lights the left meter, from rest and awake.

#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/messages/program_messages.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/agent/bench_desktop.h"
#include "tests/support/process/proc_stats.h"
#include "tests/support/xserver/screen_probe.h"

using namespace brev::test;
using Clock = std::chrono::steady_clock;

namespace {

// The process's CPU share over `seconds`, in percent of one core, and the
// wake-ups a second of each of its threads meanwhile, and of all together.
double CpuShare(pid_t pid, double seconds, std::string* wakeups = nullptr, double* allWakeups = nullptr) {
    const double cpu0 = CpuSeconds(pid);
    const auto woken0 = WakeupsByThread(pid);
    const auto w0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double wall = std::chrono::duration<double>(Clock::now() - w0).count();
    const auto woken1 = WakeupsByThread(pid);
    if (wakeups) *wakeups = WakeupRates(woken0, woken1, wall);
    if (allWakeups) {
        long long all = 0;
        for (const auto& [name, n] : woken1) all += n - (woken0.count(name) ? woken0.at(name) : 0);
        *allWakeups = static_cast<double>(all) / wall;
    }
    return 100.0 * (CpuSeconds(pid) - cpu0) / wall;
}

// A stream of this process's own into the sink, 10 ms at a time: silence
// until Tone(), then a 440 Hz sine on both channels. It knows the moment its
// first non-silent sample goes to the server.
class StreamPlayer {
public:
    StreamPlayer(const std::string& server, const std::string& sink, bool tone) : m_tone(tone) {
        m_thread = std::thread([this, server, sink] { Run(server, sink); });
    }
    ~StreamPlayer() {
        m_stop.store(true);
        m_thread.join();
    }
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    void Tone() { m_tone.store(true); }
    // The stream could not be made.
    [[nodiscard]] bool Failed() const { return m_failed.load(); }
    // Whether, and when, the first non-silent sample was written.
    [[nodiscard]] bool ToneWritten() const { return m_toneAtNs.load() != 0; }
    [[nodiscard]] Clock::time_point ToneAt() const {
        return Clock::time_point(std::chrono::nanoseconds(m_toneAtNs.load()));
    }

private:
    static constexpr unsigned kRate = 44100;
    static constexpr unsigned kChunk = kRate / 100;  // 10 ms

    void Run(const std::string& server, const std::string& sink) {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 2};
        // A short buffer: what is written plays within 20 ms, silence
        // queued before the tone included.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(20000, &spec));
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        int error = 0;
        pa_simple* stream = pa_simple_new(server.c_str(), "bench_meters", PA_STREAM_PLAYBACK, sink.c_str(), "tone",
                                          &spec, nullptr, &attr, &error);
        if (!stream) {
            std::fprintf(stderr, "no playback stream: %s\n", pa_strerror(error));
            m_failed.store(true);
            return;
        }
        std::vector<int16_t> chunk(2 * kChunk);
        std::uint64_t frame = 0;
        while (!m_stop.load()) {
            const bool tone = m_tone.load();
            for (unsigned i = 0; i < kChunk; ++i, ++frame) {
                const double v = tone ? 0.5 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(frame) / kRate) : 0.0;
                chunk[2 * i] = chunk[2 * i + 1] = static_cast<int16_t>(v * 32767.0);
            }
            if (tone && m_toneAtNs.load() == 0) {
                m_toneAtNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     Clock::now().time_since_epoch())
                                     .count());
            }
            // Blocks while the buffer is full: the stream keeps its own pace.
            if (pa_simple_write(stream, chunk.data(), chunk.size() * sizeof(int16_t), &error) < 0) break;
        }
        pa_simple_free(stream);
    }

    std::atomic<bool> m_tone;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
    std::atomic<std::int64_t> m_toneAtNs{0};
    std::thread m_thread;
};

// How many pixels of two reads of the same region differ in colour; the
// fourth byte of each pixel carries no colour and may hold anything.
int DifferentPixels(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return -1;
    int different = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            const int delta = static_cast<unsigned char>(a[i + c]) - static_cast<unsigned char>(b[i + c]);
            if (delta > 24 || delta < -24) {
                ++different;
                break;
            }
        }
    }
    return different;
}

// The meter shows a lit bar: more than a few pixels differ from silence.
bool Lit(const std::string& now, const std::string& silent) { return DifferentPixels(now, silent) > 8; }

// From the first non-silent sample written into the sink to the first frame
// of the left meter that is not the silent one, over `rounds` tones. Awake:
// a silent stream plays before each tone, so the meters' cycle runs; else
// nothing plays before it and the cycle rests.
std::vector<double> WakeTimes(const AgentSession& s, const ScreenProbe& leftMeter, const std::string& silent,
                              bool awake, int rounds) {
    std::vector<double> times;
    std::unique_ptr<StreamPlayer> keepAwake;
    if (awake) keepAwake = std::make_unique<StreamPlayer>(s.pulse.ServerAddress(), s.pulse.SinkName(), false);
    for (int round = 0; round < rounds; ++round) {
        // Settled: the meter shows silence and, from rest, the cycle and its
        // measurement have paused (a second without reads, and some).
        WaitFor([&] { return !Lit(leftMeter.Read(), silent); });
        std::this_thread::sleep_for(std::chrono::milliseconds(awake ? 500 : 2500));
        std::unique_ptr<StreamPlayer> tone;
        if (awake) {
            keepAwake->Tone();
        } else {
            tone = std::make_unique<StreamPlayer>(s.pulse.ServerAddress(), s.pulse.SinkName(), true);
        }
        StreamPlayer& player = awake ? *keepAwake : *tone;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        bool lit = false;
        while (!player.Failed() && Clock::now() < deadline) {
            if (player.ToneWritten() && Lit(leftMeter.Read(), silent)) {
                lit = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (lit) times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - player.ToneAt()).count());
        // The tone ends with its stream; the silent one starts anew.
        if (awake) {
            keepAwake.reset();
            keepAwake = std::make_unique<StreamPlayer>(s.pulse.ServerAddress(), s.pulse.SinkName(), false);
        }
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    BenchDesktop desktop(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    if (!desktop.Ready()) return 1;
    AgentSession& s = desktop.session;
    s.WriteSettings("[Meter_Settings]\nSkinName=Nocturne.ini\nMeter_PosX=400\nMeter_PosY=300\n");
    // The monitor the meters read follows the sink's volume: full volume
    // gives full-scale peaks, so both meters move over their whole range.
    s.pulse.SetSinkVolume({"100%"});
    auto meters = s.SpawnMeters();
    if (!meters->started() || !WaitFor([&] { return s.FindsWindow(brev::kMetersTitle); }, std::chrono::seconds(15))) {
        std::fprintf(stderr, "the meters did not start\n");
        return 1;
    }
    // A tone on both channels whose loudness keeps changing, so every cycle
    // has a new frame to draw on each meter.
    const std::string tone = s.install.file("tone.wav");
    const std::string length = std::to_string(2 * static_cast<int>(seconds) + 10);
    if (RunProgram({"sox", "-n", "-r", "44100", "-c", "2", tone, "synth", length, "sine", "440", "sine", "660",
                    "tremolo", "3", "95"}) != 0) {
        std::fprintf(stderr, "sox could not make the tone\n");
        return 1;
    }
    auto player =
        std::make_unique<ChildProcess>(std::vector<std::string>{"paplay", "-d", s.pulse.SinkName(), tone},
                                       s.pulse.Environment());
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the stream under way
    std::string playingWakeups;
    double playingAll = 0;
    const double playing = CpuShare(meters->pid(), seconds, &playingWakeups, &playingAll);
    // The same with a compositing manager, as most desktops run one: the
    // layers then need no shape cut to their visible pixels at each frame.
    ChildProcess compositor({"xcompmgr"}, s.Environment());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::string compositedWakeups;
    double compositedAll = -1;
    const double composited =
        compositor.IsRunning() ? CpuShare(meters->pid(), seconds, &compositedWakeups, &compositedAll) : -1.0;
    player->Terminate();
    compositor.Terminate();
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the peak stream falls silent
    std::string silentWakeups;
    double silentAll = 0;
    const double silent = CpuShare(meters->pid(), seconds, &silentWakeups, &silentAll);
    // The tremolo tone (440 + 660 Hz, its loudness swinging three times a
    // second) without and with a compositing manager, and silence.
    std::printf("meters_cpu_pct=%.2f wakeups_per_s=%.1f composited_cpu_pct=%.2f composited_wakeups_per_s=%.1f "
                "silent_cpu_pct=%.2f silent_wakeups_per_s=%.1f (goal <= 0.6 %%, <= 25 a second; silence 0)\n",
                playing, playingAll, composited, compositedAll, silent, silentAll);
    std::printf("meters CPU while a tone plays on both channels for %.0f s: %.3f %% of a core (goal < 1 %%)\n",
                seconds, playing);
    std::printf("meters wake-ups a second per thread while the tone plays: %s\n", playingWakeups.c_str());
    if (composited >= 0) {
        std::printf("meters CPU while a tone plays, with a compositor, for %.0f s: %.3f %% of a core (goal < 1 %%)\n",
                    seconds, composited);
        std::printf("meters wake-ups a second per thread while the tone plays, with a compositor: %s\n",
                    compositedWakeups.c_str());
    } else {
        std::printf("meters CPU with a compositor: not measured (xcompmgr did not run)\n");
    }
    std::printf("meters CPU while nothing plays for %.0f s: %.3f %% of a core (goal < 0.2 %%)\n", seconds, silent);
    std::printf("meters wake-ups a second per thread while nothing plays: %s (goal 0)\n", silentWakeups.c_str());
    std::printf("meters resident memory: %.1f MiB (goal < 40 MiB)\n",
                static_cast<double>(ResidentKiB(meters->pid())) / 1024.0);

    // Nocturne's left meter: 120 x 10 at (16, 14) on the plate.
    const ScreenProbe leftMeter(s.x.display(), 400 + 16, 300 + 14, 120, 10);
    const std::string silentMeter = leftMeter.Read();
    constexpr int kRounds = 20;
    const std::vector<double> fromRest = WakeTimes(s, leftMeter, silentMeter, false, kRounds);
    const std::vector<double> awake = WakeTimes(s, leftMeter, silentMeter, true, kRounds);
    std::printf("meters_wake_ms median=%.1f p95=%.1f (from rest, %zu of %d tones lit the left meter)\n",
                Median(fromRest), Percentile95(fromRest), fromRest.size(), kRounds);
    std::printf("meters_wake_awake_ms median=%.1f p95=%.1f (kept awake by a silent stream, %zu of %d)\n",
                Median(awake), Percentile95(awake), awake.size(), kRounds);
    std::printf("meters wake from rest against awake: median +%.1f ms, p95 +%.1f ms (goal within 60 ms)\n",
                Median(fromRest) - Median(awake), Percentile95(fromRest) - Percentile95(awake));
    s.PostToWindow(brev::kMetersTitle, brev::WM_METERS_CLOSE);
    meters->Wait(std::chrono::seconds(5));
    return 0;
}
