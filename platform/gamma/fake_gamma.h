#pragma once
// Gamma ramps for unit tests: screens of any ramp size that keep whatever
// they were given, a display that can be missing or refuse every ramp, and a
// record of the connections opened.

#include <vector>

#include "platform/gamma/display_gamma.h"

namespace brev {

class FakeGamma final : public IGammaService {
public:
    struct Screen {
        std::size_t entries = kGammaRampEntries;
        bool active = true;
        // The ramp the screen shows now; it starts as the identity.
        std::vector<WORD> red;
        std::vector<WORD> green;
        std::vector<WORD> blue;
    };

    // One active screen of 256 entries.
    FakeGamma();
    // One active screen per size given.
    explicit FakeGamma(const std::vector<std::size_t>& entries);

    std::unique_ptr<IGammaDevice> Open() override;

    // Like no display, or one without gamma ramps: Open gives nothing.
    void SetAvailable(bool available) { m_available = available; }
    // Like a display that refuses ramps: sets fail and change nothing.
    void SetRefusing(bool refusing) { m_refusing = refusing; }
    // Turns a screen off or on; off, it neither gives nor takes ramps.
    void SetActive(std::size_t screen, bool active) { m_screens.at(screen).active = active; }

    [[nodiscard]] const std::vector<Screen>& Screens() const { return m_screens; }
    // The screen's ramp as one 256-entry ramp, read back as a device reads it.
    [[nodiscard]] GammaRamp Shown(std::size_t screen) const;
    [[nodiscard]] int OpenCount() const { return m_opens; }
    [[nodiscard]] int LiveDevices() const { return m_live; }
    [[nodiscard]] int SetCount() const { return m_sets; }

private:
    class Device;

    bool m_available = true;
    bool m_refusing = false;
    int m_opens = 0;
    int m_live = 0;
    int m_sets = 0;
    std::vector<Screen> m_screens;
};

}  // namespace brev
