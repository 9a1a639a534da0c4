#pragma once
// The agent state the volume popups read when they redraw. The agent's
// application object answers it; tests bring FakeVolumeState. The popups
// never keep these values: each notice reads them afresh, because the value
// to show is never carried by the notice itself.

namespace brev {

class CIni;

class IVolumeState {
public:
    virtual ~IVolumeState() = default;

    // Master volume in points, 0 to 100 (scalar × 100, truncated), as the
    // volume change handler stored it before notifying. The volume text and
    // the volume meter show it.
    [[nodiscard]] virtual int CurrentVolume() const = 0;

    // Output peak in points, 0 to 100, as the agent's 50 ms sampling read it
    // last; 0 where the system gives no peak. The peak meter shows it.
    [[nodiscard]] virtual int CurrentPeak() const = 0;

    // The shared settings file (Settings.ini). The popups read [Settings]
    // Position at each reload and NotifyVolume at each mute notice, so a
    // change written by the settings program applies without a restart.
    [[nodiscard]] virtual const CIni& Settings() const = 0;
};

}  // namespace brev
