#pragma once
// The agent state the brightness popups read when they redraw: the
// brightness the last brightness key left, and the settings file. As with
// the volume, the notice carries no value; each one reads it afresh.

namespace brev {

class CIni;

class IBrightnessState {
public:
    virtual ~IBrightnessState() = default;

    // On the gamma scale: 128 is the unchanged screen, 255 the brightest.
    [[nodiscard]] virtual int BrightnessShown() const = 0;

    // The shared settings file: [Settings] Position at each reload,
    // NotifyBright at each notice.
    [[nodiscard]] virtual const CIni& Settings() const = 0;
};

// The brightness in percent of the brightest: × 100 / 254, truncated toward
// zero (255 gives 100, 128 gives 50, 0 gives 0). Not limited: the text
// limits it to 0 to 100, the meter's frame lookup keeps it inside the strip.
constexpr int BrightnessPercent(int brightness) { return brightness * 100 / 254; }

}  // namespace brev
