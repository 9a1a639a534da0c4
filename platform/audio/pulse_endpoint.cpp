// The default sink of the sound server, through libpulse's threaded mainloop.
//
// How the two threads meet, and why:
// - libpulse runs every callback on its own thread with the mainloop lock
//   held. Our change callback may block that thread (its receiver sends a
//   window message to the user-interface thread and waits for it), so the
//   user-interface thread must never take that lock or wait for that thread:
//   it would wait for a thread that waits for it.
// - So the user-interface side only touches atomics (the cache), a queue
//   guarded by a leaf mutex (held for a push or a swap, never across a call
//   out) and an eventfd that wakes the pulse thread. The pulse thread does
//   all libpulse work.
// - The level metering runs on a connection of its own that no thread waits
//   on (pulse_peak_tap.h): the pulse thread makes it and drops it, and each
//   peak read takes in what the server sent since the last one, under a leaf
//   lock held only for a pump that never waits.
// - Setters write the value they asked for into the cache at once, so a read
//   right after a write sees it. While such writes are in flight, sink
//   reports from the server are not copied into the cache (they may predate
//   the write); once the server has acknowledged the last write, a fresh
//   report is asked for and the cache follows the server again.

#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/endpoint.h"
#include "platform/audio/pulse_peak_tap.h"
#include "platform/audio/volume_scale.h"

