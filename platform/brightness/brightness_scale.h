#pragma once
// The suite's brightness scale (0 to 255) against a device's own levels
// (0 to its maximum): a panel's backlight, a monitor's luminance.

namespace brev {

// The level for `value`: value / 255 of `maximum`, to the nearest level, and
// never below 1 so a screen is never turned fully dark by a brightness key
// (level 0 switches many panels off). `value` outside 0..255 is brought in;
// a maximum below 1 gives 0 (no levels at all).
int LevelForBrightness(int value, int maximum);
// The value a device at `level` of `maximum` shows, to the nearest one;
// LevelForBrightness of it gives `level` (1 or more) back whenever the
// device has no more levels than the scale has values.
int BrightnessForLevel(int level, int maximum);

}  // namespace brev
