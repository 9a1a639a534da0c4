#include "platform/audio/pulse_peak_tap.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brev::audio {

namespace {

// Enough rounds to take in a second of queued peaks and send what they owe;
// a bound, so a reader never spins on a busy connection.
constexpr int kMaxRounds = 64;

struct LoopDeleter {
    void operator()(pa_mainloop* m) const { pa_mainloop_free(m); }
};

struct ContextDeleter {
    void operator()(pa_context* c) const {
        pa_context_set_state_callback(c, nullptr, nullptr);
        // Closes the socket: the server ends the stream with the connection.
        pa_context_disconnect(c);
        pa_context_unref(c);
    }
};

struct StreamDeleter {
    void operator()(pa_stream* s) const {
        pa_stream_set_read_callback(s, nullptr, nullptr);
        pa_stream_set_state_callback(s, nullptr, nullptr);
        pa_stream_set_suspended_callback(s, nullptr, nullptr);
        pa_stream_unref(s);
    }
};

}  // namespace

struct PeakTap::State {
    explicit State(Peaks& p) : peaks(p) {}
    ~State() {
        // The stream before its connection, the connection before its loop.
        stream.reset();
        context.reset();
        loop.reset();
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    Peaks& peaks;
    std::unique_ptr<pa_mainloop, LoopDeleter> loop;
    std::unique_ptr<pa_context, ContextDeleter> context;
    std::unique_ptr<pa_stream, StreamDeleter> stream;
    std::string monitor;
    pa_channel_map map{};
    unsigned rate = 0;
    bool streaming = false;
    bool failed = false;
    bool paused = false;

    void ZeroPeaks() {
        for (auto& p : peaks) p.store(0.0f);
    }

    // The connection or the stream has gone: nothing plays through this tap.
    void Lost() {
        failed = true;
        streaming = false;
        ZeroPeaks();
    }

    void OpenStream() {
        const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, rate, map.channels};
        stream.reset(pa_stream_new(context.get(), "Brevilune peaks", &format, &map));
        if (!stream) {
            failed = true;
            return;
        }
        pa_stream_set_read_callback(stream.get(), &State::OnData, this);
        pa_stream_set_suspended_callback(stream.get(), &State::OnSuspended, this);
        pa_stream_set_state_callback(stream.get(), &State::OnStreamState, this);
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(pa_frame_size(&format));  // one frame: every peak as it comes
        // DONT_INHIBIT_AUTO_SUSPEND: a device with nothing playing may still
        // suspend, paused stream or not, and then costs the server nothing.
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_PEAK_DETECT | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE |
            PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND | (paused ? PA_STREAM_START_CORKED : 0));
        if (pa_stream_connect_record(stream.get(), monitor.c_str(), &attr, flags) < 0) failed = true;
    }

    static void OnContextState(pa_context* c, void* self) {
        auto* s = static_cast<State*>(self);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            if (!s->stream) s->OpenStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            s->Lost();
            break;
        default:
            break;
        }
    }

    static void OnStreamState(pa_stream* stream, void* self) {
        auto* s = static_cast<State*>(self);
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            s->streaming = true;
            // Paused or resumed while the stream was on its way.
            if ((pa_stream_is_corked(stream) > 0) != s->paused) {
                if (pa_operation* op = pa_stream_cork(stream, s->paused ? 1 : 0, nullptr, nullptr))
                    pa_operation_unref(op);
            }
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            // Its source went away: the owner makes a new tap at the next read.
            s->Lost();
            break;
        default:
            break;
        }
    }

    static void OnSuspended(pa_stream* stream, void* self) {
        // A suspended device plays nothing; the last peaks must not linger.
        if (pa_stream_is_suspended(stream) > 0) static_cast<State*>(self)->ZeroPeaks();
    }

    static void OnData(pa_stream* stream, size_t, void* self) {
        auto* s = static_cast<State*>(self);
        const UINT n = std::min<UINT>(pa_stream_get_sample_spec(stream)->channels, kMaxChannels);
        const size_t frameBytes = sizeof(float) * n;
        while (pa_stream_readable_size(stream) > 0) {
            const void* data = nullptr;
            size_t bytes = 0;
            if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) return;
            if (data && frameBytes > 0) {
                std::array<float, kMaxChannels> loudest{};
                const auto* p = static_cast<const unsigned char*>(data);
                for (size_t off = 0; off + frameBytes <= bytes; off += frameBytes) {
                    float frame[kMaxChannels];
                    std::memcpy(frame, p + off, frameBytes);
                    for (UINT ch = 0; ch < n; ++ch) loudest[ch] = std::max(loudest[ch], std::fabs(frame[ch]));
                }
                for (UINT ch = 0; ch < n; ++ch) s->peaks[ch].store(std::min(loudest[ch], 1.0f));
            }
            pa_stream_drop(stream);
        }
    }
};

PeakTap::PeakTap(Peaks& peaks) : m(std::make_unique<State>(peaks)) {}

PeakTap::~PeakTap() = default;

bool PeakTap::Begin(const std::string& monitor, const std::string& channelMap, unsigned rate, bool paused) {
    if (m->loop) return true;
    m->paused = paused;
    if (!pa_channel_map_parse(&m->map, channelMap.c_str()) || !pa_channel_map_valid(&m->map)) return false;
    m->monitor = monitor;
    m->rate = rate;
    m->loop.reset(pa_mainloop_new());
    if (!m->loop) return false;
    m->context.reset(pa_context_new(pa_mainloop_get_api(m->loop.get()), "Brevilune peaks"));
    if (!m->context) return false;
    pa_context_set_state_callback(m->context.get(), &State::OnContextState, m.get());
    // No autospawn: a server that is not there is no reason to start one.
    return pa_context_connect(m->context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
}

void PeakTap::Pump() {
    if (!m->loop) return;
    // Timeout 0: poll once, dispatch what is ready, never wait.
    for (int i = 0; i < kMaxRounds; ++i) {
        if (pa_mainloop_iterate(m->loop.get(), 0, nullptr) <= 0) break;
    }
}

void PeakTap::Pause(bool paused) {
    if (m->paused == paused) return;
    m->paused = paused;
    // What came before the pause, or lingers from before a resume, is old:
    // taken in and dropped, so no stale level shows after the change.
    Pump();
    m->ZeroPeaks();
    // A stream still on its way takes the state when it is ready.
    if (!m->stream || pa_stream_get_state(m->stream.get()) != PA_STREAM_READY) return;
    if (pa_operation* op = pa_stream_cork(m->stream.get(), paused ? 1 : 0, nullptr, nullptr)) pa_operation_unref(op);
    Pump();  // sends the request now; no thread waits on this connection
}

bool PeakTap::Paused() const { return m->paused; }

bool PeakTap::Streaming() const { return m->streaming; }

bool PeakTap::Failed() const { return m->failed; }

}  // namespace brev::audio