namespace brev::audio {

namespace {

// Peak samples per second per channel. Readers sample every 50 ms, so one
// peak per 50 ms is all they can see; more only costs wake-ups.
constexpr uint32_t kPeakRate = 20;
// Without reads for this long the peak stream stops, so an idle program does
// not wake for audio.
constexpr std::int64_t kPeakIdleMs = 1000;
constexpr pa_usec_t kPeakIdleCheckUs = 500 * PA_USEC_PER_MSEC;
// While the metering connects, this thread takes in the server's answers at
// this pace, so the first peak is there within a read or two; once the stream
// runs, the readers take the peaks in themselves.
constexpr pa_usec_t kTapSetupStepUs = 2 * PA_USEC_PER_MSEC;
constexpr std::int64_t kTapSetupLimitMs = 5000;
constexpr pa_usec_t kFirstRetryUs = 250 * PA_USEC_PER_MSEC;
constexpr pa_usec_t kMaxRetryUs = 2000 * PA_USEC_PER_MSEC;
// How long Initialize waits for the first report of the sink.
constexpr auto kInitialReportWait = std::chrono::milliseconds(3000);

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct MainloopDeleter {
    void operator()(pa_threaded_mainloop* m) const {
        pa_threaded_mainloop_stop(m);
        pa_threaded_mainloop_free(m);
    }
};
using MainloopPtr = std::unique_ptr<pa_threaded_mainloop, MainloopDeleter>;

struct ContextDeleter {
    void operator()(pa_context* c) const {
        pa_context_set_state_callback(c, nullptr, nullptr);
        pa_context_set_subscribe_callback(c, nullptr, nullptr);
        pa_context_disconnect(c);
        pa_context_unref(c);
    }
};
using ContextPtr = std::unique_ptr<pa_context, ContextDeleter>;


// Operations are fire-and-forget here; their callbacks carry the result.
void Drop(pa_operation* op) {
    if (op) pa_operation_unref(op);
}

class TimeEvent {
public:
    TimeEvent() = default;
    TimeEvent(pa_mainloop_api* api, pa_time_event* e) : m_api(api), m_event(e) {}
    ~TimeEvent() { Reset(); }
    TimeEvent(TimeEvent&& o) noexcept : m_api(o.m_api), m_event(std::exchange(o.m_event, nullptr)) {}
    TimeEvent& operator=(TimeEvent&& o) noexcept {
        if (this != &o) {
            Reset();
            m_api = o.m_api;
            m_event = std::exchange(o.m_event, nullptr);
        }
        return *this;
    }
    TimeEvent(const TimeEvent&) = delete;
    TimeEvent& operator=(const TimeEvent&) = delete;
    explicit operator bool() const { return m_event != nullptr; }
    void Restart(pa_usec_t fromNow) {
        timeval tv{};
        pa_gettimeofday(&tv);
        pa_timeval_add(&tv, fromNow);
        m_api->time_restart(m_event, &tv);
    }
    void Reset() {
        if (m_event) m_api->time_free(std::exchange(m_event, nullptr));
    }

private:
    pa_mainloop_api* m_api = nullptr;
    pa_time_event* m_event = nullptr;
};

class IoEvent {
public:
    IoEvent() = default;
    IoEvent(pa_mainloop_api* api, pa_io_event* e) : m_api(api), m_event(e) {}
    ~IoEvent() {
        if (m_event) m_api->io_free(m_event);
    }
    IoEvent(const IoEvent&) = delete;
    IoEvent& operator=(const IoEvent&) = delete;
    IoEvent& operator=(IoEvent&& o) noexcept {
        if (this != &o) {
            if (m_event) m_api->io_free(m_event);
            m_api = o.m_api;
            m_event = std::exchange(o.m_event, nullptr);
        }
        return *this;
    }

private:
    pa_mainloop_api* m_api = nullptr;
    pa_io_event* m_event = nullptr;
};

class EventFd {
public:
    EventFd() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~EventFd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    EventFd(const EventFd&) = delete;
    EventFd& operator=(const EventFd&) = delete;
    [[nodiscard]] int Get() const { return m_fd; }
    void Signal() const {
        const std::uint64_t one = 1;
        // A full counter still wakes the reader; nothing to do on failure.
        [[maybe_unused]] const auto n = ::write(m_fd, &one, sizeof one);
    }
    void Clear() const {
        std::uint64_t value = 0;
        [[maybe_unused]] const auto n = ::read(m_fd, &value, sizeof value);
    }

private:
    int m_fd = -1;
};

static_assert(kNormalVolume == PA_VOLUME_NORM, "the scalar is a fraction of the server's normal volume");

pa_volume_t RawOf(float scalar) { return RawVolumeOf(scalar); }

float ScalarOf(const pa_cvolume& cv) {
    // A sink boosted past its normal volume reads as full volume.
    const double s = static_cast<double>(pa_cvolume_max(&cv)) / PA_VOLUME_NORM;
    return static_cast<float>(std::min(1.0, s));
}

struct Command {
    enum class Kind { SetVolume, SetMute, StartPeaks } kind = Kind::SetVolume;
    float scalar = 0.0f;
    bool mute = false;
    std::uint32_t epoch = 0;
};

// Everything shared between the two threads plus what the pulse thread owns.
// Kept apart from the endpoint object so that it can outlive it (see the
// endpoint's destructor).
class Core {
public:
    Core(IEndpoint::ChangeCallback onChange, IEndpoint::PlayingCallback onPlaying, bool keepPeaksReady)
        : m_onChange(std::move(onChange)), m_onPlaying(std::move(onPlaying)), m_keepPeaksReady(keepPeaksReady) {}
    ~Core() {
        // The thread goes first, then what it used, in reverse order of use.
        if (m_mainloop) pa_threaded_mainloop_stop(m_mainloop.get());
        m_tap.reset();
        m_context.reset();
        m_tapSetupTimer.Reset();
        m_idleTimer.Reset();
        m_retryTimer.Reset();
        m_wakeEvent = IoEvent();
    }
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    BOOL Start();
    void WaitForFirstReport();

    // --- user-interface side: never blocks on the pulse thread ---
    BOOL RequestVolume(float scalar);
    // +1 one step up, -1 one step down.
    void RequestStep(int direction);
    void RequestMute(bool mute);
    void NotePeakRead();

    std::atomic<bool> deliver{false};
    std::atomic<int> inCallback{0};

    std::atomic<bool> bound{false};
    std::atomic<float> scalar{0.0f};
    std::atomic<bool> muted{false};
    std::atomic<UINT> channels{0};
    std::atomic<bool> playing{false};
    std::array<std::atomic<float>, kMaxChannels> peaks{};

private:
    void Enqueue(const Command& c);

