#pragma once
// A scripted mixer for unit tests.

#include <vector>

#include "platform/audio/mixer.h"

namespace brev::audio {

class FakeMixer final : public IMixer {
public:
    MixerOpenResult Open(HWND owner) override;
    void Close() override;
    [[nodiscard]] UINT_PTR Handle() const override { return m_open ? handle : 0; }
    BOOL FindVolumeControl(MixerVolumeControl* control) override;
    BOOL FindMuteControl(DWORD* controlId) override;
    BOOL GetVolume(DWORD* raw) override;
    BOOL SetVolume(DWORD raw) override;
    BOOL GetMute(DWORD* raw) override;
    BOOL SetMute(DWORD raw) override;

    // What the mixer is like.
    MixerOpenResult openResult = MixerOpenResult::Opened;
    UINT_PTR handle = 0x4D58;
    bool hasVolumeControl = true;
    bool hasMuteControl = true;
    bool readsFail = false;
    DWORD minimum = 0;
    DWORD maximum = 65535;
    DWORD volume = 0;
    DWORD mute = 0;

    // What was asked of it.
    HWND openedWith = nullptr;
    int openCalls = 0;
    int closeCalls = 0;
    int findMuteCalls = 0;
    std::vector<DWORD> volumeWrites;  // every SetVolume, refused ones included
    std::vector<DWORD> muteWrites;

private:
    bool m_open = false;
};

}  // namespace brev::audio
