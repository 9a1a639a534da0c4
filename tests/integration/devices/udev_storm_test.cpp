// The libudev monitor itself under an emulated device tree: a stick's
// events become one notice of each kind, and a storm of 1,000 events in
// about a second becomes a handful.
//
// umockdev hands events over a socket that holds only a few of them, so the
// test lets the event loop read after every ten, as a busy desktop's loop
// would; the emulator has to run inside this process, so the test starts
// itself again under umockdev-wrapper.

#include <gtest/gtest.h>

// First, before Qt's keywords; glib's TRUE and FALSE macros go again.
#include <umockdev.h>
#undef TRUE
#undef FALSE

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/devices/device_events.h"
#include "platform/timer/manual_clock.h"
#include "platform/window/wnd.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/device_emulator.h"

namespace brev {
namespace {

class NoticeWindow final : public CWnd {
public:
    explicit NoticeWindow(ITimerService& timers) : CWnd(timers) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DEVICECHANGE) notices.push_back({static_cast<UINT>(wParam), static_cast<DWORD>(lParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<DeviceNotice> notices;
};

struct GObjectUnref {
    void operator()(void* p) const { g_object_unref(p); }
};

void Pump() {
    QCoreApplication::processEvents();
    PumpPostedMessages();
}

// Runs this test binary's `filter` again under umockdev-wrapper; TRUE when
// it passed there.
bool RunUnderEmulator(const std::string& filter) {
    std::string output;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const int status = test::RunProgram(test::UnderDeviceEmulator({self, "--gtest_filter=" + filter}), {},
                                        &output, std::chrono::seconds(60));
    if (status != 0) ADD_FAILURE() << output;
    return status == 0;
}

struct UdevMonitorTest : ::testing::Test {
    ManualClock clock;
    NoticeWindow window{clock};
    std::unique_ptr<UMockdevTestbed, GObjectUnref> bed;
    std::unique_ptr<IDeviceEvents> events;

    void SetUp() override {
        bed.reset(umockdev_testbed_new());
        events = CreateUdevDeviceEvents();
        ASSERT_TRUE(window.CreateWindowHandle("test"));
        events->Watch(window.GetSafeHwnd());
    }
    void Settle() {
        // The notices are posted as the loop reads them; a little time for
        // the emulator's socket to deliver the last ones.
        for (int i = 0; i < 20; ++i) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(UdevMonitorTest, AStickGivesOneNoticeOfEachKindAndItsRemovalAnother) {
    if (!umockdev_in_mock_environment()) {
        RunUnderEmulator("UdevMonitorTest.AStickGivesOneNoticeOfEachKindAndItsRemovalAnother");
        return;
    }
    gchar* usb = umockdev_testbed_add_device(bed.get(), "usb", "usb2/2-1", nullptr, "idVendor", "0781", nullptr,
                                             "DEVTYPE", "usb_device", nullptr);
    gchar* iface = umockdev_testbed_add_device(bed.get(), "usb", "2-1:1.0", usb, "bInterfaceClass", "08", nullptr,
                                               "DEVTYPE", "usb_interface", nullptr);
    Pump();
    gchar* disk = umockdev_testbed_add_device(bed.get(), "block", "sdx", iface, "removable", "1", nullptr, "DEVTYPE",
                                              "disk", "ID_BUS", "usb", nullptr);
    gchar* part = umockdev_testbed_add_device(bed.get(), "block", "sdx1", disk, "partition", "1", nullptr, "DEVTYPE",
                                              "partition", "ID_BUS", "usb", nullptr);
    umockdev_testbed_uevent(bed.get(), disk, "change");
    Settle();
    EXPECT_EQ(window.notices, (std::vector<DeviceNotice>{{DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE},
                                                         {DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME},
                                                         {DBT_DEVNODES_CHANGED, 0}}));
    window.notices.clear();
    // Gone: its files are gone too, yet it was a removable disk.
    for (gchar* dev : {part, disk}) {
        umockdev_testbed_uevent(bed.get(), dev, "remove");
        umockdev_testbed_remove_device(bed.get(), dev);
    }
    Settle();
    EXPECT_EQ(window.notices, (std::vector<DeviceNotice>{{DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME}}));
    for (gchar* p : {usb, iface, disk, part}) g_free(p);
}

TEST_F(UdevMonitorTest, AThousandEventsInASecondGiveAFewNotices) {
    if (!umockdev_in_mock_environment()) {
        RunUnderEmulator("UdevMonitorTest.AThousandEventsInASecondGiveAFewNotices");
        return;
    }
    gchar* disk = umockdev_testbed_add_device(bed.get(), "block", "sdy", nullptr, "removable", "1", nullptr, "DEVTYPE",
                                              "disk", nullptr);
    gchar* net = umockdev_testbed_add_device(bed.get(), "net", "veth3", nullptr, "address", "00:11:22:33:44:66",
                                             nullptr, "INTERFACE", "veth3", nullptr);
    Pump();
    window.notices.clear();
    const auto start = std::chrono::steady_clock::now();
    const char* actions[] = {"add", "remove", "change", "add", "remove"};
    for (int i = 0; i < 1000; ++i) {
        umockdev_testbed_uevent(bed.get(), i % 2 ? disk : net, actions[i % 5]);
        if (i % 10 == 9) {
            Pump();
            std::this_thread::sleep_until(start + std::chrono::milliseconds(i + 1));
        }
    }
    Settle();
    EXPECT_GE(window.notices.size(), 3u);
    EXPECT_LE(window.notices.size(), 5u) << "one per kind: volume and network, in and out, and the general change";
    g_free(disk);
    g_free(net);
}

}  // namespace
}  // namespace brev
