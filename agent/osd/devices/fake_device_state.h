/*
 * Answers IDeviceState from public fields that a test sets directly, and records each action the
 * popups take. Door moves are appended to moves in call order. ClearDoors resets the five flags
 * and the toggle and counts itself, and power actions are counted too. The countdown and cancel
 * flags are plain fields that the setters write.
 */
#pragma once
// Device-popup state for tests: plain values, settings and profile files of
// the test's choosing, every door move and power action recorded.

#include <array>
#include <string>
#include <vector>

#include "agent/osd/devices/device_state.h"
#include "common/ini/ini.h"

namespace brev {

class FakeDeviceState final : public IDeviceState {
public:
    // Compared by value, so a test can check moves against an expected list.
    struct DoorMove {
        bool open = false;
        std::string device;
        friend bool operator==(const DoorMove&, const DoorMove&) = default;
    };

    [[nodiscard]] const CIni& Settings() const override { return settings; }
    [[nodiscard]] const CIni& Profile() const override { return profile; }
    [[nodiscard]] bool DeviceMode() const override { return deviceMode; }
    [[nodiscard]] std::string CdActionKey() const override { return actionKey; }
    [[nodiscard]] bool DoorFlag(int drive) const override {
        // Any drive outside 0 to 4 reads as false instead of indexing past the array.
        return drive >= 0 && drive < static_cast<int>(doorFlags.size()) && doorFlags[static_cast<std::size_t>(drive)];
    }
    [[nodiscard]] bool DoorToggle() const override { return doorToggle; }
    void ClearDoors() override {
        doorFlags = {};
        doorToggle = false;
        ++clears;
    }
    void MoveCdDoor(bool open, const std::string& device) override { moves.push_back({open, device}); }
    [[nodiscard]] bool Countdown() const override { return countdown; }
    void SetCountdown(bool done) override { countdown = done; }
    [[nodiscard]] bool CountdownCancel() const override { return countdownCancel; }
    void SetCountdownCancel(bool cancel) override { countdownCancel = cancel; }
    void RunPowerAction() override { ++powerActions; }

    CIni settings;
    CIni profile;
    // Device mode by default, so a popup that picks its section by mode takes the device one
    // unless the test changes this.
    bool deviceMode = true;
    std::string actionKey;
    std::array<bool, 5> doorFlags{};
    bool doorToggle = false;
    // Counts ClearDoors calls, so a test can tell each close from the others.
    int clears = 0;
    std::vector<DoorMove> moves;
    bool countdown = false;
    bool countdownCancel = false;
    int powerActions = 0;  // RunPowerAction calls
};

}  // namespace brev
