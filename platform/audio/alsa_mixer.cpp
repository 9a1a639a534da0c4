// The default card's "Master" element through ALSA's simple mixer.
//
// ALSA keeps the element's values in a cache that only moves when its events
// are handled, so every read handles what is pending first. The mixer's poll
// descriptors sit in the Qt event loop of the thread that opened it, so a
// change made anywhere reaches the owner window as a posted
// MM_MIXM_CONTROL_CHANGE without any thread of ours.
//
// A mixer whose device goes away (the sound server behind ALSA's pulse plugin
// stops) reports errors and leaves its descriptor readable for ever: it is
// dropped at once, so the event loop does not spin, reads fail (and so read
// 0) until it is back, and a timer on the same thread opens it again under
// the same handle.

#include <alsa/asoundlib.h>
#include <poll.h>

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/window/wnd.h"

namespace brev::audio {

namespace {

struct MixerCloser {
    void operator()(snd_mixer_t* m) const { snd_mixer_close(m); }
};
using MixerPtr = std::unique_ptr<snd_mixer_t, MixerCloser>;

struct SelemIdFreer {
    void operator()(snd_mixer_selem_id_t* id) const { snd_mixer_selem_id_free(id); }
};

// Handles handed out so far; each open gets a new one, never 0.
std::atomic<UINT_PTR> g_nextHandle{0x4D580001};

bool AnyCard() {
    int card = -1;
    return snd_card_next(&card) == 0 && card >= 0;
}

class AlsaMixer final : public IMixer {
public:
    AlsaMixer() = default;
    ~AlsaMixer() override { Close(); }
    AlsaMixer(const AlsaMixer&) = delete;
    AlsaMixer& operator=(const AlsaMixer&) = delete;

    MixerOpenResult Open(HWND owner) override;
    void Close() override;
    // Kept while the device is away, so notices after its return still match.
    [[nodiscard]] UINT_PTR Handle() const override { return m_handle; }
    BOOL FindVolumeControl(MixerVolumeControl* control) override;
    BOOL FindMuteControl(DWORD* controlId) override;
    BOOL GetVolume(DWORD* raw) override;
    BOOL SetVolume(DWORD raw) override;
    BOOL GetMute(DWORD* raw) override;
    BOOL SetMute(DWORD raw) override;

private:
    MixerOpenResult Attach();
    void Detach();
    void Lost();
    void Retry();
    static int OnElementEvent(snd_mixer_elem_t* elem, unsigned int mask);
    void HandleEvents();
    void Changed();
    bool ReadVolume(long* value) const;
    bool ReadSwitch(int* on) const;
    bool HasVolume() const { return m_master && snd_mixer_selem_has_playback_volume(m_master); }
    bool HasSwitch() const { return m_master && snd_mixer_selem_has_playback_switch(m_master); }