    // --- pulse thread ---
    static void OnWake(pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self);
    static void OnContextState(pa_context* c, void* self);
    static void OnSubscribe(pa_context* c, pa_subscription_event_type_t t, uint32_t index, void* self);
    static void OnServerInfo(pa_context* c, const pa_server_info* info, void* self);
    static void OnSinkInfo(pa_context* c, const pa_sink_info* info, int eol, void* self);
    static void OnDefaultSinkInfo(pa_context* c, const pa_sink_info* info, int eol, void* self);
    static void OnAck(pa_context* c, int success, void* self);
    static void OnRetry(pa_mainloop_api*, pa_time_event*, const timeval*, void* self);
    static void OnPeakIdleCheck(pa_mainloop_api*, pa_time_event*, const timeval*, void* self);
    static void OnTapSetup(pa_mainloop_api*, pa_time_event*, const timeval*, void* self);

    void Connect();
    void ConnectionLost();
    void Unbind();
    void SwitchAway();
    void QueryDefaultSink();
    void Apply(const pa_sink_info& info);
    void Run(const Command& c);
    void Delivered(BOOL isMuted, float value);
    void NotePlaying(bool isPlaying);
    // `paused`: only made ready (KeepPeaksReady), not started.
    void StartPeaks(bool paused = false);
    void ResumePeaks();
    void PausePeaks();
    void ArmIdleCheck();
    void StopPeaks();
    void DropTap();
    void ZeroPeaks();
    void SignalFirstReport();
    void FinishWrite();

    IEndpoint::ChangeCallback m_onChange;
    IEndpoint::PlayingCallback m_onPlaying;
    const bool m_keepPeaksReady;

    MainloopPtr m_mainloop;
    pa_mainloop_api* m_api = nullptr;
    EventFd m_wake;
    IoEvent m_wakeEvent;
    TimeEvent m_retryTimer;
    TimeEvent m_idleTimer;
    TimeEvent m_tapSetupTimer;
    ContextPtr m_context;

    // The metering, on a connection of its own (pulse_peak_tap.h). Readers on
    // any thread pump it and this thread makes and drops it, each under this
    // leaf lock, held for a pump that never waits.
    std::mutex m_tapMutex;
    std::unique_ptr<PeakTap> m_tap;
    std::int64_t m_tapBegunMs = 0;  // pulse thread

    // Writers of the cache (and the pending count) take this leaf lock.
    std::mutex m_cacheMutex;
    int m_pendingWrites = 0;
    std::uint32_t m_epoch = 0;  // bumped when a connection is lost

    std::mutex m_queueMutex;
    std::vector<Command> m_queue;

    std::atomic<bool> m_peaksActive{false};
    std::atomic<std::int64_t> m_lastPeakReadMs{0};

    std::mutex m_firstMutex;
    std::condition_variable m_firstCv;
    bool m_firstReportDone = false;

