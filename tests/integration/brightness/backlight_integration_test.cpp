// The real agent with [Settings] BrightnessMethod on a laptop of its own: an
// emulated panel backlight (umockdev: /sys/class/backlight/intel_backlight,
// 937 levels, at 600) and systemd-logind mocked on a private system bus
// (python-dbusmock's template, with SetBrightness recorded on the session
// object). A brightness key reaches the panel as exactly one SetBrightness
// call on the user's own session, stepping from the level the panel had,
// and the popup reads the matching percent; with Gamma the ramps move and
// logind hears nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/messages/program_messages.h"
#include "tests/integration/brightness/brightness_desk.h"
#include "tests/support/dbus/logind_mock.h"
#include "tests/support/process/device_emulator.h"

namespace brev::test {
namespace {

// The panel: intel_backlight, a raw device of 937 levels showing 600, which
// reads as 600 × 255 / 937 = 163.3, so 163 on the brightness scale.
constexpr char kPanel[] = "intel_backlight,raw,937,600";
constexpr int kPanelReadsAs = 163;

// The level a value takes on the panel: value × 937 / 255, to the nearest,
// worked out here.
int PanelLevel(int value) { return (value * 937 + 127) / 255; }
// What the popup says for a value: value × 100 / 254, cut.
std::string Percent(int value) { return "Brightness " + std::to_string(value * 100 / 254) + "%"; }

struct BacklightDesk : BrightnessDesk {
    explicit BacklightDesk(XServerKind kind) : BrightnessDesk(kind) {}

    LogindMock logind;
    TempDir control;  // the emulated device tree's command folder

    // Logind with the user's session "c7", whose SetBrightness is recorded,
    // and the agent under the emulated device tree with the panel.
    void Start(const std::string& method) {
        ASSERT_TRUE(TakeEmptyScreen()) << "the private X or sound server did not start";
        ASSERT_TRUE(logind.Start()) << "dbusmock's logind did not start";
        ASSERT_TRUE(logind.AddOwnSession("c7"));
        ASSERT_TRUE(logind.RecordBrightness("c7"));
        s.systemBus = logind.Address();
        s.WriteSettings(Settings("Nocturne.ini", 128, false, "BrightnessMethod=" + method + "\n"));
        s.agentWrapper = UnderDeviceEmulator({"/usr/bin/python3", BREV_UDEV_TESTBED, control.path(), "--backlight", kPanel});
        ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
        ASSERT_TRUE(GreetingPassed("Nocturne/volume_back.png"));
    }

    std::vector<std::string> BrightnessCalls() const { return logind.CallsOf("SetBrightness"); }
    static std::string Call(int level) {
        return "SetBrightness \"backlight\" \"intel_backlight\" " + std::to_string(level);
    }
    // Waits until logind has heard `count` SetBrightness calls.
    bool Heard(std::size_t count) const {
        return WaitFor([&] { return BrightnessCalls().size() >= count; }, std::chrono::seconds(10));
    }
};

struct BacklightOnXvfb : ::testing::Test, BacklightDesk {
    BacklightOnXvfb() : BacklightDesk(XServerKind::Xvfb) {}
};

TEST_F(BacklightOnXvfb, BacklightStepsThePanelFromItsOwnLevelThroughLogindsSession) {
    Start("Backlight");
    ASSERT_EQ(s.VolCtrl({"-KEY", "BRIGHTDN"}), 0);
    ASSERT_TRUE(Heard(1)) << ReadFile(s.install.file("brev.log"));
    const int value = kPanelReadsAs - 5;
    EXPECT_EQ(BrightnessCalls(), std::vector<std::string>{Call(PanelLevel(value))});
    std::string seen;
    EXPECT_TRUE(Reads(kNocturneBrightness, Percent(value), &seen)) << "the popup read" << seen;
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/brightness_backlight.png");

    // Up twice, then the default (128): each one call, in order.
    ASSERT_EQ(s.VolCtrl({"-KEY", "brightup"}), 0);
    ASSERT_EQ(s.VolCtrl({"-KEY", "brightup"}), 0);
    ASSERT_EQ(s.VolCtrl({"-KEY", "BrightDef"}), 0);
    ASSERT_TRUE(Heard(4)) << ReadFile(s.install.file("brev.log"));
    EXPECT_EQ(BrightnessCalls(), (std::vector<std::string>{Call(PanelLevel(value)), Call(PanelLevel(value + 5)),
                                                           Call(PanelLevel(value + 10)), Call(PanelLevel(128))}));
    EXPECT_TRUE(Reads(kNocturneBrightness, Percent(128), &seen)) << "the popup read" << seen;
}

struct BacklightWithoutRandr : ::testing::Test, BacklightDesk {
    BacklightWithoutRandr() : BacklightDesk(XServerKind::XvfbWithoutRandr) {}
};

TEST_F(BacklightWithoutRandr, AutoTakesTheBacklightWhereTheServerHasNoGammaRamps) {
    Start("auto");
    ASSERT_EQ(s.VolCtrl({"-KEY", "BRIGHTDN"}), 0);
    ASSERT_TRUE(Heard(1)) << ReadFile(s.install.file("brev.log"));
    EXPECT_EQ(BrightnessCalls(), std::vector<std::string>{Call(PanelLevel(kPanelReadsAs - 5))});
    std::string seen;
    EXPECT_TRUE(Reads(kNocturneBrightness, Percent(kPanelReadsAs - 5), &seen)) << "the popup read" << seen;
}

struct BacklightBesideGamma : ::testing::Test, BacklightDesk {
    BacklightBesideGamma() : BacklightDesk(XServerKind::DummyXorg) {}
};

TEST_F(BacklightBesideGamma, GammaMovesTheRampsAsAlwaysAndLogindHearsNothing) {
    ASSERT_TRUE(ResetCrtcGammas(s.x.display()));
    Start("GAMMA");
    ASSERT_EQ(s.VolCtrl({"-KEY", "BRIGHTDN"}), 0);
    std::string seen;
    // From the stored 128, not from the panel's level.
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(123), &seen); })) << seen;
    EXPECT_TRUE(Reads(kNocturneBrightness, Percent(123), &seen)) << "the popup read" << seen;
    EXPECT_TRUE(BrightnessCalls().empty());
    // Auto on this X11 desktop with ramps takes them too.
    s.WriteSettings(Settings("Nocturne.ini", 123, false, "BrightnessMethod=Auto\n"));
    ASSERT_TRUE(s.PostToAgent(WM_AGENT_RELOAD));
    ASSERT_TRUE(GreetingPassed("Nocturne/volume_back.png"));
    ASSERT_EQ(s.VolCtrl({"-KEY", "BRIGHTUP"}), 0);
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(128), &seen); })) << seen;
    EXPECT_TRUE(BrightnessCalls().empty()) << ReadFile(s.install.file("brev.log"));
}

}  // namespace
}  // namespace brev::test
