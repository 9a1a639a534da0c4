#pragma once
// The real agent on a private desktop, as the brightness tests see it: the
// skins' brightness popups and the line of text in them, the gamma ramps of
// the screens (on Xorg's dummy driver, which keeps them) and the keys.

#include <QImage>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/agent/agent_session.h"
#include "tests/support/xserver/randr_gamma.h"

namespace brev::test {

struct BrightnessLook {
    const char* back;  // the background picture
    int textLeft, textTop, textWidth, textHeight;  // the line of text in it
};
inline constexpr BrightnessLook kNocturneBrightness{"Nocturne/brightness_back.png", 76, 10, 214, 36};
inline constexpr BrightnessLook kDaybreakBrightness{"Daybreak/brightness_back.png", 30, 160, 170, 36};

// Keys every X keymap has, with Ctrl+Shift (modifiers 2 + 4) so the X
// server keeps none of them for itself: F5 up, F6 down, F7 default.
inline constexpr char kBrightnessHotKeys[] =
    "[HotKeys]\nBRIGHTUP HOTKEY=116\nBRIGHTUP MODIFIER=6\nBRIGHTDN HOTKEY=117\nBRIGHTDN MODIFIER=6\n"
    "BRIGHTDEF HOTKEY=118\nBRIGHTDEF MODIFIER=6\n";

// The ramp every 256-entry CRTC must hold for `brightness`, worked out here:
// entry i = i × (brightness + 128), at most 65535.
std::vector<std::uint16_t> RampOf(int brightness);

class BrightnessDesk {
public:
    explicit BrightnessDesk(XServerKind kind) : s(kind) {}

    // The screen before any popup, once the servers run; false when they
    // did not start.
    bool TakeEmptyScreen();
    // [Settings] with `skin`, the popups at the bottom-right corner for 5 s
    // at full alpha, RecentBrightness `recent`, steps of 5, and the keys
    // above unless `keys` is false; `more` is added to [Settings].
    static std::string Settings(const char* skin, int recent, bool keys = true, const std::string& more = {});
    void Press(const char* keys) const;

    // Every active CRTC holds `ramp` in all three channels.
    bool ScreensHold(const std::vector<std::uint16_t>& ramp, std::string* seen) const;
    // The bottom-right corner, the size of `look`'s background.
    [[nodiscard]] QImage Corner(const BrightnessLook& look) const;
    // Most of the background's opaque pixels: the text and a full meter
    // cover up to about two fifths of Nocturne's; a corner without the
    // popup matches under a tenth (its darkest pixels are near black).
    [[nodiscard]] bool Shows(const BrightnessLook& look) const;
    [[nodiscard]] bool CornerEmpty(const BrightnessLook& look) const;
    // True once the popup's line of text reads `expected`; what OCR read
    // meanwhile goes into `seen`.
    bool Reads(const BrightnessLook& look, const std::string& expected, std::string* seen) const;
    // Both skins greet with their volume display at the same corner; it has
    // to pass before a brightness popup can be told from it.
    [[nodiscard]] bool GreetingPassed(const char* volumeBack) const;

    AgentSession s;
    QImage emptyScreen;

private:
    // The bottom-right corner of `width` × `height` looks as before any popup.
    [[nodiscard]] bool CornerEmpty(int width, int height) const;
};

}  // namespace brev::test
