#pragma once
// The agent state the battery, CD/DVD and hardware popups read, and what
// they ask of the agent: clearing the door state, moving a door, and the
// power action at the end of the countdown.
// The agent's application object answers it; tests bring FakeDeviceState.

#include <string>

namespace brev {

class CIni;

class IDeviceState {
public:
    virtual ~IDeviceState() = default;

    // The shared settings file (Settings.ini): Position, SetWinPos, the
    // Notify keys and the fade values the animation reads at its reload.
    [[nodiscard]] virtual const CIni& Settings() const = 0;
    // The agent's own profile (Brev.INI): [CD_Drives] and "CD Auto Time".
    [[nodiscard]] virtual const CIni& Profile() const = 0;

    // TRUE while the hardware popup reports a device event, FALSE while it
    // runs the power-action countdown.
    [[nodiscard]] virtual bool DeviceMode() const = 0;

    // The door state the CD hotkeys set: the key of the drive named last
    // ("CD Drive 0" to "CD Drive 4", or empty), the per-drive action (TRUE:
    // open) and the toggle that flips with every press.
    [[nodiscard]] virtual std::string CdActionKey() const = 0;
    [[nodiscard]] virtual bool DoorFlag(int drive) const = 0;
    [[nodiscard]] virtual bool DoorToggle() const = 0;
    // Clears the toggle and all five flags, as every door close does.
    virtual void ClearDoors() = 0;
    // The power-action countdown: its flag (TRUE once it finished or was
    // cancelled), the cancel flag Escape sets, and the agent's power action,
    // run when the count is complete.
    [[nodiscard]] virtual bool Countdown() const = 0;
    virtual void SetCountdown(bool done) = 0;
    [[nodiscard]] virtual bool CountdownCancel() const = 0;
    virtual void SetCountdownCancel(bool cancel) = 0;
    virtual void RunPowerAction() = 0;

    // Opens or closes the door of the drive at `device` (a device path from
    // [CD_Drives]); an empty path names the first optical drive. Never waits
    // for the tray, and says nothing when the drive cannot move.
    virtual void MoveCdDoor(bool open, const std::string& device) = 0;
};

}  // namespace brev
