/*
 * Turns one described udev event into at most one device notice and throttles notices per kind.
 * DeviceTypeOf picks the broadcast type and MapUdevEvent pairs it with the event. A
 * NoticeCoalescer keeps a last-seen time for each event and type pair.
 */
#include "platform/devices/udev_event_map.h"

#include <string_view>

namespace brev::devices {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

DWORD DeviceTypeOf(const UdevEvent& e) {
    const std::string_view sub = e.subsystem;
    if (sub == "block") {
        const bool diskOrPartition = e.devtype == "disk" || e.devtype == "partition";
        // A block device that is neither a disk nor a partition, or that holds fixed media, falls
        // to DEVNODE, so its add or remove is dropped.
        return diskOrPartition && e.removableMedia ? DBT_DEVTYP_VOLUME : DBT_DEVTYP_DEVNODE;
    }
    if (sub == "net") return DBT_DEVTYP_NET;
    if (sub == "tty") return DBT_DEVTYP_PORT;
    if (sub == "usb") return e.devtype == "usb_interface" ? DBT_DEVTYP_DEVICEINTERFACE : DBT_DEVTYP_DEVNODE;
    if (sub == "bluetooth" || sub == "input" || sub == "hidraw") return DBT_DEVTYP_DEVICEINTERFACE;
    // A sound card brings its PCM and control nodes along; the card stands
    // for all of them.
    if (sub == "sound") return StartsWith(e.sysname, "card") ? DBT_DEVTYP_DEVICEINTERFACE : DBT_DEVTYP_DEVNODE;
    return DBT_DEVTYP_DEVNODE;
}

std::optional<DeviceNotice> MapUdevEvent(const UdevEvent& e) {
    if (e.action.empty()) return std::nullopt;
    if (e.action == "add" || e.action == "remove") {
        const DWORD type = DeviceTypeOf(e);
        if (type == DBT_DEVTYP_DEVNODE) return std::nullopt;
        return DeviceNotice{e.action == "add" ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, type};
    }
    // Every other non-empty action, such as change or bind, whatever the subsystem.
    return DeviceNotice{DBT_DEVNODES_CHANGED, 0};
}

bool NoticeCoalescer::Admit(const DeviceNotice& notice, std::uint64_t nowMs) {
    const auto key = std::pair(notice.event, notice.deviceType);
    const auto it = m_lastSeen.find(key);
    // Example with 300 ms: notices of one kind at 0, 200 and 450 give true, false, false, since
    // each one, swallowed or not, restarts the wait.
    const bool quiet = it == m_lastSeen.end() || nowMs - it->second >= m_quietMs;
    m_lastSeen[key] = nowMs;
    return quiet;
}

}  // namespace brev::devices
