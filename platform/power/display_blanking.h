#pragma once
// Turning the monitors off. Where the X server has DPMS the monitors are
// forced off through it (enabling DPMS first, as the server ignores a forced
// level while DPMS is off); a server without it (Xvfb, some virtual
// machines) gets its screen saver activated instead, so the screen blanks
// either way.

#include <memory>

namespace brev {

// What blanking needs of an X display.
class IDisplayBlanking {
public:
    virtual ~IDisplayBlanking() = default;
    [[nodiscard]] virtual bool HasDpms() = 0;
    [[nodiscard]] virtual bool DpmsEnabled() = 0;
    virtual void EnableDpms() = 0;
    virtual void ForceDpmsOff() = 0;
    virtual void ActivateScreenSaver() = 0;
};

void BlankMonitors(IDisplayBlanking& display);

// The X display of the running Qt application; nullptr when it has none
// (another platform, offscreen).
std::unique_ptr<IDisplayBlanking> CreateX11DisplayBlanking();

}  // namespace brev
