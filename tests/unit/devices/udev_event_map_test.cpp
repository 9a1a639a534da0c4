// The udev event table and the coalescing of a plug's many events.

#include <gtest/gtest.h>

#include <vector>

#include "platform/devices/udev_event_map.h"

namespace brev::devices {
namespace {

TEST(UdevEventMap, ActionsAndDeviceKindsGiveTheDocumentedNotices) {
    const struct {
        UdevEvent event;
        std::optional<DeviceNotice> notice;
    } cases[] = {
        // Removable media: a stick's disk and partition, an SD card, a disc drive.
        {{"add", "block", "disk", "sdb", true}, DeviceNotice{DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME}},
        {{"add", "block", "partition", "sdb1", true}, DeviceNotice{DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME}},
        {{"remove", "block", "partition", "sdb1", true}, DeviceNotice{DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME}},
        {{"remove", "block", "disk", "mmcblk0", true}, DeviceNotice{DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME}},
        // Fixed disks, loop devices and the like are no volume of their own.
        {{"add", "block", "disk", "nvme1n1", false}, std::nullopt},
        {{"add", "block", "disk", "loop3", false}, std::nullopt},
        {{"add", "net", "", "eth1", false}, DeviceNotice{DBT_DEVICEARRIVAL, DBT_DEVTYP_NET}},
        {{"remove", "net", "", "wlan0", false}, DeviceNotice{DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_NET}},
        {{"add", "tty", "", "ttyUSB0", false}, DeviceNotice{DBT_DEVICEARRIVAL, DBT_DEVTYP_PORT}},
        {{"add", "usb", "usb_interface", "1-1:1.0", false},
         DeviceNotice{DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE}},
        {{"add", "bluetooth", "", "hci0", false}, DeviceNotice{DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE}},
        {{"add", "input", "", "input12", false}, DeviceNotice{DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE}},
        {{"remove", "hidraw", "", "hidraw3", false},
         DeviceNotice{DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE}},
        {{"add", "sound", "", "card1", false}, DeviceNotice{DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE}},
        // A card's PCM and control nodes, a USB device itself, anything
        // else: DEVNODE, whose arrivals and removals are not reported.
        {{"add", "sound", "", "pcmC1D0p", false}, std::nullopt},
        {{"add", "usb", "usb_device", "1-1", false}, std::nullopt},
        {{"remove", "scsi", "scsi_device", "6:0:0:0", false}, std::nullopt},
        // Every other action is the general change notice, whatever the device.
        {{"change", "block", "disk", "sr0", true}, DeviceNotice{DBT_DEVNODES_CHANGED, 0}},
        {{"bind", "usb", "usb_device", "1-1", false}, DeviceNotice{DBT_DEVNODES_CHANGED, 0}},
        {{"unbind", "usb", "usb_interface", "1-1:1.0", false}, DeviceNotice{DBT_DEVNODES_CHANGED, 0}},
        {{"move", "net", "", "enx001122", false}, DeviceNotice{DBT_DEVNODES_CHANGED, 0}},
        {{"offline", "cpu", "", "cpu3", false}, DeviceNotice{DBT_DEVNODES_CHANGED, 0}},
        {{"", "net", "", "eth1", false}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event.action + " " + c.event.subsystem + " " + c.event.sysname);
        EXPECT_EQ(MapUdevEvent(c.event), c.notice);
    }
}

// The events one USB stick raises, in the order the kernel sends them.
std::vector<UdevEvent> StickPlugged() {
    return {
        {"add", "usb", "usb_device", "2-1", false},
        {"add", "usb", "usb_interface", "2-1:1.0", false},
        {"add", "scsi", "scsi_host", "host6", false},
        {"bind", "usb", "usb_interface", "2-1:1.0", false},
        {"bind", "usb", "usb_device", "2-1", false},
        {"add", "scsi", "scsi_device", "6:0:0:0", false},
        {"add", "block", "disk", "sdb", true},
        {"add", "block", "partition", "sdb1", true},
        {"add", "block", "partition", "sdb2", true},
        {"change", "block", "disk", "sdb", true},
    };
}

std::vector<DeviceNotice> Coalesced(NoticeCoalescer& c, const std::vector<UdevEvent>& events, std::uint64_t start,
                                    std::uint64_t stepMs) {
    std::vector<DeviceNotice> out;
    std::uint64_t now = start;
    for (const auto& e : events) {
        if (const auto n = MapUdevEvent(e); n && c.Admit(*n, now)) out.push_back(*n);
        now += stepMs;
    }
    return out;
}

TEST(NoticeCoalescer, OnePlugGivesOneNoticeOfEachKind) {
    NoticeCoalescer c;
    const auto notices = Coalesced(c, StickPlugged(), 1000, 20);
    EXPECT_EQ(notices, (std::vector<DeviceNotice>{{DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE},
                                                  {DBT_DEVNODES_CHANGED, 0},
                                                  {DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME}}));
}

TEST(NoticeCoalescer, AKindQuietForItsTimeIsReportedAgain) {
    NoticeCoalescer c(300);
    const DeviceNotice volume{DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME};
    const DeviceNotice gone{DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME};
    EXPECT_TRUE(c.Admit(volume, 0));
    EXPECT_FALSE(c.Admit(volume, 299));
    // Another kind is never held back by the first.
    EXPECT_TRUE(c.Admit(gone, 300));
    // Each repeat keeps its kind quiet: 299 after the last one is too soon.
    EXPECT_FALSE(c.Admit(volume, 598));
    EXPECT_TRUE(c.Admit(volume, 898));
    EXPECT_TRUE(c.Admit(gone, 5000));
}

TEST(NoticeCoalescer, AStormOfAThousandEventsInASecondGivesAFewNotices) {
    NoticeCoalescer c;
    std::vector<UdevEvent> storm;
    const UdevEvent kinds[] = {
        {"add", "block", "disk", "sdc", true},  {"remove", "block", "disk", "sdc", true},
        {"add", "net", "", "veth0", false},     {"remove", "net", "", "veth0", false},
        {"change", "block", "disk", "sdc", true}, {"add", "usb", "usb_device", "3-1", false},
    };
    for (int i = 0; i < 1000; ++i) storm.push_back(kinds[i % 6]);
    // 1,000 events, one per millisecond.
    const auto notices = Coalesced(c, storm, 0, 1);
    EXPECT_EQ(notices.size(), 5u);
}

}  // namespace
}  // namespace brev::devices