    // Pulse-thread state.
    bool m_lost = false;
    pa_usec_t m_retryDelay = kFirstRetryUs;
    uint32_t m_sinkIndex = PA_INVALID_INDEX;
    std::string m_sinkName;
    // The default sink last asked about; an answer about another one is
    // about a default that has changed again since.
    std::string m_wantedSink;
    // The next report is of another device than the last one delivered.
    bool m_switching = false;
    std::string m_monitorName;
    pa_channel_map m_channelMap{};
    pa_cvolume m_sinkVolume{};
    bool m_haveSeen = false;
    pa_cvolume m_lastVolume{};
    bool m_lastMute = false;
};

BOOL Core::Start() {
    if (m_wake.Get() < 0) return FALSE;
    m_mainloop.reset(pa_threaded_mainloop_new());
    if (!m_mainloop) return FALSE;
    m_api = pa_threaded_mainloop_get_api(m_mainloop.get());
    // No thread runs yet, so these need no lock.
    m_wakeEvent = IoEvent(m_api, m_api->io_new(m_api, m_wake.Get(), PA_IO_EVENT_INPUT, &Core::OnWake, this));
    Connect();
    // On failure the destructor frees what was made, the loop last.
    return pa_threaded_mainloop_start(m_mainloop.get()) < 0 ? FALSE : TRUE;
}

void Core::WaitForFirstReport() {
    // Bounded: this runs on the user-interface thread, which must never wait
    // on the pulse thread for long. No change is delivered before it ends.
    std::unique_lock lock(m_firstMutex);
    m_firstCv.wait_for(lock, kInitialReportWait, [this] { return m_firstReportDone; });
}

void Core::SignalFirstReport() {
    {
        std::lock_guard lock(m_firstMutex);
        if (m_firstReportDone) return;
        m_firstReportDone = true;
    }
    m_firstCv.notify_all();
}

BOOL Core::RequestVolume(float value) {
    std::uint32_t epoch = 0;
    {
        std::lock_guard lock(m_cacheMutex);
        if (!bound.load()) return FALSE;
        // What the server will report for it, so reads agree before and after.
        value = ScalarOfRaw(RawOf(value));
        ++m_pendingWrites;
        scalar.store(value);
        epoch = m_epoch;
    }
    Enqueue({Command::Kind::SetVolume, value, false, epoch});
    return TRUE;
}

void Core::RequestStep(int direction) {
    std::uint32_t epoch = 0;
    float value = 0.0f;
    {
        std::lock_guard lock(m_cacheMutex);
        if (!bound.load()) return;
        // In whole server units from the level the last write left: a
        // fraction rounded on each step would creep one way.
        const std::uint32_t raw = RawOf(scalar.load());
        value = ScalarOfRaw(direction > 0 ? StepUpFrom(raw) : StepDownFrom(raw));
        ++m_pendingWrites;
        scalar.store(value);
        epoch = m_epoch;
    }
    Enqueue({Command::Kind::SetVolume, value, false, epoch});
}

void Core::RequestMute(bool mute) {
    std::uint32_t epoch = 0;
    {
        std::lock_guard lock(m_cacheMutex);
        if (!bound.load()) return;
        ++m_pendingWrites;
        muted.store(mute);
        epoch = m_epoch;
    }
    Enqueue({Command::Kind::SetMute, 0.0f, mute, epoch});
}

void Core::NotePeakRead() {
    m_lastPeakReadMs.store(NowMs());
    if (bound.load() && !m_peaksActive.exchange(true)) Enqueue({Command::Kind::StartPeaks, 0.0f, false, 0});
    // The peaks the server sent since the last read wait in the tap's socket.
    std::lock_guard lock(m_tapMutex);
    if (!m_tap) return;
    m_tap->Pump();
    if (m_tap->Failed()) {
        // Its source or connection went away: the next read starts anew.
        m_tap.reset();
        m_peaksActive.store(false);
    }
}

void Core::Enqueue(const Command& c) {
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(c);
    }
    m_wake.Signal();
}

// ---------------------------------------------------------------- pulse thread

void Core::OnWake(pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self) {
    auto* core = static_cast<Core*>(self);
    core->m_wake.Clear();
    std::vector<Command> work;
    {
        std::lock_guard lock(core->m_queueMutex);
        work.swap(core->m_queue);
    }
    for (const Command& c : work) core->Run(c);
}

void Core::Run(const Command& c) {
    if (c.kind == Command::Kind::StartPeaks) {
        StartPeaks();
        return;
    }
    {
        std::lock_guard lock(m_cacheMutex);
        // Written before the connection was lost: its count went with it.
        if (c.epoch != m_epoch) return;
    }
    pa_operation* op = nullptr;
    if (m_context && m_sinkIndex != PA_INVALID_INDEX) {
        if (c.kind == Command::Kind::SetVolume) {
            pa_cvolume cv = m_sinkVolume;
            // Scaling keeps the balance between the channels.
            pa_cvolume_scale(&cv, RawOf(c.scalar));
            m_sinkVolume = cv;
            op = pa_context_set_sink_volume_by_index(m_context.get(), m_sinkIndex, &cv, &Core::OnAck, this);
        } else {
            op = pa_context_set_sink_mute_by_index(m_context.get(), m_sinkIndex, c.mute ? 1 : 0, &Core::OnAck, this);
        }
    }
    if (op) {
        Drop(op);
    } else {
        FinishWrite();  // could not be sent; let the cache follow the server again
    }
}

void Core::OnAck(pa_context*, int, void* self) { static_cast<Core*>(self)->FinishWrite(); }

void Core::FinishWrite() {
    int left = 0;
    {
        std::lock_guard lock(m_cacheMutex);
        if (m_pendingWrites > 0) --m_pendingWrites;
        left = m_pendingWrites;
    }
    if (left != 0 || !m_context) return;
    // The last write is through: the next report shows the server's state.
    if (m_sinkIndex != PA_INVALID_INDEX) {
        Drop(pa_context_get_sink_info_by_index(m_context.get(), m_sinkIndex, &Core::OnSinkInfo, this));
    } else {
        QueryDefaultSink();
    }
}

void Core::Connect() {
    m_lost = false;
    m_context.reset(pa_context_new(m_api, "Brevilune"));
    if (!m_context) {
        ConnectionLost();
        return;
    }
    pa_context_set_state_callback(m_context.get(), &Core::OnContextState, this);
    // No autospawn: a server that is not there is waited for, not started.
    if (pa_context_connect(m_context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) ConnectionLost();
}

void Core::OnContextState(pa_context* c, void* self) {
    auto* core = static_cast<Core*>(self);
    switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY:
        core->m_retryDelay = kFirstRetryUs;
        pa_context_set_subscribe_callback(c, &Core::OnSubscribe, self);
        Drop(pa_context_subscribe(
            c, static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER), nullptr,
            nullptr));
        core->QueryDefaultSink();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        core->ConnectionLost();
        break;
    default:
        break;
    }
}