    MixerPtr m_mixer;
    snd_mixer_elem_t* m_master = nullptr;  // belongs to m_mixer
    HWND m_owner = nullptr;
    UINT_PTR m_handle = 0;
    std::vector<std::unique_ptr<QSocketNotifier>> m_notifiers;
    std::unique_ptr<QTimer> m_retry;  // runs only while the device is away
    // Last values seen in an event, to tell which control an event is about.
    long m_seenVolume = -1;
    int m_seenSwitch = -1;
};

MixerOpenResult AlsaMixer::Open(HWND owner) {
    Close();
    m_owner = owner;
    const MixerOpenResult result = Attach();
    if (result != MixerOpenResult::Opened) {
        m_owner = nullptr;
        return result;
    }
    m_handle = g_nextHandle.fetch_add(1);
    if (!ReadVolume(&m_seenVolume)) m_seenVolume = -1;
    if (!ReadSwitch(&m_seenSwitch)) m_seenSwitch = -1;
    return result;
}

MixerOpenResult AlsaMixer::Attach() {
    snd_mixer_t* raw = nullptr;
    if (snd_mixer_open(&raw, 0) < 0) return AnyCard() ? MixerOpenResult::Failed : MixerOpenResult::NoDevice;
    MixerPtr mixer(raw);
    if (snd_mixer_attach(mixer.get(), "default") < 0) {
        return AnyCard() ? MixerOpenResult::Failed : MixerOpenResult::NoDevice;
    }
    if (snd_mixer_selem_register(mixer.get(), nullptr, nullptr) < 0 || snd_mixer_load(mixer.get()) < 0) {
        return MixerOpenResult::Failed;
    }
    snd_mixer_selem_id_t* idRaw = nullptr;
    if (snd_mixer_selem_id_malloc(&idRaw) < 0) return MixerOpenResult::Failed;
    const std::unique_ptr<snd_mixer_selem_id_t, SelemIdFreer> id(idRaw);
    snd_mixer_selem_id_set_name(id.get(), "Master");
    snd_mixer_selem_id_set_index(id.get(), 0);

    m_mixer = std::move(mixer);
    m_master = snd_mixer_find_selem(m_mixer.get(), id.get());
    if (!m_master || !m_owner) return MixerOpenResult::Opened;

    snd_mixer_elem_set_callback(m_master, &AlsaMixer::OnElementEvent);
    snd_mixer_elem_set_callback_private(m_master, this);
    const int count = snd_mixer_poll_descriptors_count(m_mixer.get());
    if (count > 0) {
        std::vector<pollfd> fds(static_cast<size_t>(count));
        const int got = snd_mixer_poll_descriptors(m_mixer.get(), fds.data(), static_cast<unsigned>(count));
        for (int i = 0; i < got; ++i) {
            const pollfd& fd = fds[static_cast<size_t>(i)];
            const auto type = (fd.events & POLLOUT) ? QSocketNotifier::Write : QSocketNotifier::Read;
            auto n = std::make_unique<QSocketNotifier>(fd.fd, type);
            QObject::connect(n.get(), &QSocketNotifier::activated, n.get(), [this] { HandleEvents(); });
            m_notifiers.push_back(std::move(n));
        }
    }
    return MixerOpenResult::Opened;
}

void AlsaMixer::Detach() {
    m_notifiers.clear();
    if (m_master) {
        snd_mixer_elem_set_callback(m_master, nullptr);
        snd_mixer_elem_set_callback_private(m_master, nullptr);
    }
    m_master = nullptr;
    m_mixer.reset();
}

void AlsaMixer::Close() {
    m_retry.reset();
    Detach();
    m_owner = nullptr;
    m_handle = 0;
    m_seenVolume = -1;
    m_seenSwitch = -1;
}

void AlsaMixer::Lost() {
    Detach();
    if (!m_retry) {
        m_retry = std::make_unique<QTimer>();
        m_retry->setInterval(std::chrono::seconds(1));
        QObject::connect(m_retry.get(), &QTimer::timeout, m_retry.get(), [this] { Retry(); });
    }
    m_retry->start();
}

void AlsaMixer::Retry() {
    if (Attach() != MixerOpenResult::Opened) {
        Detach();
        return;
    }
    m_retry->stop();
    Changed();  // whatever moved while it was away is news to the owner
}

int AlsaMixer::OnElementEvent(snd_mixer_elem_t* elem, unsigned int mask) {
    auto* self = static_cast<AlsaMixer*>(snd_mixer_elem_get_callback_private(elem));
    if (!self) return 0;
    if (mask == SND_CTL_EVENT_MASK_REMOVE) {
        self->m_master = nullptr;  // the element is gone with its card
        return 0;
    }
    if (mask & SND_CTL_EVENT_MASK_VALUE) self->Changed();
    return 0;
}

void AlsaMixer::HandleEvents() {
    if (!m_mixer) return;
    // Non-blocking: handles only what has arrived. An error means the device
    // is gone, and its descriptor would wake us again at once.
    if (snd_mixer_handle_events(m_mixer.get()) < 0) Lost();
}

// Also called after our own writes: the plugin does not echo a client's own
// change back to it, and the owner must hear of every change, ours included.
void AlsaMixer::Changed() {
    long volume = -1;
    int on = -1;
    if (!ReadVolume(&volume)) volume = -1;
    if (!ReadSwitch(&on)) on = -1;
    const bool volumeChanged = volume != m_seenVolume;
    const bool switchChanged = on != m_seenSwitch;
    m_seenVolume = volume;
    m_seenSwitch = on;
    if (!m_owner || !m_handle) return;
    if (volumeChanged) PostMessage(m_owner, MM_MIXM_CONTROL_CHANGE, m_handle, static_cast<LPARAM>(kMixerVolumeControlId));
    if (switchChanged) PostMessage(m_owner, MM_MIXM_CONTROL_CHANGE, m_handle, static_cast<LPARAM>(kMixerMuteControlId));
}

bool AlsaMixer::ReadVolume(long* value) const {
    if (!HasVolume()) return false;
    // All channels as one: the loudest stands for the control.
    long loudest = -1;
    for (int ch = 0; ch <= SND_MIXER_SCHN_LAST; ++ch) {
        const auto c = static_cast<snd_mixer_selem_channel_id_t>(ch);
        long v = 0;
        if (!snd_mixer_selem_has_playback_channel(m_master, c)) continue;
        if (snd_mixer_selem_get_playback_volume(m_master, c, &v) == 0) loudest = std::max(loudest, v);
    }
    if (loudest < 0) return false;
    *value = loudest;
    return true;
}

bool AlsaMixer::ReadSwitch(int* on) const {
    if (!HasSwitch()) return false;
    return snd_mixer_selem_get_playback_switch(m_master, SND_MIXER_SCHN_FRONT_LEFT, on) == 0;
}

BOOL AlsaMixer::FindVolumeControl(MixerVolumeControl* control) {
    if (!HasVolume()) return FALSE;
    long lo = 0;
    long hi = 0;
    if (snd_mixer_selem_get_playback_volume_range(m_master, &lo, &hi) < 0) return FALSE;
    *control = {kMixerVolumeControlId, static_cast<DWORD>(std::max(lo, 0L)), static_cast<DWORD>(std::max(hi, 0L))};
    return TRUE;
}

BOOL AlsaMixer::FindMuteControl(DWORD* controlId) {
    if (!HasSwitch()) return FALSE;
    *controlId = kMixerMuteControlId;
    return TRUE;
}

BOOL AlsaMixer::GetVolume(DWORD* raw) {
    HandleEvents();
    long v = 0;
    if (!ReadVolume(&v)) return FALSE;
    *raw = static_cast<DWORD>(v);
    return TRUE;
}

BOOL AlsaMixer::SetVolume(DWORD raw) {
    if (!HasVolume()) return FALSE;
    long lo = 0;
    long hi = 0;
    if (snd_mixer_selem_get_playback_volume_range(m_master, &lo, &hi) < 0) return FALSE;
    if (static_cast<long>(raw) < lo || static_cast<long>(raw) > hi) return FALSE;
    if (snd_mixer_selem_set_playback_volume_all(m_master, static_cast<long>(raw)) < 0) return FALSE;
    Changed();
    return TRUE;
}

BOOL AlsaMixer::GetMute(DWORD* raw) {
    HandleEvents();
    int on = 0;
    if (!ReadSwitch(&on)) return FALSE;
    *raw = on ? 0 : 1;  // the switch says "playing", the control says "muted"
    return TRUE;
}

BOOL AlsaMixer::SetMute(DWORD raw) {
    if (!HasSwitch()) return FALSE;
    if (snd_mixer_selem_set_playback_switch_all(m_master, raw ? 0 : 1) < 0) return FALSE;
    Changed();
    return TRUE;
}

}  // namespace

std::unique_ptr<IMixer> CreateAlsaMixer() { return std::make_unique<AlsaMixer>(); }

}  // namespace brev::audio
