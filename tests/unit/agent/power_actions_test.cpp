// The power path in the agent: the POWERDOWN key starts the countdown over
// the hardware background, and its end performs the action [Settings]
// Action names, matched exactly, through the power service.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <optional>
#include <string>
#include <vector>

#include "agent/hotkey_table.h"
#include "agent/power_action_table.h"
#include "tests/support/images/test_images.h"
#include "tests/unit/agent/agent_rig.h"

namespace brev::test {
namespace {

constexpr UINT kPowerKey = 0x7B;  // F12

// Adds a DeviceState and a PowerState to the skin, each with its own picture. PowerState also has
// a 100-frame countdown animation. Both pictures appear on the same usb popup, and the red channel
// (160 for power.png) tells which one is shown.
struct PowerActionsTest : ::testing::Test {
    AgentRig rig;
    void SetUp() override {
        rig.WriteSkin();
        WriteFile(rig.dir.file("Skins/Test.ini"),
                  ReadFile(rig.dir.file("Skins/Test.ini")) +
                      "[DeviceState]\nImage=Dev/usb.png\n"
                      "[PowerState]\nImage=Dev/power.png\nanimation_file=Dev/count.png\nAnimation=meter\nFrames=100\n");
        QDir().mkpath(QString::fromStdString(rig.dir.file("Skins/Dev")));
        Solid(90, 40, qRgba(0, 80, 160, 255)).save(QString::fromStdString(rig.dir.file("Skins/Dev/usb.png")));
        Solid(90, 40, qRgba(160, 0, 0, 255)).save(QString::fromStdString(rig.dir.file("Skins/Dev/power.png")));
        Solid(100, 6, qRgba(255, 255, 0, 255)).save(QString::fromStdString(rig.dir.file("Skins/Dev/count.png")));
    }
    void StartWith(const std::string& settings) {
        // The test's own keys first: the first of two equal keys is the one read.
        rig.WriteSettings("[Settings]\n" + settings + "SkinName=Test.ini\nPlaySounds=1\n[HotKeys]\nPOWERDOWN HOTKEY=" +
                          std::to_string(kPowerKey) + "\n");
        ASSERT_TRUE(rig.Start());
        rig.Tick(5000);  // the start's own popups are gone
        // Ends the start's sounds before each test takes its own count of played sounds.
        rig.sounds.FinishPlaying();
    }
    // Rewrites the whole file with only SkinName and Action, dropping the hotkey and the other
    // keys. Tests that use it call RunPowerAction directly, so no key is needed.
    void SetAction(const std::string& action) {
        rig.WriteSettings("[Settings]\nSkinName=Test.ini\nAction=" + action + "\n");
    }
    CUsbMonitor& usb() { return rig.app->m_popups.usbMonitor; }
};

// IDLE Timer=2 gives a 2000 ms count: nothing is requested at 1990 ms and one Reboot at 2000 ms.
// The key plays the skin's bright.wav, shows the PowerState picture without device mode, and the
// popup ends idle.
TEST_F(PowerActionsTest, ThePowerKeyCountsDownAndThenRestarts) {
    StartWith("Action=Restart PC\nIDLE Timer=2\n");
    const std::size_t soundsBefore = rig.sounds.Played().size();
    ASSERT_TRUE(rig.hotkeys.Press(0, kPowerKey));
    PumpPostedMessages();
    EXPECT_EQ(rig.sounds.Played().size(), soundsBefore + 1);
    EXPECT_NE(rig.sounds.Played().back().find("Test/bright.wav"), std::string::npos) << rig.sounds.Played().back();
    EXPECT_FALSE(rig.app->m_bDeviceMode);
    EXPECT_EQ(qRed(usb().Surface().pixel(5, 5)), 160) << "the PowerState picture";
    rig.Tick(1990);
    EXPECT_TRUE(rig.powerActions.requests.empty());
    EXPECT_EQ(usb().Alpha(), 240) << "up while the count runs";
    rig.Tick(10);
    EXPECT_EQ(rig.powerActions.requests, std::vector<SystemPowerAction>{SystemPowerAction::Reboot});
    rig.Tick(10000);
    EXPECT_EQ(rig.powerActions.requests.size(), 1u);
    EXPECT_TRUE(usb().IsIdle());
}

TEST_F(PowerActionsTest, EscapeCancelsTheCountAndTheNextPowerKeyCountsAfresh) {
    StartWith("Action=Restart PC\nIDLE Timer=1\n");
    ASSERT_TRUE(rig.hotkeys.Press(0, kPowerKey));
    PumpPostedMessages();
    rig.Tick(500);
    // As the popup's layer hands it on.
    usb().PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    PumpPostedMessages();
    rig.Tick(10000);
    EXPECT_TRUE(rig.powerActions.requests.empty());
    EXPECT_TRUE(rig.app->m_bCountdown);
    EXPECT_FALSE(rig.app->m_bCountdownCancel);
    EXPECT_TRUE(usb().IsIdle());

    // The next press starts a full count again: nothing at 999 ms and the request at 1000 ms,
    // since IDLE Timer=1.
    ASSERT_TRUE(rig.hotkeys.Press(0, kPowerKey));
    PumpPostedMessages();
    rig.Tick(999);
    EXPECT_TRUE(rig.powerActions.requests.empty()) << "a whole second again";
    rig.Tick(1);
    EXPECT_EQ(rig.powerActions.requests, std::vector<SystemPowerAction>{SystemPowerAction::Reboot});
}

TEST_F(PowerActionsTest, WithNotifyPowerZeroThePowerKeyOnlyPlaysItsSound) {
    // With NotifyPower=0 the key plays one sound, but neither the popup nor its countdown runs,
    // and no action or monitor-off follows within 30 s.
    StartWith("Action=Turn Off PC\nNotifyPower=0\n");
    const std::size_t soundsBefore = rig.sounds.Played().size();
    ASSERT_TRUE(rig.hotkeys.Press(0, kPowerKey));
    PumpPostedMessages();
    rig.Tick(30000);
    EXPECT_EQ(rig.sounds.Played().size(), soundsBefore + 1);
    EXPECT_TRUE(rig.powerActions.requests.empty());
    EXPECT_EQ(rig.powerActions.monitorOffs, 0);
    EXPECT_TRUE(usb().IsIdle());
    EXPECT_TRUE(usb().Countdown().IsIdle());
}

// Action is matched exactly, so case, an extra letter or a shorter text request nothing. None of
// the rows turns the monitor off. The 2000 ms tick lets any delayed action happen before the
// check.
TEST_F(PowerActionsTest, OnlyTheExactTextsOfTheTableAct) {
    StartWith("");
    const struct {
        const char* action;
        std::optional<SystemPowerAction> request;
    } cases[] = {
        {"Turn Off PC", SystemPowerAction::PowerOff},
        {"Restart PC", SystemPowerAction::Reboot},
        {"Hibernate PC", SystemPowerAction::Hibernate},
        {"Stand By", SystemPowerAction::Suspend},
        {"Log Off", SystemPowerAction::LogOff},
        {"turn off pc", std::nullopt},
        {"RESTART PC", std::nullopt},
        {"Restart PCs", std::nullopt},
        {"Restart", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Action \"") + c.action + "\"");
        SetAction(c.action);
        // Requests are cleared per row, so each row's result is seen alone.
        rig.powerActions.requests.clear();
        rig.app->RunPowerAction();
        rig.Tick(2000);
        if (c.request) EXPECT_EQ(rig.powerActions.requests, std::vector<SystemPowerAction>{*c.request});
        else EXPECT_TRUE(rig.powerActions.requests.empty());
        EXPECT_EQ(rig.powerActions.monitorOffs, 0);
    }
}

// The Power Mode page shows its first item, "Turn Off Monitor", when no
// Action is stored: that is what the countdown's end does then. A text the
// user emptied or that names nothing still does nothing.
TEST_F(PowerActionsTest, AnAbsentActionTurnsTheMonitorOffAsThePageShows) {
    // Only an absent Action key turns the monitor off, once. An empty, unknown or differently
    // cased text does nothing.
    StartWith("");
    const struct {
        const char* settings;
        int monitorOffs;
    } cases[] = {
        {"[Settings]\nSkinName=Test.ini\n", 1},
        {"[Settings]\nSkinName=Test.ini\nAction=\n", 0},
        {"[Settings]\nSkinName=Test.ini\nAction=Shut Down\n", 0},
        {"[Settings]\nSkinName=Test.ini\nAction=turn off monitor\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        rig.WriteSettings(c.settings);
        rig.powerActions.monitorOffs = 0;
        rig.app->RunPowerAction();
        rig.Tick(2000);
        EXPECT_EQ(rig.powerActions.monitorOffs, c.monitorOffs);
        EXPECT_TRUE(rig.powerActions.requests.empty());
    }
}

TEST_F(PowerActionsTest, TheMonitorGoesOffHalfASecondLaterOnceWithoutHoldingUpTheAgent) {
    StartWith("");
    SetAction("Turn Off Monitor");
    // The monitor-off runs on a delay of agent::kMonitorOffDelayMs: not before it, exactly once at
    // it, and never again afterwards.
    rig.app->RunPowerAction();
    EXPECT_EQ(rig.powerActions.monitorOffs, 0) << "not at once";
    // The agent goes on meanwhile: a volume change is shown at once.
    rig.DeviceReports(false, 0.6f);
    EXPECT_TRUE(rig.app->m_popups.soundMonitor.IsFadingIn());
    rig.Tick(agent::kMonitorOffDelayMs - 1);
    EXPECT_EQ(rig.powerActions.monitorOffs, 0);
    rig.Tick(1);
    EXPECT_EQ(rig.powerActions.monitorOffs, 1);
    rig.Tick(10000);
    EXPECT_EQ(rig.powerActions.monitorOffs, 1) << "a single shot";
    EXPECT_TRUE(rig.powerActions.requests.empty()) << "nothing for the login manager";
}

// PerformPowerAction returns FALSE only when a known code cannot reach the bus. The unknown code
// 0xA050 returns TRUE with no request, whether or not the bus is reachable.
TEST_F(PowerActionsTest, PerformPowerActionIsFalseOnlyWithoutTheBus) {
    StartWith("");
    const struct {
        UINT code;
        bool busReachable;
        BOOL result;
        std::size_t requests;
    } cases[] = {
        {agent::kPowerTurnOffPC, true, TRUE, 1},
        {agent::kPowerLogOff, true, TRUE, 1},
        {agent::kPowerStandBy, false, FALSE, 0},
        {agent::kPowerHibernatePC, false, FALSE, 0},
        // An unknown code does nothing, and that is no failure.
        {0xA050, true, TRUE, 0},
        {0xA050, false, TRUE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + (c.busReachable ? " with" : " without") + " the bus");
        // The rig's power fake decides whether the bus is reachable, and requests are cleared so
        // each row counts only its own.
        rig.powerActions.busReachable = c.busReachable;
        rig.powerActions.requests.clear();
        EXPECT_EQ(rig.app->PerformPowerAction(c.code), c.result);
        EXPECT_EQ(rig.powerActions.requests.size(), c.requests);
    }
}

}  // namespace
}  // namespace brev::test
