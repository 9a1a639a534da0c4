#pragma once
// CGammaRamp: the whole desktop's apparent brightness, set as a gamma ramp on
// every screen. Brightness is one number on a 0 to 255 scale; 128 leaves the
// screen as it is. A ramp that was set stays after the program ends.
//
// The connection to the display is opened at the first call that needs it
// and kept until the object goes; while none can be opened (no display, or a
// display without gamma ramps) every operation returns FALSE and changes
// nothing. There is no device context: every operation acts on the whole
// desktop, every active screen at once.

#include <memory>

#include "platform/gamma/display_gamma.h"
#include "platform/win/types.h"

namespace brev {

// The ramp for `brightness`: entry i of each channel is i × (brightness +
// 128), clipped to 65535. 128 gives the identity (i × 256); 0 halves the
// screen (top entry 32640); 255 is 383 × i, clipped from entry 172 on.
GammaRamp BrightnessRamp(WORD brightness);

class CGammaRamp {
public:
    explicit CGammaRamp(IGammaService& service);
    ~CGammaRamp();
    CGammaRamp(const CGammaRamp&) = delete;
    CGammaRamp& operator=(const CGammaRamp&) = delete;

    // Closes a connection already open and opens a new one; TRUE when the
    // display has gamma ramps. On FALSE nothing stays open.
    BOOL LoadGammaFunctions();
    // Opens the connection when none is open; TRUE when one is.
    BOOL IsGammaAvailable();
    // The first active screen's ramp, at 256 entries per channel.
    BOOL GetRamp(GammaRamp& ramp);
    // Loads `ramp` into every active screen.
    BOOL SetRamp(const GammaRamp& ramp);
    // Sets BrightnessRamp(brightness); calling it again with the same value
    // gives the same ramp (nothing accumulates). The brightness is not
    // limited to 255. FALSE when there are no ramps or the display refused.
    BOOL SetBrightness(WORD brightness);

private:
    IGammaService& m_service;
    std::unique_ptr<IGammaDevice> m_device;
};

}  // namespace brev
