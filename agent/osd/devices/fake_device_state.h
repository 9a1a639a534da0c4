#pragma once
// Device-popup state for tests: plain values, settings and profile files of
// the test's choosing, and every door move recorded.

#include <array>
#include <string>
#include <vector>

#include "agent/osd/devices/device_state.h"
#include "common/ini/ini.h"

namespace brev {

class FakeDeviceState final : public IDeviceState {
public:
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
        return drive >= 0 && drive < static_cast<int>(doorFlags.size()) && doorFlags[static_cast<std::size_t>(drive)];
    }
    [[nodiscard]] bool DoorToggle() const override { return doorToggle; }
    void ClearDoors() override {
        doorFlags = {};
        doorToggle = false;
        ++clears;
    }
    void MoveCdDoor(bool open, const std::string& device) override { moves.push_back({open, device}); }

    CIni settings;
    CIni profile;
    bool deviceMode = true;
    std::string actionKey;
    std::array<bool, 5> doorFlags{};
    bool doorToggle = false;
    int clears = 0;
    std::vector<DoorMove> moves;
};

}  // namespace brev
