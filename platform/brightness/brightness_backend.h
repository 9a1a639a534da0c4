#pragma once
// One way of making the screens brighter or darker, on the suite's one
// brightness scale: 0 to 255, where 128 is the middle (a gamma ramp leaves
// the picture unchanged there). The agent and the settings program choose a
// way once at start-up (common/brightness) and send every value to it.

#include <memory>
#include <optional>
#include <string>

namespace brev {

inline constexpr int kBrightnessScaleMax = 255;

class IBrightnessBackend {
public:
    virtual ~IBrightnessBackend() = default;
    // Sets `value` (0 to 255; anything else is brought into that range) on
    // everything this way drives. Never waits for a device: a backend whose
    // devices are slow sends the value on from a thread of its own, and a
    // newer value replaces one not yet sent. False when this way drives
    // nothing on this desktop.
    virtual bool SetBrightness(int value) = 0;
    // The brightness the screens have now, on the same scale, once the
    // device has told; nothing when this way cannot read it back (a gamma
    // ramp) or has not heard yet. Asked again after Refresh().
    virtual std::optional<int> ReadBack() = 0;
    // Reads the device's level again (at a reload: another program may
    // have changed it). Never waits either.
    virtual void Refresh() = 0;
    // What this way drives, for a line on standard error ("the backlight
    // intel_backlight"); empty when it drives nothing (yet).
    [[nodiscard]] virtual std::string Describe() const = 0;
};

// The built-in panel's backlight: the device found with libudev under the
// kernel's "backlight" subsystem (a firmware one before a platform one
// before a raw one, as desktops choose), read at start-up from its sysfs
// files and set through systemd-logind's Session.SetBrightness on the
// caller's own session, which needs no privileges and no udev rule.
// `systemBus` names a private bus (tests); empty means the system bus. A
// test run (BREVILUNE_TEST_RUN set) never reaches the machine's own bus.
// Must be created on the user-interface thread of a running Qt
// application: logind's answers are read in its event loop.
std::unique_ptr<IBrightnessBackend> CreateLogindBacklight(const std::string& systemBus = {});

// External monitors' own brightness over DDC/CI (VCP feature 0x10) through
// libddcutil, loaded at run time on a thread of its own: detection takes
// seconds and each write 50 to 200 ms. Without libddcutil, or without a
// monitor that answers, it drives nothing.
std::unique_ptr<IBrightnessBackend> CreateDdcBrightness();

}  // namespace brev
