/*
 * Maps the settings key's text to a method and back through one table, and turns a method plus the
 * desktop into the way the brightness is set.
 */
#include "common/brightness/brightness_method.h"

#include <array>
#include <cctype>

namespace brev {

namespace {

struct Named {
    BrightnessMethod method;
    std::string_view name;
};
// One table serves both directions, so a name added here is parsed and written alike.
constexpr std::array<Named, 3> kNames = {{
    {BrightnessMethod::Gamma, "Gamma"},
    {BrightnessMethod::Backlight, "Backlight"},
    {BrightnessMethod::Auto, "Auto"},
}};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Each byte is cast to unsigned char before tolower, which accepts only unsigned char
        // values or EOF; for example "backLIGHT" matches "Backlight".
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

}  // namespace

BrightnessMethod ParseBrightnessMethod(std::string_view text) {
    for (const Named& n : kNames) {
        if (SameLetters(text, n.name)) return n.method;
    }
    return BrightnessMethod::Auto;
}

const char* BrightnessMethodName(BrightnessMethod method) {
    for (const Named& n : kNames) {
        // The names are literals, so data() gives a null-terminated string that lasts as long as
        // the program.
        if (n.method == method) return n.name.data();
    }
    return "Auto";
}

BrightnessWay ChooseBrightnessWay(BrightnessMethod method, DesktopSession session, bool randrGamma) {
    switch (method) {
        case BrightnessMethod::Gamma: return BrightnessWay::Gamma;
        case BrightnessMethod::Backlight: return BrightnessWay::Backlight;
        case BrightnessMethod::Auto: break;
    }
    // Only Auto reaches here: Auto on X11 with randrGamma true gives Gamma, while Wayland, or X11
    // without RandR gamma, gives Backlight.
    return session == DesktopSession::X11 && randrGamma ? BrightnessWay::Gamma : BrightnessWay::Backlight;
}

}  // namespace brev
