#pragma once
// The gamma ramps an X server holds, read by the test itself through RandR,
// so a check never trusts the code under test to report its own work.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brev::test {

struct CrtcGamma {
    std::uint32_t crtc = 0;
    std::vector<std::uint16_t> red;
    std::vector<std::uint16_t> green;
    std::vector<std::uint16_t> blue;
};

// Every CRTC of `display` that shows a mode, with its ramp; nothing when the
// server cannot be reached or has no RandR 1.2.
std::optional<std::vector<CrtcGamma>> ReadActiveCrtcGammas(const std::string& display);

// Sets every active CRTC of `display` to the identity ramp of its size.
bool ResetCrtcGammas(const std::string& display);

}  // namespace brev::test
