// The real agent on a private desktop with an emulated device tree
// (umockdev): a USB stick shows the hardware popup and a network adapter
// does not, the optical drive lands in the drive table at start, and the CD
// hotkey moves the emulated drive's tray through the CD-ROM ioctls, and a
// storm of events leaves the agent answering. (How many notices a storm
// becomes is counted on the monitor itself: udev_storm_test.cpp.)

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/agent/agent_session.h"
#include "tests/support/dbus/session_bus.h"
#include "tests/support/process/device_emulator.h"

namespace brev::test {
namespace {

constexpr int kBackWidth = 300;  // Nocturne's popup backgrounds
constexpr int kBackHeight = 92;

struct DevicesIntegrationTest : ::testing::Test {
    AgentSession s;
    TempDir control;
    int next = 0;

    QImage emptyCorner;  // the corner before any popup

    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "private X or sound server did not start";
        emptyCorner = Corner();
        ASSERT_FALSE(emptyCorner.isNull());
    }

    void StartUnderTestbed(const std::string& settings, bool cdrom = false) {
        s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\n" + settings);
        s.agentWrapper = UnderDeviceEmulator({"/usr/bin/python3", BREV_UDEV_TESTBED, control.path()});
        if (cdrom) s.agentWrapper.push_back("--cdrom");
        ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    }

    // Has the testbed carry out one command and waits until it has.
    bool Testbed(const std::string& word) {
        const std::string answer = TestbedAnswerFile(word);
        // Generous for a loaded or sanitized run; it ends with the answer.
        return WaitFor([&] { return !ReadFile(answer).empty(); }, std::chrono::seconds(60));
    }
    // Hands the testbed a command; its answer will be in the file returned.
    std::string TestbedAnswerFile(const std::string& word) {
        const std::string name = control.file(std::to_string(next));
        ++next;
        // Written aside and renamed: the testbed polls for the name and
        // would otherwise read a file that exists but is still empty.
        WriteFile(name + ".tmp", word);
        std::filesystem::rename(name + ".tmp", name + ".cmd");
        return name + ".done";
    }

    QImage Corner() const { return s.BottomRight(kBackWidth, kBackHeight); }
    double Share(const std::string& picture) const {
        return AgentSession::MatchShare(Corner(), AgentSession::SkinPicture(picture));
    }
    // The hardware picture rather than the volume one: both are the same
    // dark tile, so the device picture must match clearly better.
    bool ShowsDevice() const {
        const double device = Share("Nocturne/device_back.png");
        return device > 0.6 && device > Share("Nocturne/volume_back.png") + 0.02;
    }
    // How far the corner is from `picture` laid at the agent's alpha (240)
    // over the black screen: the mean difference per colour channel.
    static double Distance(const QImage& corner, const std::string& picture) {
        const QImage p = AgentSession::SkinPicture("Nocturne/" + picture + ".png").convertToFormat(QImage::Format_ARGB32);
        if (corner.isNull() || p.size() != corner.size()) return 1e9;
        double sum = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const QRgb a = p.pixel(x, y);
                const QRgb b = corner.pixel(x, y);
                const double k = qAlpha(a) / 255.0 * 240.0 / 255.0;
                sum += std::abs(qRed(a) * k - qRed(b)) + std::abs(qGreen(a) * k - qGreen(b)) +
                       std::abs(qBlue(a) * k - qBlue(b));
            }
        return sum / (3.0 * p.width() * p.height());
    }
    // Exactly as before any popup: a fading popup still leaves pixels, and
    // an event during a fade-out is not shown again.
    bool CornerEmpty() const {
        const QImage now = Corner();
        return !now.isNull() && now == emptyCorner;
    }
    // The start shows the volume once; it must be gone before a test looks.
    bool GreetingPassed() const {
        return WaitFor([&] { return Share("Nocturne/volume_back.png") > 0.6; }, std::chrono::seconds(10)) &&
               WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(10));
    }
};

