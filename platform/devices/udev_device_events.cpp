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
#include <string>
#include <unordered_set>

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
    // udev's own properties travel with every event, a removal included.
    const std::string bus = udev::Text(udev_device_get_property_value(dev, "ID_BUS"));
    if (bus == "usb" || bus == "mmc") return true;
    if (udev::Text(udev_device_get_sysname(dev)).starts_with("mmcblk")) return true;
    // The files below are gone once the device has been removed.
    udev_device* disk = dev;
    if (udev::Text(udev_device_get_devtype(dev)) == "partition") disk = udev_device_get_parent(dev);
    if (!disk) return false;
    if (udev::Text(udev_device_get_sysattr_value(disk, "removable")) == "1") return true;
    if (udev::Text(udev_device_get_property_value(disk, "ID_BUS")) == "usb") return true;
    return udev_device_get_parent_with_subsystem_devtype(disk, "usb", "usb_device") != nullptr ||
           udev_device_get_parent_with_subsystem_devtype(disk, "mmc", nullptr) != nullptr;
}

// Block devices of removable media seen so far, by sys path: a removal
// can no longer be asked whether the disk was removable.
class VolumeMemory {
public:
    void Seed(struct udev* u) {
        udev::Enumerate e{udev_enumerate_new(u)};
        if (!e) return;
        udev_enumerate_add_match_subsystem(e.get(), "block");
        udev_enumerate_scan_devices(e.get());
        for (udev_list_entry* entry = udev_enumerate_get_list_entry(e.get()); entry;
             entry = udev_list_entry_get_next(entry)) {
            udev::Device dev{udev_device_new_from_syspath(u, udev_list_entry_get_name(entry))};
            if (dev && HoldsRemovableMedia(dev.get())) m_paths.insert(udev::Text(udev_device_get_syspath(dev.get())));
        }
    }
    bool Removable(udev_device* dev, const std::string& action) {
        const std::string path = udev::Text(udev_device_get_syspath(dev));
        const bool known = m_paths.contains(path);
        if (action == "remove") {
            m_paths.erase(path);
            return known || HoldsRemovableMedia(dev);
        }
        const bool removable = HoldsRemovableMedia(dev);
        if (removable) m_paths.insert(path);
        return removable || known;
    }

private:
    std::unordered_set<std::string> m_paths;
};

devices::UdevEvent Describe(udev_device* dev, VolumeMemory& volumes) {
    devices::UdevEvent e;
    e.action = udev::Text(udev_device_get_action(dev));
    e.subsystem = udev::Text(udev_device_get_subsystem(dev));
    e.devtype = udev::Text(udev_device_get_devtype(dev));
    e.sysname = udev::Text(udev_device_get_sysname(dev));
    if (e.subsystem == "block") e.removableMedia = volumes.Removable(dev, e.action);
    return e;
}

class SilentDeviceEvents final : public IDeviceEvents {
public:
    void Watch(HWND) override {}
};

class UdevDeviceEvents final : public IDeviceEvents {
public:
    UdevDeviceEvents(udev::Udev u, udev::Monitor monitor) : m_udev(std::move(u)), m_monitor(std::move(monitor)) {
        m_volumes.Seed(m_udev.get());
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
            const auto notice = devices::MapUdevEvent(Describe(dev.get(), m_volumes));
            if (!notice || !m_coalescer.Admit(*notice, MonotonicMs()) || !m_hwnd) continue;
            PostMessage(m_hwnd, WM_DEVICECHANGE, notice->event, static_cast<LPARAM>(notice->deviceType));
        }
    }

    udev::Udev m_udev;
    udev::Monitor m_monitor;
    std::unique_ptr<QSocketNotifier> m_notifier;
    devices::NoticeCoalescer m_coalescer;
    VolumeMemory m_volumes;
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
