// Device events and CD/DVD doors in the agent: which events the hardware
// display reports, the drive table written at start, and the door sequence
// of the CD hotkeys.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "agent/device_filter.h"
#include "agent/hotkey_table.h"
#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "tests/support/images/test_images.h"
#include "tests/unit/agent/agent_rig.h"

namespace brev::test {
namespace {

// Each row rewrites Settings.ini and asks agent::DeviceChangeShows whether that event and device
// type show the hardware display. Under Hardware_All 0 only an arrival or a removal can show, and
// only when the key for its type is exactly 1. Hardware_Com covers OEM, PORT, DEVICEINTERFACE and
// HANDLE, Hardware_Media covers VOLUME and Hardware_Net covers NET. DEVNODE and type 7 fall under
// no key.
TEST(DeviceFilter, HardwareAllAndThePerTypeKeysDecide) {
    TempDir dir;
    CIni settings;
    // The CIni is bound to the path once, and every row rewrites that file. The differing results
    // show that each call reads the file as it stands, not values read earlier.
    settings.SetFilePath(dir.file("Settings.ini").c_str());
    const UINT kArrive = DBT_DEVICEARRIVAL;
    const UINT kGone = DBT_DEVICEREMOVECOMPLETE;
    const UINT kChanged = DBT_DEVNODES_CHANGED;
    // kQueryRemove is an event other than arrival, removal or node change. It never shows under
    // Hardware_All 0, but it does under Hardware_All 1.
    const UINT kQueryRemove = 0x8001;
    // settings is the body of [Settings] and may hold several newline-separated keys. shows is the
    // expected answer.
    const struct {
        const char* settings;
        UINT event;
        DWORD type;
        bool shows;
    } cases[] = {
        // Hardware_All 0 (the default): arrivals and removals by the type's key.
        {"Hardware_Media=1", kArrive, DBT_DEVTYP_VOLUME, true},
        {"Hardware_Media=1", kGone, DBT_DEVTYP_VOLUME, true},
        {"Hardware_Media=1", kArrive, DBT_DEVTYP_NET, false},
        {"Hardware_Media=1", kChanged, DBT_DEVTYP_VOLUME, false},
        {"Hardware_Media=1", kQueryRemove, DBT_DEVTYP_VOLUME, false},
        {"Hardware_Media=2", kArrive, DBT_DEVTYP_VOLUME, false},
        {"Hardware_Net=1", kArrive, DBT_DEVTYP_NET, true},
        {"Hardware_Net=1", kGone, DBT_DEVTYP_VOLUME, false},
        {"Hardware_Com=1", kArrive, DBT_DEVTYP_OEM, true},
        {"Hardware_Com=1", kArrive, DBT_DEVTYP_PORT, true},
        {"Hardware_Com=1", kGone, DBT_DEVTYP_DEVICEINTERFACE, true},
        {"Hardware_Com=1", kArrive, DBT_DEVTYP_HANDLE, true},
        {"Hardware_Com=1", kArrive, DBT_DEVTYP_NET, false},
        {"Hardware_Com=1\nHardware_Media=1\nHardware_Net=1", kArrive, DBT_DEVTYP_DEVNODE, false},
        {"Hardware_Com=1\nHardware_Media=1\nHardware_Net=1", kArrive, 7, false},
        {"Hardware_All=0\nHardware_Media=1", kArrive, DBT_DEVTYP_VOLUME, true},
        {"", kArrive, DBT_DEVTYP_VOLUME, false},
        // Hardware_All 1: everything but an arrival, the header unread.
        {"Hardware_All=1", kArrive, DBT_DEVTYP_VOLUME, false},
        {"Hardware_All=1", kGone, DBT_DEVTYP_VOLUME, true},
        {"Hardware_All=1", kGone, DBT_DEVTYP_DEVNODE, true},
        {"Hardware_All=1", kChanged, 0, true},
        {"Hardware_All=1", kQueryRemove, 9, true},
        {"Hardware_All=1\nHardware_Media=1", kArrive, DBT_DEVTYP_VOLUME, false},
        // Hardware_All 2 (or anything else): nothing.
        {"Hardware_All=2\nHardware_Media=1", kArrive, DBT_DEVTYP_VOLUME, false},
        {"Hardware_All=2", kGone, DBT_DEVTYP_VOLUME, false},
        {"Hardware_All=2", kChanged, 0, false},
        {"Hardware_All=-1", kGone, DBT_DEVTYP_NET, false},
    };
    for (const auto& c : cases) {
        // The rows share one EXPECT, so the trace names the row's settings, event and type on a
        // failure.
        SCOPED_TRACE(std::string(c.settings) + " event " + std::to_string(c.event) + " type " + std::to_string(c.type));
        // Each row writes a fresh file, so no key survives from the row before. An empty row
        // leaves [Settings] empty and every key at its default, which hides even a volume arrival.
        WriteFile(dir.file("Settings.ini"), std::string("[Settings]\n") + c.settings + "\n");
        EXPECT_EQ(agent::DeviceChangeShows(settings, c.event, c.type), c.shows);
    }
}

// Appended to the rig's skin. DeviceState gives the hardware display its picture and a 10-frame
// meter animation at (5,5), and CD_Back gives a second picture. SetUp saves each of these files as
// a solid image.
constexpr char kDeviceSkin[] =
    "[DeviceState]\nImage=Dev/usb.png\nanimation_file=Dev/anim.png\nAnimation=meter\nFrames=10\npos_x=5\npos_y=5\n"
    "[CD_Back]\nImage=Dev/cd.png\n";

struct DeviceEventsTest : ::testing::Test {
    AgentRig rig;
    void SetUp() override {
        rig.WriteSkin();
        // baseSkin is the skin without the device sections, so a test can rewrite Test.ini with a
        // different DeviceState.
        baseSkin = ReadFile(rig.dir.file("Skins/Test.ini"));
        WriteFile(rig.dir.file("Skins/Test.ini"), baseSkin + kDeviceSkin);
        QDir().mkpath(QString::fromStdString(rig.dir.file("Skins/Dev")));
        // The colours are read back later: blue 160 at pixel (10,10) identifies usb.png, the
        // DeviceState picture.
        Solid(90, 40, qRgba(0, 80, 160, 255)).save(QString::fromStdString(rig.dir.file("Skins/Dev/usb.png")));
        Solid(50, 8, qRgba(0, 255, 0, 255)).save(QString::fromStdString(rig.dir.file("Skins/Dev/anim.png")));
        Solid(64, 64, qRgba(160, 160, 160, 255)).save(QString::fromStdString(rig.dir.file("Skins/Dev/cd.png")));
    }
    void StartWith(const std::string& settings) {
        rig.WriteSettings("[Settings]\nSkinName=Test.ini\n" + settings);
        ASSERT_TRUE(rig.Start());
        // Ticking 5000 ms after the start lets the start's own popups end, so each test begins
        // with an idle hardware display.
        rig.Tick(5000);
    }
    AgentPopups& popups() { return rig.app->m_popups; }
    std::string baseSkin;
};

TEST_F(DeviceEventsTest, AStickShowsTheHardwareDisplayAndANetworkAdapterDoesNot) {
    StartWith("Hardware_Media=1\n");
    CUsbMonitor& usb = popups().usbMonitor;
    ASSERT_NE(usb.GetSafeHwnd(), nullptr);
    // Events are raised against the watcher window, so the rig must have the agent's dialog as
    // that window.
    ASSERT_EQ(rig.devices.Watcher(), rig.dlg->GetSafeHwnd());

    // With only Hardware_Media=1, a network arrival is filtered out and the display stays idle.
    rig.devices.Raise(DBT_DEVICEARRIVAL, DBT_DEVTYP_NET);
    // The event reaches the popup through posted messages, so state is checked only after pumping.
    PumpPostedMessages();
    EXPECT_TRUE(usb.IsIdle());

    rig.devices.Raise(DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME);
    PumpPostedMessages();
    EXPECT_TRUE(usb.IsFadingIn());
    EXPECT_TRUE(usb.Meter().IsFadingIn());
    EXPECT_TRUE(rig.app->m_bDeviceMode);
    // 400 ms into the show the popup has reached alpha 240. The power test also sees this value
    // while its popup is up.
    rig.Tick(400);
    EXPECT_EQ(usb.Alpha(), 240);
    EXPECT_EQ(qBlue(usb.Surface().pixel(10, 10)), 160) << "the DeviceState picture";
    // Six more seconds take the popup through its show and fade-out back to idle, so the removal
    // below starts a fresh fade-in.
    rig.Tick(6000);
    EXPECT_TRUE(usb.IsIdle());

    // Its removal shows it again.
    rig.devices.Raise(DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME);
    PumpPostedMessages();
    EXPECT_TRUE(usb.IsFadingIn());
}

// With Hardware_All=1 the per-type key is not read: a volume arrival stays silent despite
// Hardware_Media=1, while a node change with type 0 shows.
TEST_F(DeviceEventsTest, WithHardwareAllOneTheArrivalIsSilentAndTheRemovalShows) {
    StartWith("Hardware_All=1\nHardware_Media=1\n");
    CUsbMonitor& usb = popups().usbMonitor;
    rig.devices.Raise(DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME);
    PumpPostedMessages();
    EXPECT_TRUE(usb.IsIdle());
    rig.devices.Raise(DBT_DEVNODES_CHANGED, 0);
    PumpPostedMessages();
    EXPECT_TRUE(usb.IsFadingIn());
}

// A DeviceState without Image means neither the display's window nor its meter is created. A later
// removal then creates no layer and opens no message box.
TEST_F(DeviceEventsTest, ADeviceStateWithoutItsPictureMakesNoHardwareDisplay) {
    WriteFile(rig.dir.file("Skins/Test.ini"), baseSkin + "[DeviceState]\nanimation_file=Dev/anim.png\n");
    StartWith("Hardware_All=1\n");
    EXPECT_EQ(popups().usbMonitor.GetSafeHwnd(), nullptr);
    EXPECT_EQ(popups().usbMonitor.Meter().GetSafeHwnd(), nullptr);
    PumpPostedMessages();
    // The layer count is taken after the pump, so only layers caused by the removal would add to
    // it.
    const std::size_t layers = rig.layers.created.size();
    rig.devices.Raise(DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME);
    PumpPostedMessages();
    EXPECT_EQ(rig.layers.created.size(), layers);
    EXPECT_TRUE(rig.boxes.shown.empty());
}

// Six drives are written as CD Drive 0 to 5 in the order the fake lists them, and m_cdDrives holds
// the same list.
TEST_F(DeviceEventsTest, StartWritesEveryOpticalDriveIntoTheProfileInDeviceOrder) {
    rig.cdDrives.drives = {"/dev/sr0", "/dev/sr1", "/dev/sr2", "/dev/sr3", "/dev/sr4", "/dev/sr5"};
    // The profile Brev.INI lies under config/brevilune and is a separate file from Settings.ini.
    const std::string profile = rig.dir.file("config/brevilune/Brev.INI");
    StartWith("");
    CIni ini;
    ini.SetFilePath(profile.c_str());
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(ini.ReadString("CD_Drives", ("CD Drive " + std::to_string(n)).c_str()), "/dev/sr" + std::to_string(n));
    EXPECT_EQ(rig.app->m_cdDrives[4], "/dev/sr4");
    rig.Stop();
    // The next start finds fewer drives: the table holds exactly those, so
    // no drive that is gone stays offered; the profile's other keys stay.
    CIni(profile.c_str()).WriteInt("Settings", "CD Auto Time", 9);
    rig.cdDrives.drives = {"/dev/sr1"};
    ASSERT_TRUE(rig.Start());
    std::vector<std::string> keys;
    // Exactly one key remains, so the old CD Drive 1 to 5 entries were removed, not just left in
    // place.
    ini.ListKeyNames("CD_Drives", keys);
    EXPECT_EQ(keys, std::vector<std::string>{"CD Drive 0"});
    EXPECT_EQ(ini.ReadString("CD_Drives", "CD Drive 0"), "/dev/sr1");
    // None at all: no table.
    rig.Stop();
    rig.cdDrives.drives.clear();
    ASSERT_TRUE(rig.Start());
    // With no drives the section itself is gone, but the Settings key written earlier survives
    // both restarts.
    EXPECT_FALSE(ini.HasSection("CD_Drives"));
    EXPECT_EQ(ini.ReadInt("Settings", "CD Auto Time", 0), 9);
}

// The door sequence: hotkeys CD1 (F1) and CD2 (F2), two drives.
struct DoorTest : DeviceEventsTest {
    void SetUp() override {
        DeviceEventsTest::SetUp();
        // The drives are set before any start, so the table the start writes holds /dev/sr0 and
        // /dev/sr1.
        rig.cdDrives.drives = {"/dev/sr0", "/dev/sr1"};
    }
    // Profile settings go into Brev.INI's [Settings] before the start, and its folder is created
    // first. The hotkeys bind CD1 to F1 and CD2 to F2.
    void StartDoors(const std::string& profileSettings = "") {
        if (!profileSettings.empty()) {
            QDir().mkpath(QString::fromStdString(rig.dir.file("config/brevilune")));
            WriteFile(rig.dir.file("config/brevilune/Brev.INI"), "[Settings]\n" + profileSettings);
        }
        StartWith("[HotKeys]\nCD1 HOTKEY=112\nCD2 HOTKEY=113\n");
    }
    void Press(UINT vk) {
        // Fails the test if the fake has no hotkey for modifier 0 and this key. The pump delivers
        // what the press posts.
        ASSERT_TRUE(rig.hotkeys.Press(0, vk));
        PumpPostedMessages();
    }
    using Moves = std::vector<FakeCdDrives::Move>;
    CDVDMonitor& cd() { return popups().dvdMonitor; }
    // Tests use this to check that the door sequence has cleared every drive's flag.
    bool AnyDoorFlag() const {
        for (bool f : rig.app->m_doorFlags)
            if (f) return true;
        return false;
    }
};

constexpr UINT kF1 = 112;
constexpr UINT kF2 = 113;

// F2 fades the CD popup in, and /dev/sr1 opens only once the fade-in ends. The default auto time
// then closes it more than 4 s and at most 5 s after the open, clearing the flags and the toggle.
TEST_F(DoorTest, TheDoorOpensAtTheEndOfTheFadeInAndClosesAfterTheAutoTime) {
    StartDoors();
    Press(kF2);
    EXPECT_TRUE(cd().IsFadingIn());
    EXPECT_TRUE(rig.cdDrives.moves.empty()) << "not before the fade-in has ended";
    rig.Tick(230);  // 24 fade steps
    ASSERT_EQ(rig.cdDrives.moves, (Moves{{"/dev/sr1", true}}));
    rig.Tick(4000);
    EXPECT_EQ(rig.cdDrives.moves.size(), 1u) << "four seconds on, still open";
    rig.Tick(1000);
    EXPECT_EQ(rig.cdDrives.moves, (Moves{{"/dev/sr1", true}, {"/dev/sr1", false}}));
    EXPECT_FALSE(AnyDoorFlag());
    EXPECT_FALSE(rig.app->m_bDoorToggle);
    // All clear: the next press opens again.
    rig.Tick(10000);
    // After a 10-second pause a press opens the tray again, so nothing left from the first
    // sequence blocks it.
    Press(kF2);
    rig.Tick(300);
    EXPECT_EQ(rig.cdDrives.moves.back(), (FakeCdDrives::Move{"/dev/sr1", true}));
}

// With CD Auto Time=0 in the profile, the tray is still open and its flag set after 60 s. Only a
// second F1 leads to the close.
TEST_F(DoorTest, CdAutoTimeZeroLeavesTheDoorOpenUntilTheNextPress) {
    StartDoors("CD Auto Time=0\n");
    Press(kF1);
    rig.Tick(60000);
    EXPECT_EQ(rig.cdDrives.moves, (Moves{{"/dev/sr0", true}}));
    EXPECT_TRUE(rig.app->m_doorFlags[0]);
    Press(kF1);
    EXPECT_FALSE(rig.app->m_bDoorToggle);
    rig.Tick(1300);
    // Closed by the tick that saw the toggle clear and by the door action
    // of the new fade-in (a closed tray takes a close as a no-op); never
    // opened again, and the count has stopped.
    ASSERT_GE(rig.cdDrives.moves.size(), 2u);
    // Every move after the first is a close of /dev/sr0, so the tray is never reopened.
    for (std::size_t i = 1; i < rig.cdDrives.moves.size(); ++i)
        EXPECT_EQ(rig.cdDrives.moves[i], (FakeCdDrives::Move{"/dev/sr0", false}));
    EXPECT_FALSE(AnyDoorFlag());
    // The close count is recorded so that 20 more seconds can show no further move, with
    // TIMER_DOOR_CLOSE stopped for the CD popup.
    const std::size_t closes = rig.cdDrives.moves.size();
    rig.Tick(20000);
    EXPECT_EQ(rig.cdDrives.moves.size(), closes);
    EXPECT_FALSE(rig.clock.IsRunning({cd().GetSafeHwnd(), TIMER_DOOR_CLOSE}));
}

// A second F2 while the popup is up clears flag 1 and the toggle at once. The close waits as a
// pending door action, happens within the next second, and is followed by no other move.
TEST_F(DoorTest, ASecondPressWhileThePopupStaysClosesAtTheNextTick) {
    StartDoors();
    Press(kF2);
    rig.Tick(300);
    ASSERT_EQ(rig.cdDrives.moves, (Moves{{"/dev/sr1", true}}));
    Press(kF2);
    EXPECT_FALSE(rig.app->m_doorFlags[1]);
    EXPECT_FALSE(rig.app->m_bDoorToggle) << "back to its start value";
    EXPECT_TRUE(cd().DoorActionPending()) << "waits for the next fade-in";
    rig.Tick(1000);
    EXPECT_EQ(rig.cdDrives.moves, (Moves{{"/dev/sr1", true}, {"/dev/sr1", false}}));
    rig.Tick(20000);
    EXPECT_EQ(rig.cdDrives.moves.size(), 2u);
}

// F1 then F2 with no tick between sets both flags, and two presses leave the toggle false.
// m_cdActionKey names the last key's drive, so /dev/sr1 opens first.
TEST_F(DoorTest, CdOneThenCdTwoSetsBothFlagsAndNamesDriveOne) {
    StartDoors();
    Press(kF1);
    Press(kF2);
    EXPECT_TRUE(rig.app->m_doorFlags[0]);
    EXPECT_TRUE(rig.app->m_doorFlags[1]);
    EXPECT_FALSE(rig.app->m_bDoorToggle);
    EXPECT_EQ(rig.app->m_cdActionKey, "CD Drive 1");
    rig.Tick(300);
    EXPECT_EQ(rig.cdDrives.moves.front(), (FakeCdDrives::Move{"/dev/sr1", true}));
}

TEST_F(DoorTest, ADriveMissingFromTheProfileMeansTheFirstOpticalDrive) {
    StartDoors();
    // The table knows two drives; "CD Drive 2" has no entry.
    rig.app->m_cdActionKey = "CD Drive 2";
    rig.app->m_doorFlags[2] = true;
    rig.app->m_bDoorToggle = true;
    cd().SendMessage(WM_OSD_NOTIFY);
    rig.Tick(300);
    EXPECT_EQ(rig.cdDrives.moves, (Moves{{"/dev/sr0", true}}));
}

TEST_F(DoorTest, WithNotifyDvdOffNeitherPopupNorDoorMoves) {
    // The settings are written directly with NotifyDVD=0, so F1 leaves the popup idle and moves no
    // tray within 10 s.
    rig.WriteSettings("[Settings]\nSkinName=Test.ini\nNotifyDVD=0\n[HotKeys]\nCD1 HOTKEY=112\n");
    ASSERT_TRUE(rig.Start());
    Press(kF1);
    rig.Tick(10000);
    EXPECT_TRUE(cd().IsIdle());
    EXPECT_TRUE(rig.cdDrives.moves.empty());
}

}  // namespace
}  // namespace brev::test