TEST_F(DevicesIntegrationTest, AStickShowsTheHardwarePopupAndANetworkAdapterDoesNot) {
    StartUnderTestbed("Hardware_Media=1\nNotifyBattery=0\n");
    ASSERT_TRUE(GreetingPassed());

    ASSERT_TRUE(Testbed("net-add"));
    // Nothing may come for the adapter: give it the time a stick needs.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(CornerEmpty()) << "a network adapter showed the hardware popup";

    ASSERT_TRUE(Testbed("stick-add"));
    EXPECT_TRUE(WaitFor([&] { return ShowsDevice(); }, std::chrono::seconds(5)))
        << "the stick did not show the hardware popup";
    const QImage shot = Corner();
    shot.save(QString::fromStdString(std::string(BREV_TEST_OUTPUT_FOLDER) + "/hardware-popup.png"));
    ASSERT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(15)));

    ASSERT_TRUE(Testbed("stick-remove"));
    EXPECT_TRUE(WaitFor([&] { return ShowsDevice(); }, std::chrono::seconds(5)))
        << "the stick's removal did not show the popup; device " << Share("Nocturne/device_back.png") << " volume "
        << Share("Nocturne/volume_back.png") << "\n" << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(15)));
    ASSERT_TRUE(Testbed("net-remove"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(CornerEmpty()) << "the adapter's removal showed the hardware popup";
}

TEST_F(DevicesIntegrationTest, AStormOfAThousandEventsShowsOnePopupAndTheAgentKeepsAnswering) {
    StartUnderTestbed("Hardware_Media=1\nHardware_Net=1\nNotifyBattery=0\n");
    ASSERT_TRUE(GreetingPassed());

    // The testbed sends at the pace the agent reads: a loop that stopped
    // reading would leave the storm stuck. Meanwhile the corner is watched
    // for each time the hardware picture comes up.
    int appearances = 0;
    bool shown = false;
    const auto watch = [&] {
        const bool now = ShowsDevice();
        if (now && !shown) ++appearances;
        shown = now;
    };
    const std::string answer = TestbedAnswerFile("storm");
    ASSERT_TRUE(WaitFor([&] { watch(); return !ReadFile(answer).empty(); }, std::chrono::seconds(40)));
    const std::string report = ReadFile(answer);
    std::fprintf(stderr, "%s\n", report.c_str());
    EXPECT_EQ(report.rfind("storm 1000 of 1000 to ", 0), 0u) << report;
    EXPECT_TRUE(WaitFor([&] { watch(); return CornerEmpty(); }, std::chrono::seconds(20)))
        << "the hardware popup never went";
    EXPECT_GE(appearances, 1) << "the storm showed nothing";
    EXPECT_LE(appearances, 2) << "a storm is a popup or two, not one per event";

    // Answering: a volume change right after is carried out.
    EXPECT_TRUE(s.agent->IsRunning());
    ASSERT_EQ(s.VolCtrl({"-VU", "55"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() == 55; })) << "still " << s.SinkPercent();
}

// The table holds exactly the drives present at the start: two drives an
// earlier start saw, gone since, are no longer offered.
TEST_F(DevicesIntegrationTest, TheOpticalDriveIsWrittenIntoTheDriveTableAtStart) {
    const std::string config = s.install.file("config/brevilune");
    std::filesystem::create_directories(config);
    const std::string profile = config + "/Brev.INI";
    ASSERT_TRUE(WriteFile(profile, "[Settings]\nCD Auto Time=4\n[CD_Drives]\nCD Drive 0=/dev/sr3\nCD Drive 1=/dev/sr4\n"));
    StartUnderTestbed("", true);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(profile).find("CD Drive 0=/dev/sr0") != std::string::npos; }))
        << ReadFile(profile);
    EXPECT_EQ(ReadFile(profile), "[Settings]\nCD Auto Time=4\n[CD_Drives]\nCD Drive 0=/dev/sr0\n");
}

