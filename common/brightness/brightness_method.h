#pragma once
// [Settings] BrightnessMethod and the way of setting the brightness it
// chooses on a given desktop.

#include <string_view>

#include "platform/brightness/desktop_session.h"

namespace brev {

enum class BrightnessMethod {
    Gamma,      // a gamma ramp on every screen, as always
    Backlight,  // the panel's backlight and monitors' own brightness (DDC/CI)
    Auto,       // the gamma ramp where it works, the backlight elsewhere
};

// The key's text in any letter case; missing, empty or unknown is Auto.
BrightnessMethod ParseBrightnessMethod(std::string_view text);
// As the settings program writes it: "Gamma", "Backlight", "Auto".
const char* BrightnessMethodName(BrightnessMethod method);

enum class BrightnessWay {
    Gamma,      // the screens' gamma ramps (on X, RandR CRTC gamma)
    Backlight,  // the panel's backlight and every monitor that speaks DDC/CI
};

// Gamma and Backlight take their own way wherever they are. Auto takes the
// gamma ramp on an X11 session whose server has RandR gamma, where it has
// always worked, and the backlight everywhere else: under Wayland the
// compositor owns the ramps, and without RandR gamma there are none.
BrightnessWay ChooseBrightnessWay(BrightnessMethod method, DesktopSession session, bool randrGamma);

}  // namespace brev
