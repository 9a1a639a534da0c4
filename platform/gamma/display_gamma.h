#pragma once
// The display's gamma ramps: the tables every screen passes its colours
// through on the way to the monitor. The suite builds one ramp of 256 entries
// per channel; each screen takes it at the size its hardware uses.

#include <array>
#include <memory>
#include <string>

#include "platform/win/types.h"

namespace brev {

inline constexpr std::size_t kGammaRampEntries = 256;

// Red, green and blue, 256 unsigned 16-bit entries each (1536 bytes).
struct GammaRamp {
    std::array<WORD, kGammaRampEntries> red{};
    std::array<WORD, kGammaRampEntries> green{};
    std::array<WORD, kGammaRampEntries> blue{};
    friend bool operator==(const GammaRamp&, const GammaRamp&) = default;
};

// An open connection to the display's gamma ramps. Only the user-interface
// thread uses it; each call is a short round trip to the display server.
class IGammaDevice {
public:
    virtual ~IGammaDevice() = default;
    // The ramp of the first active screen, brought to 256 entries. FALSE when
    // no screen is active or the display answers nothing.
    virtual BOOL GetRamp(GammaRamp& ramp) = 0;
    // Loads the ramp into every active screen, resampled to the size that
    // screen takes. TRUE when every active screen took it (and one did); a
    // screen that refused keeps the ramp it had.
    virtual BOOL SetRamp(const GammaRamp& ramp) = 0;
};

// Where gamma devices come from. Open gives nothing when there is no display
// or the display has no ramps to set, so every caller can tell "no gamma"
// from a ramp the display refused.
class IGammaService {
public:
    virtual ~IGammaService() = default;
    virtual std::unique_ptr<IGammaDevice> Open() = 0;
};

// The ramps of every CRTC of the X display named by $DISPLAY, through RandR
// 1.2 or later. On a Wayland session the compositor owns the screens' ramps
// and ignores an X client's: there the ramps of every output through
// wlroots' gamma control (sway, Hyprland, ...), which opens nothing where
// the compositor does not offer it.
std::unique_ptr<IGammaService> CreateSystemGamma();
// The same on `display` ("" means $DISPLAY), whatever the session type.
std::unique_ptr<IGammaService> CreateX11Gamma(const std::string& display);
// The outputs' ramps through zwlr_gamma_control_manager_v1 on the Wayland
// display `display` ("" means $WAYLAND_DISPLAY). A ramp stays in force
// while the device that set it is open; the compositor brings the output's
// own back when it is closed. Nothing opens where no output takes ramps
// (the reason is said once per output on standard error); GetRamp always
// fails: the protocol reads nothing back.
std::unique_ptr<IGammaService> CreateWlrGamma(const std::string& display);

}  // namespace brev