// The drive's tray, as the emulated drive saw it: the testbed writes a line
// for each open of /dev/sr0 and each ioctl on it (udev_testbed.py).
using DoorMove = std::vector<std::string>;
const DoorMove kOpen = {"open", "CDROM_LOCKDOOR 0", "CDROMEJECT"};
const DoorMove kClose = {"open", "CDROM_LOCKDOOR 0", "CDROMCLOSETRAY"};
// Mounted or held by another program: the kernel refuses both.
const DoorMove kRefusedOpen = {"open", "CDROM_LOCKDOOR 0 -> EBUSY", "CDROMEJECT -> EBUSY"};

std::string Describe(const std::vector<DoorMove>& moves) {
    std::string text;
    for (const DoorMove& move : moves) {
        text += "[";
        for (const std::string& line : move) text += " " + line + ";";
        text += " ]";
    }
    return text.empty() ? "nothing" : text;
}

struct CdDoorIntegrationTest : DevicesIntegrationTest {
    // Ctrl+Shift+F10 (virtual key 0x79, modifiers 2 + 4) for the first drive.
    void StartWithDrive(int autoCloseSeconds) {
        const std::string config = s.install.file("config/brevilune");
        std::filesystem::create_directories(config);
        ASSERT_TRUE(WriteFile(config + "/Brev.INI",
                              "[Settings]\nCD Auto Time=" + std::to_string(autoCloseSeconds) + "\n"));
        StartUnderTestbed("NotifyDVD=1\nNotifyBattery=0\n[HotKeys]\nCD1 hotkey=121\nCD1 modifier=6\n", true);
        ASSERT_TRUE(GreetingPassed()) << "the hotkeys are in place once the start-up display shows";
    }
    bool PressCdKey() const {
        std::string out;
        return RunProgram({"xdotool", "key", "ctrl+shift+F10"}, {{"DISPLAY", s.x.display()}}, &out) == 0;
    }
    // Every move so far, one entry per open of the node.
    std::vector<DoorMove> Moves() const {
        std::vector<DoorMove> moves;
        std::istringstream log(ReadFile(control.file("door.log")));
        for (std::string line; std::getline(log, line);) {
            if (line == "open" || moves.empty()) moves.emplace_back();
            moves.back().push_back(line);
        }
        return moves;
    }
    // Waits until the drive has seen `count` moves (and the last one whole).
    bool WaitForMoves(std::size_t count) const {
        return WaitFor([&] {
            const auto moves = Moves();
            return moves.size() >= count && moves[count - 1].size() >= 3;
        });
    }
    // The disc tray picture at full alpha (its pixels are none quite opaque,
    // so it is measured by distance rather than by matching share).
    bool ShowsCdPicture() const { return Distance(Corner(), "cd") < 3.0; }
    QImage ScreenCentre() const {
        return s.ScreenRegion(AgentSession::kWidth / 4, AgentSession::kHeight / 4, AgentSession::kWidth / 2,
                              AgentSession::kHeight / 2);
    }
};

TEST_F(CdDoorIntegrationTest, TheCdHotkeyOpensTheTrayAndTheNextPressClosesIt) {
    StartWithDrive(0);  // never closed by itself
    ASSERT_TRUE(Moves().empty()) << "the drive was touched at start: " << Describe(Moves());

    ASSERT_TRUE(PressCdKey());
    ASSERT_TRUE(WaitForMoves(1)) << Describe(Moves());
    // The tray moves at the end of the popup's fade-in: the picture stands.
    EXPECT_TRUE(WaitFor([&] { return ShowsCdPicture(); }, std::chrono::seconds(3)))
        << "not the CD picture in the corner: " << Distance(Corner(), "cd");
    Corner().save(QString::fromStdString(std::string(BREV_TEST_OUTPUT_FOLDER) + "/cd-popup.png"));
    EXPECT_EQ(Moves(), std::vector<DoorMove>{kOpen});
    // CD Auto Time 0: the door timer ticks every second and leaves the tray out.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(Moves(), std::vector<DoorMove>{kOpen}) << "closed by itself";

    ASSERT_TRUE(PressCdKey());
    ASSERT_TRUE(WaitForMoves(2)) << Describe(Moves());
    // The press's own door action and the door timer's next tick may both
    // close: closing a closed tray again is harmless; opening is not.
    const auto moves = Moves();
    EXPECT_EQ(moves.front(), kOpen);
    for (std::size_t n = 1; n < moves.size(); ++n) EXPECT_EQ(moves[n], kClose) << Describe(moves);
}

