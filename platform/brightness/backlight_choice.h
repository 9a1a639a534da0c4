#pragma once
// Which of the kernel's backlight devices drives the panel. A laptop often
// lists several for one panel (the firmware's acpi_video0 beside the
// graphics driver's intel_backlight); desktops take a firmware one before a
// platform one before a raw one, since the firmware knows which one is
// wired to the panel.

#include <optional>
#include <string>
#include <vector>

namespace brev {

struct BacklightDevice {
    std::string name;  // the sysfs name: "intel_backlight", "acpi_video0"
    std::string type;  // its "type" file: "firmware", "platform" or "raw"
    int maximum = 0;   // its "max_brightness"
    friend bool operator==(const BacklightDevice&, const BacklightDevice&) = default;
};

// The device to drive: the best type, and among devices of one type the
// first by name; one of an unknown type only when no known one is there.
// Nothing for no device, or none with a maximum of 1 or more.
std::optional<BacklightDevice> ChooseBacklight(const std::vector<BacklightDevice>& devices);

}  // namespace brev