void Core::ConnectionLost() {
    if (m_lost) return;
    m_lost = true;
    Unbind();
    {
        std::lock_guard lock(m_cacheMutex);
        m_pendingWrites = 0;  // the server will not answer them now
        ++m_epoch;
    }
    SignalFirstReport();
    // The dead context is freed by the retry, outside its own callback.
    if (!m_retryTimer) {
        timeval tv{};
        pa_gettimeofday(&tv);
        pa_timeval_add(&tv, m_retryDelay);
        m_retryTimer = TimeEvent(m_api, m_api->time_new(m_api, &tv, &Core::OnRetry, this));
    } else {
        m_retryTimer.Restart(m_retryDelay);
    }
    m_retryDelay = std::min(m_retryDelay * 2, kMaxRetryUs);
}

void Core::OnRetry(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    // Time events fire once; the next loss arms this one again.
    static_cast<Core*>(self)->Connect();
}

void Core::Unbind() {
    StopPeaks();
    NotePlaying(false);
    m_sinkIndex = PA_INVALID_INDEX;
    m_sinkName.clear();
    m_switching = true;
    {
        std::lock_guard lock(m_cacheMutex);
        bound.store(false);
        scalar.store(0.0f);
        muted.store(false);
        channels.store(0);
    }
}

void Core::SwitchAway() {
    // The metering listens to the old device's monitor: the next read starts
    // it on the new one's. The cache keeps the old device's values until the
    // new one's report, a moment later, so no reader sees a 0 in between.
    StopPeaks();
    m_sinkIndex = PA_INVALID_INDEX;
    m_sinkName.clear();
    m_switching = true;
}

void Core::QueryDefaultSink() {
    if (m_context) Drop(pa_context_get_server_info(m_context.get(), &Core::OnServerInfo, this));
}

void Core::OnServerInfo(pa_context* c, const pa_server_info* info, void* self) {
    auto* core = static_cast<Core*>(self);
    if (!info || !info->default_sink_name || !*info->default_sink_name) {
        core->SignalFirstReport();  // no sink yet; a new one will be noticed
        return;
    }
    // Still the device we follow: the server's event was about something
    // else (its default source, say).
    if (core->m_sinkIndex != PA_INVALID_INDEX && core->m_sinkName == info->default_sink_name) return;
    core->m_wantedSink = info->default_sink_name;
    Drop(pa_context_get_sink_info_by_name(c, info->default_sink_name, &Core::OnDefaultSinkInfo, self));
}

void Core::OnDefaultSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
    auto* core = static_cast<Core*>(self);
    if (eol < 0) core->SignalFirstReport();  // the sink went away before we asked
    if (eol != 0 || !info || !info->name) return;
    if (core->m_wantedSink != info->name) return;  // the default has changed again since
    // The user chose another device (headphones plugged in, a headset, HDMI):
    // from now on the keys, the slider and the meters act on that one. The
    // old device keeps the volume it has.
    if (core->m_sinkIndex != PA_INVALID_INDEX && core->m_sinkIndex != info->index) core->SwitchAway();
    core->Apply(*info);
}

void Core::OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
    auto* core = static_cast<Core*>(self);
    if (eol < 0) core->SignalFirstReport();  // the sink went away before we asked
    if (eol != 0 || !info) return;
    core->Apply(*info);
}