TEST_F(CdDoorIntegrationTest, TheTrayClosesByItselfAfterTheAutoCloseTime) {
    StartWithDrive(2);
    ASSERT_TRUE(PressCdKey());
    ASSERT_TRUE(WaitForMoves(1)) << Describe(Moves());
    EXPECT_EQ(Moves(), std::vector<DoorMove>{kOpen}) << "closed before its time";
    ASSERT_TRUE(WaitForMoves(2)) << "never closed: " << Describe(Moves());
    EXPECT_EQ(Moves(), (std::vector<DoorMove>{kOpen, kClose}));
}

TEST_F(CdDoorIntegrationTest, ABusyDriveRefusesSilentlyAndTheNextPressStillReachesIt) {
    StartWithDrive(0);
    const QImage centre = ScreenCentre();
    const std::string logBefore = ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(Testbed("door-busy"));

    ASSERT_TRUE(PressCdKey());
    ASSERT_TRUE(WaitForMoves(1)) << Describe(Moves());
    EXPECT_EQ(Moves(), std::vector<DoorMove>{kRefusedOpen});
    // Silent: the popup comes and goes as ever, nothing else appears on the
    // screen, nothing is written, and the agent carries on.
    ASSERT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(15)));
    EXPECT_EQ(ScreenCentre(), centre) << "something was shown in the middle of the screen";
    EXPECT_EQ(ReadFile(s.install.file("brev.log")), logBefore);
    EXPECT_TRUE(s.agent->IsRunning());

    // Free again: the next press (the agent took the door for open) closes.
    ASSERT_TRUE(Testbed("door-free"));
    ASSERT_TRUE(PressCdKey());
    ASSERT_TRUE(WaitForMoves(2)) << Describe(Moves());
    const auto moves = Moves();
    EXPECT_EQ(moves.front(), kRefusedOpen);
    for (std::size_t n = 1; n < moves.size(); ++n) EXPECT_EQ(moves[n], kClose) << Describe(moves);
}

// UPower as python3-dbusmock's template on a private bus that the agent
// takes for its system bus.
class UPowerMock {
public:
    bool Start(bool onBattery) {
        m_mock = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "upower", "-p",
                                     onBattery ? "{\"OnBattery\": true}" : "{\"OnBattery\": false}"},
            Env(), m_dir.file("dbusmock.log"));
        return m_mock->started() && WaitFor([&] { return Send({"/org/freedesktop/UPower", "org.freedesktop.DBus.Peer.Ping"}); });
    }
    void Stop() {
        if (m_mock) m_mock->Terminate();
        m_mock.reset();
    }
    // Sets a property of the daemon ("OnBattery") or of the display device.
    bool SetDaemon(const std::string& name, const std::string& variant) {
        return Send({"/org/freedesktop/UPower", "org.freedesktop.DBus.Properties.Set", "string:org.freedesktop.UPower",
                     "string:" + name, "variant:" + variant});
    }
    bool SetDisplay(const std::string& name, const std::string& variant) {
        return Send({"/org/freedesktop/UPower/devices/DisplayDevice", "org.freedesktop.DBus.Properties.Set",
                     "string:org.freedesktop.UPower.Device", "string:" + name, "variant:" + variant});
    }
    bool Battery(double percent) {
        return SetDisplay("Type", "uint32:2") && SetDisplay("IsPresent", "boolean:true") &&
               SetDisplay("Percentage", "double:" + std::to_string(percent));
    }
    [[nodiscard]] bool Ready() const { return m_bus.started(); }
    [[nodiscard]] const std::string& Address() const { return m_bus.address(); }

