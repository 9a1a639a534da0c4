/*
 * Backs FakeGamma's devices with the owner's own screen list. Each device reads and writes those
 * screens directly, resampling between the 256-entry ramp and each screen's size. Opens, live
 * devices and set calls are counted on the owner. A device holds a reference to its FakeGamma, so
 * the fake must outlive every device it opened.
 */
#include "platform/gamma/fake_gamma.h"

#include <algorithm>

#include "platform/gamma/gamma_resample.h"

namespace brev {

namespace {

// Reads a screen back as a real device would, each channel resampled to 256 entries.
GammaRamp ToRamp(const FakeGamma::Screen& s) {
    GammaRamp ramp;
    const auto copy = [](const std::vector<WORD>& from, std::array<WORD, kGammaRampEntries>& to) {
        const std::vector<WORD> table = ResampleGammaTable(from, kGammaRampEntries);
        std::copy(table.begin(), table.end(), to.begin());
    };
    copy(s.red, ramp.red);
    copy(s.green, ramp.green);
    copy(s.blue, ramp.blue);
    return ramp;
}

}  // namespace

class FakeGamma::Device final : public IGammaDevice {
public:
    explicit Device(FakeGamma& owner) : m_owner(owner) { ++m_owner.m_live; }
    ~Device() override { --m_owner.m_live; }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    BOOL GetRamp(GammaRamp& ramp) override {
        for (const Screen& s : m_owner.m_screens) {
            if (!s.active) continue;
            ramp = ToRamp(s);
            return TRUE;
        }
        return FALSE;
    }

    BOOL SetRamp(const GammaRamp& ramp) override {
        // Counted before any check, so refused and screenless sets count too.
        ++m_owner.m_sets;
        bool any = false;
        for (Screen& s : m_owner.m_screens) {
            if (!s.active) continue;
            any = true;
            // A refusing display still counts the screen as active but leaves its tables
            // unchanged, so the call returns FALSE.
            if (m_owner.m_refusing) continue;
            s.red = ResampleGammaTable(ramp.red, s.entries);
            s.green = ResampleGammaTable(ramp.green, s.entries);
            s.blue = ResampleGammaTable(ramp.blue, s.entries);
        }
        return any && !m_owner.m_refusing ? TRUE : FALSE;
    }

private:
    FakeGamma& m_owner;
};

FakeGamma::FakeGamma() : FakeGamma(std::vector<std::size_t>{kGammaRampEntries}) {}

FakeGamma::FakeGamma(const std::vector<std::size_t>& entries) {
    for (const std::size_t n : entries) {
        Screen s;
        s.entries = n;
        s.red = s.green = s.blue = IdentityGammaTable(n);
        m_screens.push_back(std::move(s));
    }
}

std::unique_ptr<IGammaDevice> FakeGamma::Open() {
    ++m_opens;
    // Counted even when the display is unavailable.
    if (!m_available) return nullptr;
    return std::make_unique<Device>(*this);
}

GammaRamp FakeGamma::Shown(std::size_t screen) const { return ToRamp(m_screens.at(screen)); }

}  // namespace brev
