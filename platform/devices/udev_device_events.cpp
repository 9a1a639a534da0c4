// Device notices from the kernel's udev events.
//
// The monitor listens to the events udev has processed (so a disk's
// properties, such as its bus, are known) on a socket the Qt event loop
// watches; each readable moment drains the socket, maps every event through
// the documented table and posts what the coalescer lets through.

#include <QSocketNotifier>

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/devices/device_events.h"
#include "platform/devices/udev_event_map.h"
#include "platform/devices/udev_handles.h"
#include "platform/window/wnd.h"

namespace brev {

namespace {

// Room for a storm: a thousand events must not overflow the socket while the
// event loop is busy elsewhere. Raising it past the system's limit needs a
// privilege; without one the kernel keeps its default, which is still read
// from in full at every wake.
constexpr int kReceiveBuffer = 4 * 1024 * 1024;

std::uint64_t MonotonicMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool HoldsRemovableMedia(udev_device* dev) {
    udev_device* disk = dev;
    if (udev::Text(udev_device_get_devtype(dev)) == "partition") disk = udev_device_get_parent(dev);
    if (!disk) return false;
    if (udev::Text(udev_device_get_sysattr_value(disk, "removable")) == "1") return true;
    if (udev::Text(udev_device_get_property_value(disk, "ID_BUS")) == "usb") return true;
    return udev_device_get_parent_with_subsystem_devtype(disk, "usb", "usb_device") != nullptr ||
           udev_device_get_parent_with_subsystem_devtype(disk, "mmc", nullptr) != nullptr;
}

devices::UdevEvent Describe(udev_device* dev) {
    devices::UdevEvent e;
    e.action = udev::Text(udev_device_get_action(dev));
    e.subsystem = udev::Text(udev_device_get_subsystem(dev));
    e.devtype = udev::Text(udev_device_get_devtype(dev));
    e.sysname = udev::Text(udev_device_get_sysname(dev));
    if (e.subsystem == "block") e.removableMedia = HoldsRemovableMedia(dev);
    return e;
}

class SilentDeviceEvents final : public IDeviceEvents {
public:
    void Watch(HWND) override {}
};

class UdevDeviceEvents final : public IDeviceEvents {
public:
    UdevDeviceEvents(udev::Udev u, udev::Monitor monitor) : m_udev(std::move(u)), m_monitor(std::move(monitor)) {
        m_notifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(m_monitor.get()), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { Drain(); });
    }
    ~UdevDeviceEvents() override { m_notifier.reset(); }
    UdevDeviceEvents(const UdevDeviceEvents&) = delete;
    UdevDeviceEvents& operator=(const UdevDeviceEvents&) = delete;

    void Watch(HWND hwnd) override { m_hwnd = hwnd; }

private:
    void Drain() {
        // The socket is non-blocking: NULL once it is empty (or an event
        // could not be read, which is skipped the same way).
        while (udev::Device dev{udev_monitor_receive_device(m_monitor.get())}) {
            const auto notice = devices::MapUdevEvent(Describe(dev.get()));
            if (!notice || !m_coalescer.Admit(*notice, MonotonicMs()) || !m_hwnd) continue;
            PostMessage(m_hwnd, WM_DEVICECHANGE, notice->event, static_cast<LPARAM>(notice->deviceType));
        }
    }

    udev::Udev m_udev;
    udev::Monitor m_monitor;
    std::unique_ptr<QSocketNotifier> m_notifier;
    devices::NoticeCoalescer m_coalescer;
    HWND m_hwnd = nullptr;
};

}  // namespace

std::unique_ptr<IDeviceEvents> CreateUdevDeviceEvents() {
    udev::Udev u{udev_new()};
    if (!u) return std::make_unique<SilentDeviceEvents>();
    udev::Monitor monitor{udev_monitor_new_from_netlink(u.get(), "udev")};
    if (!monitor) return std::make_unique<SilentDeviceEvents>();
    udev_monitor_set_receive_buffer_size(monitor.get(), kReceiveBuffer);
    if (udev_monitor_enable_receiving(monitor.get()) < 0) return std::make_unique<SilentDeviceEvents>();
    return std::make_unique<UdevDeviceEvents>(std::move(u), std::move(monitor));
}

}  // namespace brev