private:
    std::map<std::string, std::string> Env() const { return {{"DBUS_SYSTEM_BUS_ADDRESS", m_bus.address()}}; }
    bool Send(std::vector<std::string> args) const {
        std::vector<std::string> argv{"dbus-send", "--system", "--print-reply", "--dest=org.freedesktop.UPower"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, Env(), nullptr, std::chrono::seconds(10)) == 0;
    }

    SessionBus m_bus;
    TempDir m_dir;
    std::unique_ptr<ChildProcess> m_mock;
};

struct BatteryIntegrationTest : DevicesIntegrationTest {
    UPowerMock upower;
    static constexpr const char* kPictures[] = {"battery_ac", "battery_online", "battery_offline", "battery_empty",
                                                "battery_full"};

    // Which battery picture stands, at full alpha, in the bottom-right
    // corner: the nearest one, when it is near (a picture still fading, or
    // none at all, is far from every one).
    std::string BatteryShown() const {
        const QImage corner = Corner();
        std::string best;
        double bestDistance = 3.0;
        for (const char* name : kPictures) {
            const double d = Distance(corner, name);
            if (d < bestDistance) {
                bestDistance = d;
                best = name;
            }
        }
        return best;
    }
    bool Shows(const std::string& picture, std::string* seen) const {
        seen->clear();
        return WaitFor(
            [&] {
                const std::string now = BatteryShown();
                if (seen->find("[" + now + "]") == std::string::npos) *seen += "[" + now + "]";
                return now == picture;
            },
            std::chrono::seconds(10));
    }
};

TEST_F(BatteryIntegrationTest, ThePowerLineAndTheChargeShowTheirPicturesByThePanelCorner) {
    ASSERT_TRUE(upower.Ready());
    ASSERT_TRUE(upower.Start(false));
    ASSERT_TRUE(upower.Battery(50));
    s.systemBus = upower.Address();
    // The volume's greeting goes to the other corner; the battery picture
    // goes by the panel's corner whatever Position says.
    StartUnderTestbed("Position=TopLeft\nNotifyBattery=1\n");
    std::string seen;
    EXPECT_TRUE(Shows("battery_online", &seen)) << "at start, on line: saw " << seen;
    Corner().save(QString::fromStdString(std::string(BREV_TEST_OUTPUT_FOLDER) + "/battery-popup.png"));

    ASSERT_TRUE(upower.SetDaemon("OnBattery", "boolean:true"));
    EXPECT_TRUE(Shows("battery_offline", &seen)) << "the cord pulled: saw " << seen;

    // Plugged in again at 100 %: on line first, full at the next check.
    ASSERT_TRUE(upower.SetDisplay("Percentage", "double:100"));
    ASSERT_TRUE(upower.SetDaemon("OnBattery", "boolean:false"));
    EXPECT_TRUE(Shows("battery_online", &seen)) << "plugged in: saw " << seen;
    EXPECT_TRUE(Shows("battery_full", &seen)) << "full: saw " << seen;
}

TEST_F(BatteryIntegrationTest, AnUPowerThatGoesAndComesBackIsFollowed) {
    ASSERT_TRUE(upower.Ready());
    ASSERT_TRUE(upower.Start(true));
    ASSERT_TRUE(upower.Battery(60));
    s.systemBus = upower.Address();
    StartUnderTestbed("Position=TopLeft\nNotifyBattery=1\n");
    std::string seen;
    ASSERT_TRUE(Shows("battery_offline", &seen)) << "saw " << seen;
    ASSERT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(15)));

    // Gone: the kernel's supply files stand in, and the emulated machine
    // has none, so the line is on and there is no battery.
    upower.Stop();
    EXPECT_TRUE(Shows("battery_ac", &seen)) << "without UPower: saw " << seen;
    ASSERT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(15)));

    // Back, and the laptop on line power now: followed without a restart.
    ASSERT_TRUE(upower.Start(false));
    ASSERT_TRUE(upower.Battery(60));
    EXPECT_TRUE(Shows("battery_online", &seen)) << "UPower back: saw " << seen;
    EXPECT_TRUE(s.agent->IsRunning());
}

}  // namespace
}  // namespace brev::test
