#pragma once
// The CD/DVD drives: which there are, and their doors.

#include <memory>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace brev {

class ICdDrives {
public:
    virtual ~ICdDrives() = default;
    // Device paths of the optical drives ("/dev/sr0", ...), in device order.
    [[nodiscard]] virtual std::vector<std::string> OpticalDrives() const = 0;
    // Opens or closes the door of the drive at `device`. The tray may take a
    // second or two to move; the call does not wait for it. A drive that is
    // busy, mounted, missing or has no tray simply does not move.
    virtual void MoveDoor(const std::string& device, bool open) = 0;
};

// The optical drives' device paths, in device order, found through libudev
// now (block devices udev marks ID_CDROM=1). What the service below answers;
// for programs that list drives but move no doors.
std::vector<std::string> FindOpticalDrives();

// Drives found through libudev (block devices udev marks ID_CDROM=1); doors
// moved by the CD-ROM ioctls on a thread of the service's own.
std::unique_ptr<ICdDrives> CreateSystemCdDrives();

}  // namespace brev
