#pragma once
// Drives for unit tests: a list the test sets, and every door move recorded.

#include <ostream>
#include <vector>

#include "platform/cdrom/cd_drives.h"

namespace brev {

class FakeCdDrives final : public ICdDrives {
public:
    struct Move {
        std::string device;
        bool open = false;
        friend bool operator==(const Move&, const Move&) = default;
        // For test failure messages.
        friend std::ostream& operator<<(std::ostream& os, const Move& m) {
            return os << (m.open ? "open " : "close ") << m.device;
        }
    };
    [[nodiscard]] std::vector<std::string> OpticalDrives() const override { return drives; }
    void MoveDoor(const std::string& device, bool open) override { moves.push_back({device, open}); }

    std::vector<std::string> drives;
    std::vector<Move> moves;
};

}  // namespace brev
