#pragma once
// How a udev event becomes a device notice, and how the many events of one
// plug become few notices. Pure functions of plain values, so both are tested
// without a kernel.
//
//   action                      event
//   add                         DBT_DEVICEARRIVAL
//   remove                      DBT_DEVICEREMOVECOMPLETE
//   change, bind, unbind, move, DBT_DEVNODES_CHANGED (the general change
//   online, offline, ...        notice: no device type)
//
//   device                                          type
//   block disk or partition of removable media      DBT_DEVTYP_VOLUME
//     (the disk's "removable" is 1, or it sits on USB or an MMC/SD card)
//   net                                             DBT_DEVTYP_NET
//   tty                                             DBT_DEVTYP_PORT
//   usb interface, bluetooth, input, hidraw,        DBT_DEVTYP_DEVICEINTERFACE
//     sound card (cardN)
//   anything else (usb devices, fixed disks, ...)   DBT_DEVTYP_DEVNODE
//
// Arrivals and removals of DEVNODE devices are not reported (a receiver
// ignores that type anyway); their other actions still count as a general
// change.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/devices/device_events.h"

namespace brev::devices {

struct UdevEvent {
    std::string action;
    std::string subsystem;
    std::string devtype;
    std::string sysname;
    // Block devices only: the disk holds removable media (see the table).
    bool removableMedia = false;
};

[[nodiscard]] DWORD DeviceTypeOf(const UdevEvent& e);
// The notice one event stands for; none for arrivals and removals of DEVNODE
// devices and for an event without an action.
[[nodiscard]] std::optional<DeviceNotice> MapUdevEvent(const UdevEvent& e);

// One USB stick raises a dozen events within a second (the device, its
// interfaces, the SCSI host, the disk, each partition, the driver binds).
// A notice goes out at once when it is the first of its kind (event and
// device type) for `quietMs`; a notice of a kind seen less than `quietMs`
// before is swallowed, and keeps the kind quiet for another `quietMs`. So a
// plug shows one popup, and a storm of events costs a notice per kind.
class NoticeCoalescer {
public:
    static constexpr std::uint64_t kQuietMs = 300;

    explicit NoticeCoalescer(std::uint64_t quietMs = kQuietMs) : m_quietMs(quietMs) {}
    // TRUE when the notice seen at `nowMs` (a monotonic clock) goes out.
    bool Admit(const DeviceNotice& notice, std::uint64_t nowMs);

private:
    std::uint64_t m_quietMs;
    std::map<std::pair<UINT, DWORD>, std::uint64_t> m_lastSeen;
};

}  // namespace brev::devices