void Core::Apply(const pa_sink_info& info) {
    if (m_sinkIndex != PA_INVALID_INDEX && info.index != m_sinkIndex) return;  // a stale answer
    const bool switched = m_switching;
    m_switching = false;
    m_sinkIndex = info.index;
    m_sinkName = info.name ? info.name : "";
    m_monitorName = info.monitor_source_name ? info.monitor_source_name : "";
    m_channelMap = info.channel_map;
    const float value = ScalarOf(info.volume);
    const bool isMuted = info.mute != 0;
    {
        std::lock_guard lock(m_cacheMutex);
        // A write still on its way keeps the value it asked for in the
        // cache; the volume a step or a new level is scaled from is always
        // the device's own, above all a device just switched to.
        if (m_pendingWrites == 0 || switched) m_sinkVolume = info.volume;
        if (m_pendingWrites == 0) {
            scalar.store(value);
            muted.store(isMuted);
        }
        channels.store(std::min<UINT>(info.volume.channels, kMaxChannels));
        bound.store(true);
    }
    // Another device: the popups show its level only when it differs from
    // the level they last showed; a change of balance alone is no news
    // there, since it is another device's balance.
    const bool changed =
        m_haveSeen && (switched ? ScalarOf(m_lastVolume) != value || m_lastMute != isMuted
                                : !pa_cvolume_equal(&m_lastVolume, &info.volume) || m_lastMute != isMuted);
    m_lastVolume = info.volume;
    m_lastMute = isMuted;
    m_haveSeen = true;
    SignalFirstReport();
    if (changed) Delivered(isMuted ? TRUE : FALSE, value);
    // Running: some stream that is not paused plays into it. Streams that
    // only listen to its monitor (our peaks) do not count.
    const bool running = info.state == PA_SINK_RUNNING;
    if (m_keepPeaksReady) {
        // The measurement waits, paused, on every device followed; it runs
        // again the moment something plays, before the reader even hears of
        // it, so the first peaks are not a block of the device late.
        bool haveTap = false;
        {
            std::lock_guard lock(m_tapMutex);
            haveTap = m_tap != nullptr;
        }
        if (!haveTap) StartPeaks(!running);
        else if (running) ResumePeaks();
    }
    NotePlaying(running);
}

void Core::NotePlaying(bool isPlaying) {
    if (playing.exchange(isPlaying) == isPlaying) return;
    inCallback.fetch_add(1);
    if (deliver.load() && m_onPlaying) m_onPlaying(isPlaying ? TRUE : FALSE);
    inCallback.fetch_sub(1);
}

void Core::Delivered(BOOL isMuted, float value) {
    // Counted before the flag is read, so a destructor that clears the flag
    // and then sees no callback running knows none will start.
    inCallback.fetch_add(1);
    if (deliver.load() && m_onChange) m_onChange(isMuted, value);
    inCallback.fetch_sub(1);
}

void Core::OnSubscribe(pa_context* c, pa_subscription_event_type_t t, uint32_t index, void* self) {
    auto* core = static_cast<Core*>(self);
    const auto facility = t & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto type = t & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    const bool bound = core->m_sinkIndex != PA_INVALID_INDEX;
    if (facility == PA_SUBSCRIPTION_EVENT_SINK) {
        if (bound && index == core->m_sinkIndex) {
            if (type == PA_SUBSCRIPTION_EVENT_CHANGE) {
                Drop(pa_context_get_sink_info_by_index(c, index, &Core::OnSinkInfo, self));
            } else if (type == PA_SUBSCRIPTION_EVENT_REMOVE) {
                // Our device is gone; carry on with whatever is the default now.
                core->Unbind();
                core->QueryDefaultSink();
            }
        } else if (!bound && type == PA_SUBSCRIPTION_EVENT_NEW) {
            core->QueryDefaultSink();
        }
    } else if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        // The default device may have changed: followed at once, bound or not.
        core->QueryDefaultSink();
    }
}

