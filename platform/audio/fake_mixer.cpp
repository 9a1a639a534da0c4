/*
 * Implements the scripted mixer. Open marks it open only when openResult is Opened, and every
 * lookup, read and write then fails while it is closed or its control is switched off. Writes are
 * logged before these checks.
 */
#include "platform/audio/fake_mixer.h"

namespace brev::audio {

MixerOpenResult FakeMixer::Open(HWND owner) {
    ++openCalls;
    openedWith = owner;
    m_open = openResult == MixerOpenResult::Opened;
    return openResult;
}

void FakeMixer::Close() {
    ++closeCalls;
    m_open = false;
}

BOOL FakeMixer::FindVolumeControl(MixerVolumeControl* control) {
    if (!m_open || !hasVolumeControl) return FALSE;
    *control = {kMixerVolumeControlId, minimum, maximum};
    return TRUE;
}

BOOL FakeMixer::FindMuteControl(DWORD* controlId) {
    ++findMuteCalls;
    if (!m_open || !hasMuteControl) return FALSE;
    *controlId = kMixerMuteControlId;
    return TRUE;
}

BOOL FakeMixer::GetVolume(DWORD* raw) {
    // readsFail affects reads only.
    if (!m_open || !hasVolumeControl || readsFail) return FALSE;
    *raw = volume;
    return TRUE;
}

BOOL FakeMixer::SetVolume(DWORD raw) {
    volumeWrites.push_back(raw);
    // With the default bounds 0..65535, a write of 70000 is logged but refused, and volume stays
    // as it was.
    if (!m_open || !hasVolumeControl || raw < minimum || raw > maximum) return FALSE;
    volume = raw;
    return TRUE;
}

BOOL FakeMixer::GetMute(DWORD* raw) {
    if (!m_open || !hasMuteControl || readsFail) return FALSE;
    *raw = mute;
    return TRUE;
}

BOOL FakeMixer::SetMute(DWORD raw) {
    muteWrites.push_back(raw);
    if (!m_open || !hasMuteControl) return FALSE;
    // Any nonzero raw value is stored as 1.
    mute = raw ? 1 : 0;
    return TRUE;
}

}  // namespace brev::audio
