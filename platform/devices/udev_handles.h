#pragma once
// Owning handles for libudev objects. Internal to the backends that read
// udev; no public header of the suite includes this one.

#include <libudev.h>

#include <memory>
#include <string>

namespace brev::udev {

struct UdevUnref {
    void operator()(struct udev* u) const noexcept { udev_unref(u); }
};
struct MonitorUnref {
    void operator()(udev_monitor* m) const noexcept { udev_monitor_unref(m); }
};
struct DeviceUnref {
    void operator()(udev_device* d) const noexcept { udev_device_unref(d); }
};
struct EnumerateUnref {
    void operator()(udev_enumerate* e) const noexcept { udev_enumerate_unref(e); }
};

using Udev = std::unique_ptr<struct udev, UdevUnref>;
using Monitor = std::unique_ptr<udev_monitor, MonitorUnref>;
using Device = std::unique_ptr<udev_device, DeviceUnref>;
using Enumerate = std::unique_ptr<udev_enumerate, EnumerateUnref>;

// libudev answers NULL for a missing value.
inline std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace brev::udev