void Core::StartPeaks(bool paused) {
    bool havePaused = false;
    {
        std::lock_guard lock(m_tapMutex);
        if (m_tap) {
            havePaused = m_tap->Paused();
            if (!havePaused) return;
        }
    }
    if (havePaused) {
        if (!paused) ResumePeaks();
        return;
    }
    if (!m_context || m_sinkIndex == PA_INVALID_INDEX || m_monitorName.empty() || !pa_channel_map_valid(&m_channelMap)) {
        m_peaksActive.store(false);
        return;
    }
    char map[PA_CHANNEL_MAP_SNPRINT_MAX];
    pa_channel_map_snprint(map, sizeof map, &m_channelMap);
    auto tap = std::make_unique<PeakTap>(peaks);
    if (!tap->Begin(m_monitorName, map, kPeakRate, paused)) {
        m_peaksActive.store(false);
        return;
    }
    {
        std::lock_guard lock(m_tapMutex);
        m_tap = std::move(tap);
    }
    m_tapBegunMs = NowMs();
    if (!m_tapSetupTimer) {
        timeval tv{};
        pa_gettimeofday(&tv);
        pa_timeval_add(&tv, kTapSetupStepUs);
        m_tapSetupTimer = TimeEvent(m_api, m_api->time_new(m_api, &tv, &Core::OnTapSetup, this));
    } else {
        m_tapSetupTimer.Restart(kTapSetupStepUs);
    }
    if (paused) {
        m_peaksActive.store(false);  // the first read resumes it
        return;
    }
    ArmIdleCheck();
}

void Core::ArmIdleCheck() {
    if (!m_idleTimer) {
        timeval tv{};
        pa_gettimeofday(&tv);
        pa_timeval_add(&tv, kPeakIdleCheckUs);
        m_idleTimer = TimeEvent(m_api, m_api->time_new(m_api, &tv, &Core::OnPeakIdleCheck, this));
    } else {
        m_idleTimer.Restart(kPeakIdleCheckUs);
    }
}

void Core::ResumePeaks() {
    {
        std::lock_guard lock(m_tapMutex);
        if (!m_tap || !m_tap->Paused()) return;
        m_tap->Pause(false);
    }
    m_peaksActive.store(true);
    // A reader is on its way (the playing notice wakes it): the idle check
    // counts from now, and pauses the measurement again if none comes.
    m_lastPeakReadMs.store(NowMs());
    ArmIdleCheck();
}

void Core::PausePeaks() {
    {
        std::lock_guard lock(m_tapMutex);
        if (m_tap) m_tap->Pause(true);
    }
    m_idleTimer.Reset();
    m_peaksActive.store(false);  // the next read resumes it
}

void Core::OnTapSetup(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* core = static_cast<Core*>(self);
    bool again = false;
    bool drop = false;
    {
        std::lock_guard lock(core->m_tapMutex);
        if (!core->m_tap) return;
        core->m_tap->Pump();
        drop = core->m_tap->Failed() || (!core->m_tap->Streaming() && NowMs() - core->m_tapBegunMs > kTapSetupLimitMs);
        again = !drop && !core->m_tap->Streaming();
    }
    // Time events fire once: armed again only while the stream is on its way.
    if (drop) core->DropTap();
    else if (again) core->m_tapSetupTimer.Restart(kTapSetupStepUs);
}

void Core::DropTap() {
    {
        std::lock_guard lock(m_tapMutex);
        m_tap.reset();
    }
    m_tapSetupTimer.Reset();
    ZeroPeaks();
    m_peaksActive.store(false);  // the next read starts a new one
}

void Core::StopPeaks() {
    DropTap();
    m_idleTimer.Reset();
}

void Core::ZeroPeaks() {
    for (auto& p : peaks) p.store(0.0f);
}

void Core::OnPeakIdleCheck(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* core = static_cast<Core*>(self);
    bool failed = false;
    {
        std::lock_guard lock(core->m_tapMutex);
        failed = core->m_tap && core->m_tap->Failed();
    }
    if (!failed && core->m_keepPeaksReady && NowMs() - core->m_lastPeakReadMs.load() > kPeakIdleMs) {
        // Nobody reads: paused, the server sends nothing more, and the
        // measurement is ready for the next sound.
        core->PausePeaks();
        return;
    }
    if (failed || NowMs() - core->m_lastPeakReadMs.load() > kPeakIdleMs) {
        // Closing the tap's connection ends the stream on the server at once,
        // though nobody reads the socket any more.
        core->StopPeaks();
        return;  // the timer stays disarmed until the stream starts again
    }
    // Read lately: looked at again when the last read will be a pause long,
    // so a reader sampling every 50 ms wakes this thread once a second.
    const std::int64_t dueMs = core->m_lastPeakReadMs.load() + kPeakIdleMs + 1 - NowMs();
    core->m_idleTimer.Restart(static_cast<pa_usec_t>(std::max<std::int64_t>(dueMs, 1)) * PA_USEC_PER_MSEC);
}

