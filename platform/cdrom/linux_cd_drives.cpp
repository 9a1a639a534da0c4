// Optical drives through libudev and the CD-ROM ioctls.

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/cdrom/cd_drives.h"
#include "platform/devices/udev_handles.h"
#include "platform/fd/unique_fd.h"

namespace brev {

namespace {

// "sr2" before "sr10": by the number after the name's letters.
bool DeviceOrder(const std::pair<std::string, std::string>& a, const std::pair<std::string, std::string>& b) {
    const auto split = [](const std::string& name) {
        const auto digits = name.find_first_of("0123456789");
        const std::string stem = name.substr(0, digits);
        const long number = digits == std::string::npos ? -1 : std::strtol(name.c_str() + digits, nullptr, 10);
        return std::pair(stem, number);
    };
    return split(a.first) < split(b.first);
}

void MoveDoorNow(const std::string& device, bool open) {
    // Non-blocking, so a drive without a disc opens at all; read-only is all
    // the door ioctls need.
    UniqueFd fd(::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return;
    // A door locked by a player would refuse to open.
    ::ioctl(fd.get(), CDROM_LOCKDOOR, 0);
    ::ioctl(fd.get(), open ? CDROMEJECT : CDROMCLOSETRAY, 0);
}

class LinuxCdDrives final : public ICdDrives {
public:
    LinuxCdDrives() : m_worker([this](std::stop_token stop) { Run(stop); }) {}
    ~LinuxCdDrives() override {
        m_worker.request_stop();
        m_wake.notify_all();
    }
    LinuxCdDrives(const LinuxCdDrives&) = delete;
    LinuxCdDrives& operator=(const LinuxCdDrives&) = delete;

    [[nodiscard]] std::vector<std::string> OpticalDrives() const override { return FindOpticalDrives(); }

    void MoveDoor(const std::string& device, bool open) override {
        {
            std::lock_guard lock(m_mutex);
            m_queue.emplace_back(device, open);
        }
        m_wake.notify_one();
    }

private:
    // Door moves run one after another, in the order they were asked for,
    // so a close asked right after an open is not overtaken by it.
    void Run(std::stop_token stop) {
        for (;;) {
            std::pair<std::string, bool> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, stop, [this] { return !m_queue.empty(); });
                if (stop.stop_requested()) return;
                job = std::move(m_queue.front());
                m_queue.pop_front();
            }
            MoveDoorNow(job.first, job.second);
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<std::pair<std::string, bool>> m_queue;
    std::jthread m_worker;  // last: stops and joins before the queue goes
};

}  // namespace

std::vector<std::string> FindOpticalDrives() {
    std::vector<std::pair<std::string, std::string>> found;  // sysname, device node
    udev::Udev u{udev_new()};
    if (!u) return {};
    udev::Enumerate e{udev_enumerate_new(u.get())};
    if (!e) return {};
    udev_enumerate_add_match_subsystem(e.get(), "block");
    udev_enumerate_add_match_property(e.get(), "ID_CDROM", "1");
    udev_enumerate_scan_devices(e.get());
    for (udev_list_entry* entry = udev_enumerate_get_list_entry(e.get()); entry;
         entry = udev_list_entry_get_next(entry)) {
        udev::Device dev{udev_device_new_from_syspath(u.get(), udev_list_entry_get_name(entry))};
        if (!dev) continue;
        const std::string node = udev::Text(udev_device_get_devnode(dev.get()));
        if (node.empty() || udev::Text(udev_device_get_devtype(dev.get())) != "disk") continue;
        found.emplace_back(udev::Text(udev_device_get_sysname(dev.get())), node);
    }
    std::sort(found.begin(), found.end(), DeviceOrder);
    std::vector<std::string> nodes;
    for (auto& f : found) nodes.push_back(std::move(f.second));
    return nodes;
}

std::unique_ptr<ICdDrives> CreateSystemCdDrives() { return std::make_unique<LinuxCdDrives>(); }

}  // namespace brev
