#pragma once
// The older volume path: one mixer with a master volume control in raw
// units between the control's bounds, and a mute switch. Changes, whoever
// makes them, reach the owner window as MM_MIXM_CONTROL_CHANGE with
// wParam = Handle() and lParam = the changed control's id.

#include <memory>

#include "platform/win/types.h"

namespace brev::audio {

// Stable ids of the two controls, as carried in lParam of a change notice.
inline constexpr DWORD kMixerVolumeControlId = 0x00000001;
inline constexpr DWORD kMixerMuteControlId = 0x00000002;

enum class MixerOpenResult {
    Opened,
    NoDevice,  // no mixer on this machine: a usable state that reads nothing
    Failed,    // a mixer is there but cannot be opened
};

struct MixerVolumeControl {
    DWORD id = 0;
    DWORD minimum = 0;
    DWORD maximum = 0;
};

class IMixer {
public:
    virtual ~IMixer() = default;

    // Opens the default mixer; `owner` (may be null) receives change notices
    // on the thread that calls Open, which must run an event loop for them.
    virtual MixerOpenResult Open(HWND owner) = 0;
    virtual void Close() = 0;
    // An opaque non-zero number standing for the open mixer; 0 when closed.
    [[nodiscard]] virtual UINT_PTR Handle() const = 0;

    virtual BOOL FindVolumeControl(MixerVolumeControl* control) = 0;
    virtual BOOL FindMuteControl(DWORD* controlId) = 0;
    // Raw volume of the control (all channels alike).
    virtual BOOL GetVolume(DWORD* raw) = 0;
    // FALSE, and nothing changes, for a value outside the control's bounds.
    virtual BOOL SetVolume(DWORD raw) = 0;
    // Raw mute value: nonzero = muted.
    virtual BOOL GetMute(DWORD* raw) = 0;
    virtual BOOL SetMute(DWORD raw) = 0;
};

// ALSA's simple-mixer element "Master" of the default card.
std::unique_ptr<IMixer> CreateAlsaMixer();

}  // namespace brev::audio