// ----------------------------------------------------------------- the endpoint

class PulseEndpoint final : public IEndpoint {
public:
    PulseEndpoint() = default;
    ~PulseEndpoint() override;
    PulseEndpoint(const PulseEndpoint&) = delete;
    PulseEndpoint& operator=(const PulseEndpoint&) = delete;

    BOOL Initialize(ChangeCallback onChange) override;
    void SetPlayingCallback(PlayingCallback onPlaying) override { m_onPlaying = std::move(onPlaying); }
    void KeepPeaksReady() override { m_keepPeaksReady = true; }
    [[nodiscard]] float GetScalar() const override { return m_core ? m_core->scalar.load() : 0.0f; }
    BOOL SetScalar(float value) override;
    void StepUp() override {
        if (m_core) m_core->RequestStep(+1);
    }
    void StepDown() override {
        if (m_core) m_core->RequestStep(-1);
    }
    [[nodiscard]] BOOL GetMute() const override { return m_core && m_core->muted.load() ? TRUE : FALSE; }
    void SetMute(BOOL mute) override {
        if (m_core) m_core->RequestMute(mute != FALSE);
    }
    [[nodiscard]] float GetPeak() override;
    [[nodiscard]] UINT GetChannelCount() override { return m_core ? m_core->channels.load() : 0; }
    UINT GetChannelPeaks(float* out, UINT count) override;
    [[nodiscard]] BOOL IsPlaying() const override { return m_core && m_core->playing.load() ? TRUE : FALSE; }

private:
    PlayingCallback m_onPlaying;
    bool m_keepPeaksReady = false;
    std::unique_ptr<Core> m_core;
};

PulseEndpoint::~PulseEndpoint() {
    if (!m_core) return;
    m_core->deliver.store(false);
    // A callback in flight may be waiting for this very thread (a message
    // sent to one of our windows). Stopping the pulse thread now would wait
    // for it for ever, so give it a moment, and if it is still stuck leave
    // the connection to the end of the process rather than hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (m_core->inCallback.load() != 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            [[maybe_unused]] Core* leftToProcessExit = m_core.release();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_core.reset();
}

BOOL PulseEndpoint::Initialize(ChangeCallback onChange) {
    if (m_core) return TRUE;
    auto core = std::make_unique<Core>(std::move(onChange), std::move(m_onPlaying), m_keepPeaksReady);
    if (!core->Start()) return FALSE;
    core->WaitForFirstReport();
    core->deliver.store(true);
    m_core = std::move(core);
    return TRUE;
}

BOOL PulseEndpoint::SetScalar(float value) {
    if (!m_core || !(value >= 0.0f && value <= 1.0f)) return FALSE;
    return m_core->RequestVolume(value);
}

float PulseEndpoint::GetPeak() {
    if (!m_core) return 0.0f;
    // Nothing plays into the device: its monitor carries silence. Nothing is
    // measured for it, and a tap still open closes a second after the last
    // read that found something playing.
    if (!m_core->playing.load()) return 0.0f;
    m_core->NotePeakRead();
    float loudest = 0.0f;
    const UINT n = m_core->channels.load();
    for (UINT ch = 0; ch < n; ++ch) loudest = std::max(loudest, m_core->peaks[ch].load());
    return loudest;
}

UINT PulseEndpoint::GetChannelPeaks(float* out, UINT count) {
    if (!m_core) return 0;
    const UINT n = std::min(count, m_core->channels.load());
    const bool playingNow = m_core->playing.load();
    if (playingNow) m_core->NotePeakRead();
    for (UINT ch = 0; ch < n; ++ch) out[ch] = playingNow ? m_core->peaks[ch].load() : 0.0f;
    return n;
}

}  // namespace

std::unique_ptr<IEndpoint> CreatePulseEndpoint() { return std::make_unique<PulseEndpoint>(); }

}  // namespace brev::audio
