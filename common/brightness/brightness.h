#pragma once
// CBrightness: the one brightness service of the agent and the settings
// program. It takes the suite's 0 to 255 brightness to the screens by the
// way [Settings] BrightnessMethod chooses on this desktop: a gamma ramp on
// every screen (CGammaRamp, exactly as it always was), or the panel's
// backlight together with every monitor that speaks DDC/CI.
//
// The backends are made once at start-up (the programs' main(), fakes in
// tests) and handed in; choosing among them costs nothing, so a reload
// chooses again.

#include <optional>
#include <string>

#include "common/brightness/brightness_method.h"
#include "common/gamma/gamma_ramp.h"
#include "platform/brightness/brightness_backend.h"
#include "platform/brightness/desktop_session.h"
#include "platform/gamma/display_gamma.h"
#include "platform/win/types.h"

namespace brev {

struct BrightnessBackends {
    IGammaService& gamma;
    IBrightnessBackend& backlight;  // the built-in panel
    IBrightnessBackend& ddc;        // external monitors
    DesktopSession session;
};

class CBrightness {
public:
    explicit CBrightness(const BrightnessBackends& backends);
    CBrightness(const CBrightness&) = delete;
    CBrightness& operator=(const CBrightness&) = delete;

    // Takes the way `method` chooses here. Auto asks the display whether it
    // has gamma ramps on a connection of its own, closed again; the ramp's
    // own connection opens at the first brightness set, as always.
    BrightnessWay Choose(BrightnessMethod method);
    [[nodiscard]] BrightnessWay Way() const { return m_way; }

    // Sets `value` through the way chosen: the gamma ramp takes it as it is
    // (CGammaRamp::SetBrightness), the devices on their own scale. FALSE
    // when nothing took it (no ramps, no device, a refusal).
    BOOL SetBrightness(int value);

    // Asks the devices for their level again (a reload: another program
    // may have changed it since); the next TakeReadBack tells it.
    void Refresh();
    // The brightness the screens have now, on the 0 to 255 scale, once
    // after the start and after each Refresh, as soon as a device of the
    // way chosen has told it (the panel before the monitors). A gamma ramp
    // reads nothing back: the brightness stays the caller's own.
    std::optional<int> TakeReadBack();

    // What the way chosen drives, for a line on standard error: "the gamma
    // ramps", "the backlight intel_backlight, DDC/CI on DEL U2415"; empty
    // for a backlight way that has found nothing (yet: the monitors answer
    // later).
    [[nodiscard]] std::string Describe() const;

private:
    IGammaService& m_gammaService;
    CGammaRamp m_gamma;
    IBrightnessBackend& m_backlight;
    IBrightnessBackend& m_ddc;
    DesktopSession m_session;
    BrightnessWay m_way = BrightnessWay::Gamma;
    bool m_readBackTaken = false;
};

}  // namespace brev
