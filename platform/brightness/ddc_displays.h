#pragma once
// The monitors reachable over DDC/CI, as the DDC worker (ddc_brightness)
// sees them: the boundary where libddcutil stands, and where the unit tests
// put their fake. No libddcutil type crosses it.
//
// Every call may take long (detection takes seconds, each exchange with a
// monitor 50 to 200 ms): only the worker's thread calls them, one at a time.

#include <memory>
#include <optional>
#include <string>

namespace brev {

// A monitor's brightness (VCP feature 0x10) in its own units.
struct DdcLevel {
    int current = 0;
    int maximum = 0;
    friend bool operator==(const DdcLevel&, const DdcLevel&) = default;
};

class IDdcDisplays {
public:
    virtual ~IDdcDisplays() = default;
    // Looks for monitors that answer DDC/CI; how many were found, numbered
    // from 0 in that order. 0 also when libddcutil cannot be loaded.
    virtual int Detect() = 0;
    // The monitor's maker and model ("DEL DELL U2415"), for messages.
    [[nodiscard]] virtual std::string Name(int display) const = 0;
    virtual std::optional<DdcLevel> ReadBrightness(int display) = 0;
    virtual bool WriteBrightness(int display, int level) = 0;
};

// libddcutil (libddcutil.so.4, the interface this suite is built against),
// loaded when Detect is first called; nothing found without it.
std::unique_ptr<IDdcDisplays> CreateLibddcutilDisplays();

}  // namespace brev
