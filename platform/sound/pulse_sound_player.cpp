// Event sounds as playback streams on the sound server, run by a threaded
// mainloop private to the player.
//
// The caller's thread takes the mainloop lock only to hand over a stream.
// That lock is held by the pulse thread solely while it runs this file's
// callbacks, which do nothing but copy samples and flip flags; none of them
// ever waits for another thread, so taking the lock never stalls the caller
// for more than a callback's length.

#include <pulse/pulseaudio.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <utility>

#include "platform/sound/sound_player.h"
#include "platform/sound/wav_file.h"

namespace brev {

namespace {

struct MainloopDeleter {
    void operator()(pa_threaded_mainloop* m) const noexcept {
        pa_threaded_mainloop_stop(m);
        pa_threaded_mainloop_free(m);
    }
};
using MainloopPtr = std::unique_ptr<pa_threaded_mainloop, MainloopDeleter>;

struct ContextDeleter {
    void operator()(pa_context* c) const noexcept {
        pa_context_set_state_callback(c, nullptr, nullptr);
        pa_context_disconnect(c);
        pa_context_unref(c);
    }
};
using ContextPtr = std::unique_ptr<pa_context, ContextDeleter>;

struct StreamDeleter {
    void operator()(pa_stream* s) const noexcept {
        pa_stream_set_state_callback(s, nullptr, nullptr);
        pa_stream_set_write_callback(s, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(s))) pa_stream_disconnect(s);
        pa_stream_unref(s);
    }
};
using StreamPtr = std::unique_ptr<pa_stream, StreamDeleter>;

struct ProplistDeleter {
    void operator()(pa_proplist* p) const noexcept { pa_proplist_free(p); }
};
using ProplistPtr = std::unique_ptr<pa_proplist, ProplistDeleter>;

class MainloopLock {
public:
    explicit MainloopLock(pa_threaded_mainloop* m) : m_loop(m) { pa_threaded_mainloop_lock(m_loop); }
    ~MainloopLock() { pa_threaded_mainloop_unlock(m_loop); }
    MainloopLock(const MainloopLock&) = delete;
    MainloopLock& operator=(const MainloopLock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

pa_sample_format_t PulseFormat(WavSampleFormat f) {
    switch (f) {
    case WavSampleFormat::U8: return PA_SAMPLE_U8;
    case WavSampleFormat::S16LE: return PA_SAMPLE_S16LE;
    case WavSampleFormat::S24LE: return PA_SAMPLE_S24LE;
    case WavSampleFormat::S32LE: return PA_SAMPLE_S32LE;
    case WavSampleFormat::Float32LE: return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

enum class Link { Connecting, Ready, Down };

class PulseSoundPlayer final : public ISoundPlayer {
public:
    PulseSoundPlayer();
    ~PulseSoundPlayer() override;
    PulseSoundPlayer(const PulseSoundPlayer&) = delete;
    PulseSoundPlayer& operator=(const PulseSoundPlayer&) = delete;

    BOOL PlayAsync(const std::string& path) override;

private:
    void Connect();  // mainloop lock held, or the loop not yet running
    void Finish();   // pulse thread: the sound is over, one way or another

    static void OnContextState(pa_context* c, void* self);
    static void OnStreamState(pa_stream* s, void* self);
    static void OnWrite(pa_stream* s, std::size_t bytes, void* self);
    static void OnDrained(pa_stream* s, int success, void* self);

    MainloopPtr m_loop;
    ContextPtr m_context;
    StreamPtr m_stream;
    WavSound m_sound;
    std::size_t m_written = 0;
    std::atomic<Link> m_link{Link::Down};
    std::atomic<bool> m_playing{false};
};

PulseSoundPlayer::PulseSoundPlayer() : m_loop(pa_threaded_mainloop_new()) {
    if (!m_loop) return;
    Connect();
    if (pa_threaded_mainloop_start(m_loop.get()) < 0) {
        m_context.reset();
        m_link = Link::Down;
    }
}

PulseSoundPlayer::~PulseSoundPlayer() {
    if (!m_loop) return;
    {
        MainloopLock lock(m_loop.get());
        m_stream.reset();
        m_context.reset();
    }
    m_loop.reset();  // joins the pulse thread
}

void PulseSoundPlayer::Connect() {
    m_stream.reset();
    m_context.reset();
    m_link = Link::Connecting;
    const ProplistPtr props(pa_proplist_new());
    pa_proplist_sets(props.get(), PA_PROP_APPLICATION_NAME, "Brevilune");
    pa_proplist_sets(props.get(), PA_PROP_MEDIA_ROLE, "event");
    m_context.reset(pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop.get()), "Brevilune", props.get()));
    if (!m_context) {
        m_link = Link::Down;
        return;
    }
    pa_context_set_state_callback(m_context.get(), &OnContextState, this);
    // No autospawn: a desktop without a sound server simply has no sounds.
    if (pa_context_connect(m_context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) m_link = Link::Down;
}

BOOL PulseSoundPlayer::PlayAsync(const std::string& path) {
    if (!m_loop || m_playing.load()) return FALSE;
    if (m_link.load() != Link::Ready) {
        // The server may be back; the next sound will tell.
        if (m_link.load() == Link::Down) {
            MainloopLock lock(m_loop.get());
            if (m_link.load() == Link::Down) Connect();
        }
        return FALSE;
    }
    std::optional<WavSound> sound = LoadWav(path);
    if (!sound) return FALSE;
    bool idle = false;
    if (!m_playing.compare_exchange_strong(idle, true)) return FALSE;

    MainloopLock lock(m_loop.get());
    if (!m_context || pa_context_get_state(m_context.get()) != PA_CONTEXT_READY) {
        m_playing = false;
        return FALSE;
    }
    const pa_sample_spec sampleFormat{PulseFormat(sound->format), sound->rate, static_cast<std::uint8_t>(sound->channels)};
    pa_channel_map map;
    pa_channel_map_init_auto(&map, sampleFormat.channels, PA_CHANNEL_MAP_WAVEEX);
    const ProplistPtr props(pa_proplist_new());
    pa_proplist_sets(props.get(), PA_PROP_MEDIA_ROLE, "event");
    pa_proplist_sets(props.get(), PA_PROP_MEDIA_FILENAME, path.c_str());
    const std::string name = std::filesystem::path(path).filename().string();
    pa_proplist_sets(props.get(), PA_PROP_MEDIA_NAME, name.c_str());
    m_stream.reset(pa_stream_new_with_proplist(m_context.get(), name.c_str(), &sampleFormat, &map, props.get()));
    if (!m_stream) {
        m_playing = false;
        return FALSE;
    }
    m_sound = std::move(*sound);
    m_written = 0;
    pa_stream_set_state_callback(m_stream.get(), &OnStreamState, this);
    pa_stream_set_write_callback(m_stream.get(), &OnWrite, this);
    if (pa_stream_connect_playback(m_stream.get(), nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        m_stream.reset();
        m_playing = false;
        return FALSE;
    }
    return TRUE;
}

void PulseSoundPlayer::Finish() {
    // The stream object is released by the next sound or the destructor:
    // never from inside one of its own callbacks.
    if (m_stream) {
        pa_stream_set_write_callback(m_stream.get(), nullptr, nullptr);
        pa_stream_set_state_callback(m_stream.get(), nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream.get()))) pa_stream_disconnect(m_stream.get());
    }
    m_sound.data.clear();
    m_playing = false;
}

void PulseSoundPlayer::OnContextState(pa_context* c, void* self) {
    auto* p = static_cast<PulseSoundPlayer*>(self);
    switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY:
        p->m_link = Link::Ready;
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        p->m_link = Link::Down;
        break;
    default:
        break;
    }
}

void PulseSoundPlayer::OnStreamState(pa_stream* s, void* self) {
    const pa_stream_state_t state = pa_stream_get_state(s);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) static_cast<PulseSoundPlayer*>(self)->Finish();
}

void PulseSoundPlayer::OnWrite(pa_stream* s, std::size_t bytes, void* self) {
    auto* p = static_cast<PulseSoundPlayer*>(self);
    const std::size_t left = p->m_sound.data.size() - p->m_written;
    const std::size_t n = std::min(bytes, left);
    if (n > 0) {
        pa_stream_write(s, p->m_sound.data.data() + p->m_written, n, nullptr, 0, PA_SEEK_RELATIVE);
        p->m_written += n;
    }
    if (p->m_written == p->m_sound.data.size()) {
        // All handed over; the sound is over when the server has played it.
        pa_stream_set_write_callback(s, nullptr, nullptr);
        if (pa_operation* op = pa_stream_drain(s, &OnDrained, p)) pa_operation_unref(op);
        else p->Finish();
    }
}

void PulseSoundPlayer::OnDrained(pa_stream*, int, void* self) { static_cast<PulseSoundPlayer*>(self)->Finish(); }

}  // namespace

std::unique_ptr<ISoundPlayer> CreatePulseSoundPlayer() { return std::make_unique<PulseSoundPlayer>(); }

}  // namespace brev
