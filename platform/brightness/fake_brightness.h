#pragma once
// A brightness way for unit tests of the programs: a device that keeps
// every value it is given and reads back what the test says.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/brightness/brightness_backend.h"

namespace brev {

class FakeBrightness final : public IBrightnessBackend {
public:
    // No device: the way drives nothing, as on a desktop without one.
    FakeBrightness() = default;
    // A device called `name` that reads back `level` (0..255; none: it
    // cannot tell yet).
    FakeBrightness(std::string name, std::optional<int> level) : m_name(std::move(name)), readBack(level) {}

    bool SetBrightness(int value) override {
        if (m_name.empty()) return false;
        values.push_back(std::clamp(value, 0, kBrightnessScaleMax));
        return true;
    }
    std::optional<int> ReadBack() override { return m_name.empty() ? std::nullopt : readBack; }
    void Refresh() override { ++refreshes; }
    [[nodiscard]] std::string Describe() const override { return m_name; }

private:
    std::string m_name;

public:
    std::optional<int> readBack;
    std::vector<int> values;  // every value set, in order
    int refreshes = 0;
};

}  // namespace brev
