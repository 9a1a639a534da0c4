// The brightness keys: the ramp each press leaves on the screens, the bounds,
// the sound and when it plays, the brightness display it shows, and the
// brightness the agent keeps across reloads and writes at exit.

#include <gtest/gtest.h>

#include <QImage>

#include <optional>
#include <string>
#include <vector>

#include "agent/hotkey_table.h"
#include "common/gamma/gamma_ramp.h"
#include "common/messages/program_messages.h"
#include "tests/unit/agent/agent_rig.h"

namespace brev::test {
namespace {

// These are the same keys the settings bind as decimal values: 0x76 = 118, 0x75 = 117 and 0x77 =
// 119.
constexpr UINT kUp = 0x76;   // F7
constexpr UINT kDown = 0x75;  // F6
constexpr UINT kDefault = 0x77;  // F8

// Opaque pixels of the first row of a surface, counted from the left edge.
int OpaqueRun(const QImage& surface) {
    // Stops at the first pixel that is not fully opaque. A surface of width 0 gives 0.
    int n = 0;
    while (n < surface.width() && qAlpha(surface.pixel(n, 0)) == 255) ++n;
    return n;
}

std::string Settings(const std::string& extra) {
    // The test's own keys first: the first of two equal keys is the one read.
    return "[Settings]\n" + extra + "SkinName=Test.ini\nPlaySounds=1\n" +
           "[HotKeys]\nBRIGHTUP HOTKEY=118\nBRIGHTDN HOTKEY=117\nBRIGHTDEF HOTKEY=119\n";
}

// An agent on fakes whose skin has (or lacks) the brightness display.
struct BrightAgent {
    // Starts the agent on the test skin and lets the start-up display run
    // its course.
    explicit BrightAgent(const std::string& extra, bool brightnessDisplay = true, bool withMeter = true) {
        // The skin and the settings are in place before Start. The 5000 ms tick lets the start-up
        // display fade out, so each test begins with it hidden.
        rig.WriteSkin();
        if (brightnessDisplay) rig.AddBrightnessToSkin(withMeter);
        rig.WriteSettings(Settings(extra));
        started = rig.Start() != FALSE;
        rig.Tick(5000);
        rig.sounds.FinishPlaying();
    }

    // Presses a key the way the desktop delivers it.
    void Press(UINT vk) {
        EXPECT_TRUE(rig.hotkeys.Press(0, vk));
        // The agent's posted messages are handled before the checks that follow.
        PumpPostedMessages();
        rig.sounds.FinishPlaying();
    }

    int BrightSounds() const {
        int n = 0;
        // Only the brightness sound counts. The volume sound, Test/change.wav, does not.
        for (const std::string& s : rig.sounds.Played()) n += s.find("Test/bright.wav") != std::string::npos;
        return n;
    }

    CBrightMonitor& monitor() { return rig.app->m_popups.brightMonitor; }
    [[nodiscard]] int Current() const { return rig.dlg->CurrentBrightness(); }

    AgentRig rig;
    bool started = false;
};

struct StepCase {
    const char* name;
    int recent;
    int tick;
    std::vector<UINT> keys;
    std::vector<int> after;  // the brightness after each press
};

TEST(Brightness, EachPressMovesTheBrightnessWithinTheScaleAndSetsItsRamp) {
    // "steps of 20": 128 − 20 = 108, then 88, then back up to 108. "default": with no
    // DefaultBrightness set, the key gives 128, and one step of 5 up gives 133. "from 3": down
    // stops at 0, and the next up gives 5.
    const StepCase cases[] = {
        {"up twice from 250", 250, 5, {kUp, kUp}, {255, 255}},
        {"down at 0", 0, 5, {kDown}, {0}},
        {"up at 255", 255, 5, {kUp}, {255}},
        {"up from 253 stops at the top", 253, 5, {kUp}, {255}},
        {"down from 3 stops at the bottom", 3, 5, {kDown, kUp}, {0, 5}},
        {"steps of 20", 128, 20, {kDown, kDown, kUp}, {108, 88, 108}},
        {"default", 200, 5, {kDefault, kUp}, {128, 133}},
        {"a stored value beyond the top comes back within", 300, 5, {kUp}, {255}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        BrightAgent a("RecentBrightness=" + std::to_string(c.recent) + "\nBrightTick=" + std::to_string(c.tick) + "\n");
        ASSERT_TRUE(a.started);
        // A stored 300 reads back as 300 here, and only the first press brings it to 255. The
        // start-up applies no ramp, hence the count of 0 below.
        ASSERT_EQ(a.Current(), c.recent) << "taken from the settings, not applied";
        EXPECT_EQ(a.rig.gamma.SetCount(), 0);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            a.Press(c.keys[i]);
            EXPECT_EQ(a.Current(), c.after[i]) << "press " << i;
            EXPECT_EQ(a.rig.app->BrightnessShown(), c.after[i]);
            EXPECT_EQ(a.rig.gamma.Shown(0), BrightnessRamp(static_cast<WORD>(c.after[i]))) << "press " << i;
        }
    }
}

TEST(Brightness, DefaultKeySetsTheIdentityRampForTheUnchangedScreen) {
    BrightAgent a("RecentBrightness=40\nDefaultBrightness=128\n");
    a.Press(kDown);
    // One step down from 40 gives 35, whose ramp differs from that of 128.
    ASSERT_NE(a.rig.gamma.Shown(0), BrightnessRamp(128));
    a.Press(kDefault);
    const GammaRamp shown = a.rig.gamma.Shown(0);
    // The ramp for 128 is the identity, red[i] = i × 256, so red[255] is 65280.
    for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(shown.red[i], i * 256) << i;
    // 128 / 255 is 50.2 %, which shows as 50 %.
    EXPECT_EQ(a.monitor().Text(), "Light 50%");
}

TEST(Brightness, DefaultWrittenOutsideTheScaleIsKeptWithinIt) {
    {
        // A negative default would wrap to the brightest ramp there is.
        BrightAgent a("DefaultBrightness=-40\n");
        a.Press(kDefault);
        // The default is clamped to 0 rather than stored as it was written.
        EXPECT_EQ(a.Current(), 0);
        EXPECT_EQ(a.rig.gamma.Shown(0), BrightnessRamp(0));
    }
    BrightAgent a("DefaultBrightness=900\n");
    a.Press(kDefault);
    // 900 is clamped to the top of the scale, 255.
    EXPECT_EQ(a.Current(), 255);
    EXPECT_EQ(a.rig.gamma.Shown(0), BrightnessRamp(255));
}

TEST(Brightness, WithoutABrightnessDisplayTheKeysChangeNothing) {
    // Without the brightness display the skin has no brightness sections, so the display's window
    // is never made.
    BrightAgent a("RecentBrightness=100\n", false);
    ASSERT_EQ(a.monitor().GetSafeHwnd(), nullptr);
    // Up and default play their sound before they look for the display;
    // down looks first and stays silent.
    a.Press(kDown);
    EXPECT_EQ(a.BrightSounds(), 0);
    a.Press(kUp);
    EXPECT_EQ(a.BrightSounds(), 1);
    a.Press(kDefault);
    EXPECT_EQ(a.BrightSounds(), 2);
    EXPECT_EQ(a.rig.gamma.SetCount(), 0) << "no ramp at all";
    // The fake still shows the ramp it started with.
    EXPECT_EQ(a.rig.gamma.Shown(0), BrightnessRamp(128));
    EXPECT_EQ(a.Current(), 100);
}

TEST(Brightness, EveryKeyPlaysTheBrightnessSoundWithTheDisplay) {
    {
        BrightAgent a("");
        a.Press(kDown);
        a.Press(kUp);
        a.Press(kDefault);
        EXPECT_EQ(a.BrightSounds(), 3);
    }
    // PlaySounds=0 comes before the default PlaySounds=1, so it is the value read.
    BrightAgent quiet("PlaySounds=0\n");
    quiet.Press(kUp);
    EXPECT_EQ(quiet.BrightSounds(), 0);
}

TEST(Brightness, APressShowsTheBrightnessDisplayWithItsTextAndMeter) {
    BrightAgent a("RecentBrightness=125\n");
    ASSERT_NE(a.monitor().GetSafeHwnd(), nullptr);
    ASSERT_NE(a.monitor().Meter().GetSafeHwnd(), nullptr);
    EXPECT_EQ(a.monitor().Alpha(), 0) << "hidden until the first key";
    a.Press(kUp);  // 130
    // 130 / 255 is 50.98 %, which shows as 51 %.
    EXPECT_EQ(a.monitor().Text(), "Light 51%");
    a.rig.Tick(400);
    // 400 ms is enough for the fade-in to reach an alpha of 240 on both the background and the
    // meter.
    EXPECT_EQ(a.monitor().Alpha(), 240);
    EXPECT_EQ(a.monitor().Meter().Alpha(), 240);
    // Ten steps over 100 pixels: 51 % shows five of them.
    EXPECT_EQ(OpaqueRun(a.monitor().Meter().Surface()), 50);
    // Then the display fades out on its own.
    a.rig.Tick(5000);
    EXPECT_EQ(a.monitor().Alpha(), 0);
    EXPECT_EQ(a.monitor().Meter().Alpha(), 0);
}

TEST(Brightness, ARefusedRampStillMovesTheBrightnessAndItsDisplay) {
    BrightAgent a("RecentBrightness=100\n");
    a.rig.gamma.SetAvailable(false);
    a.Press(kUp);
    // 100 + 5 = 105, and 105 / 255 = 41.2 % shows as "Light 41%", even though the fake kept its
    // ramp for 128.
    EXPECT_EQ(a.Current(), 105);
    EXPECT_EQ(a.monitor().Text(), "Light 41%");
    EXPECT_TRUE(a.monitor().IsFadingIn());
    EXPECT_EQ(a.rig.gamma.Shown(0), BrightnessRamp(128));
}

TEST(Brightness, WithNotifyBrightOffTheRampChangesButNothingShows) {
    BrightAgent a("NotifyBright=0\nRecentBrightness=100\n");
    a.Press(kDown);
    // 100 − 5 = 95 is applied, but neither window starts a fade and no text is set.
    EXPECT_EQ(a.rig.gamma.Shown(0), BrightnessRamp(95));
    EXPECT_TRUE(a.monitor().IsIdle());
    EXPECT_TRUE(a.monitor().Meter().IsIdle());
    EXPECT_EQ(a.monitor().Text(), "");
}

TEST(Brightness, ReloadTakesTheStoredBrightnessAndExitWritesTheCurrentOne) {
    BrightAgent a("RecentBrightness=140\nBrightTick=10\nDefaultBrightness=90\n");
    a.Press(kUp);
    // 140 + 10 = 150.
    EXPECT_EQ(a.Current(), 150);
    a.rig.WriteSettings(Settings("RecentBrightness=60\nBrightTick=1\nDefaultBrightness=70\n"));
    a.rig.dlg->Reload();
    EXPECT_EQ(a.Current(), 60);
    EXPECT_EQ(a.rig.gamma.Shown(0), BrightnessRamp(150)) << "a reload applies no ramp";
    a.Press(kUp);
    // After the reload the step is 1: 60 + 1 = 61. Default gives 70, and down gives 69, which the
    // exit writes.
    EXPECT_EQ(a.Current(), 61);
    a.Press(kDefault);
    EXPECT_EQ(a.Current(), 70);
    a.Press(kDown);
    a.rig.dlg->OnExit();
    EXPECT_EQ(a.rig.app->m_settings.ReadInt("Settings", "RecentBrightness", -1), 69);
}

TEST(Brightness, ReloadPlacesTheMeterOnTheBackgroundsFreshPlace) {
    BrightAgent a("Position=TopLeft\n");
    // 160 × 40 background; the meter sits 10, 28 from its corner.
    EXPECT_EQ(a.monitor().GetWindowRect().left, 0);
    // The background sits at the top left, at left 0. The meter sits at (10, 28), the offsets
    // AddBrightnessToSkin gives it.
    EXPECT_EQ(a.monitor().Meter().GetWindowRect().left, 10);
    EXPECT_EQ(a.monitor().Meter().GetWindowRect().top, 28);
    a.rig.WriteSettings(Settings("Position=BottomRight\n"));
    a.rig.dlg->Reload();
    const RECT back = a.monitor().GetWindowRect();
    ASSERT_NE(back.left, 0);
    const RECT meter = a.monitor().Meter().GetWindowRect();
    // After the move to the bottom right, the meter keeps the same offset from its background.
    EXPECT_EQ(meter.left, back.left + 10);
    EXPECT_EQ(meter.top, back.top + 28);
}

TEST(Brightness, ASkinChangeBringsOrRemovesTheBrightnessDisplay) {
    BrightAgent a("", false);
    EXPECT_EQ(a.monitor().GetSafeHwnd(), nullptr);
    // Adding the sections only changes the file. The windows appear only with the reload.
    a.rig.AddBrightnessToSkin(true);
    a.rig.dlg->Reload();
    ASSERT_NE(a.monitor().GetSafeHwnd(), nullptr);
    ASSERT_NE(a.monitor().Meter().GetSafeHwnd(), nullptr);
    // Rewriting the skin drops the brightness sections again.
    a.rig.WriteSkin();
    a.rig.dlg->Reload();
    EXPECT_EQ(a.monitor().GetSafeHwnd(), nullptr);
    EXPECT_EQ(a.monitor().Meter().GetSafeHwnd(), nullptr) << "the meter goes with its background";
}

// The agent with [Settings] BrightnessMethod: which way each press takes,
// and where the first step starts from when a device reads its level back.
struct WayAgent {
    WayAgent(const std::string& method, std::optional<int> panelLevel, DesktopSession session = DesktopSession::X11,
             bool ramps = true) {
        // The panel reports panelLevel. The monitor reports no level unless a test sets readBack
        // later.
        if (panelLevel) rig.backlight = FakeBrightness("the backlight intel_backlight", panelLevel);
        rig.ddc = FakeBrightness("DDC/CI on Monitor 1", std::nullopt);
        // The session and the ramps' availability are set before Start, so the first choice of
        // method sees them.
        rig.services->brightness.session = session;
        rig.gamma.SetAvailable(ramps);
        rig.WriteSkin();
        rig.AddBrightnessToSkin();
        rig.WriteSettings(Settings("RecentBrightness=128\nBrightnessMethod=" + method + "\n"));
        started = rig.Start() != FALSE;
        rig.Tick(5000);
    }
    // Unlike BrightAgent, this leaves sounds unfinished, and no test here counts them.
    void Press(UINT vk) {
        EXPECT_TRUE(rig.hotkeys.Press(0, vk));
        PumpPostedMessages();
    }
    AgentRig rig;
    bool started = false;
};

TEST(Brightness, TheBacklightWayStepsFromThePanelsOwnLevelAndLeavesTheRampsAlone) {
    WayAgent a("Backlight", 200);
    ASSERT_TRUE(a.started);
    // The backlight's 200 replaces the stored 128.
    EXPECT_EQ(a.rig.dlg->CurrentBrightness(), 200) << "read back at the start";
    a.Press(kDown);
    a.Press(kDown);
    EXPECT_EQ(a.rig.backlight.values, (std::vector<int>{195, 190}));
    EXPECT_EQ(a.rig.ddc.values, (std::vector<int>{195, 190})) << "the monitors follow the same value";
    EXPECT_EQ(a.rig.app->m_nBrightnessShown, 190);
    EXPECT_EQ(a.rig.gamma.SetCount(), 0);
    a.Press(kDefault);
    // The default key sends its 128 to the devices as well.
    EXPECT_EQ(a.rig.backlight.values.back(), 128);
    a.Press(kDown);
    // The exit keeps the brightness the panel has, as it keeps a ramp's.
    a.rig.dlg->OnExit();
    // The default of 128 minus one step of 5 gives 123.
    EXPECT_EQ(a.rig.app->m_settings.ReadInt("Settings", "RecentBrightness", -1), 123);
}

TEST(Brightness, AutoTakesTheRampsOnAnX11DesktopWithThemAndTheBacklightElsewhere) {
    struct Case {
        const char* name;
        DesktopSession session;
        bool ramps;
        bool backlight;
    };
    const Case cases[] = {
        {"X11 with RandR gamma", DesktopSession::X11, true, false},
        {"X11 without RandR gamma", DesktopSession::X11, false, true},
        {"Wayland", DesktopSession::Wayland, true, true},
        {"no display", DesktopSession::None, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "aUtO" is taken as Auto, so the method name is read regardless of case.
        WayAgent a("aUtO", 100, c.session, c.ramps);
        ASSERT_TRUE(a.started);
        a.Press(kUp);
        if (c.backlight) {
            // Every case but X11 with ramps uses the backlight: 100 + 5 = 105.
            EXPECT_EQ(a.rig.backlight.values, std::vector<int>{105});
            EXPECT_EQ(a.rig.gamma.SetCount(), 0);
        } else {
            EXPECT_TRUE(a.rig.backlight.values.empty());
            EXPECT_EQ(a.rig.gamma.Shown(0), BrightnessRamp(133)) << "from the stored 128: a ramp reads nothing back";
        }
    }
}

TEST(Brightness, GammaIsTheRampAsAlwaysWhateverTheDesktopHas) {
    // The panel's 200 is ignored. The step starts from the stored 128, and 128 − 5 = 123.
    WayAgent a("Gamma", 200, DesktopSession::Wayland);
    ASSERT_TRUE(a.started);
    a.Press(kDown);
    EXPECT_TRUE(a.rig.backlight.values.empty());
    EXPECT_EQ(a.rig.backlight.refreshes, 0) << "the panel is not even asked";
    EXPECT_EQ(a.rig.gamma.Shown(0), BrightnessRamp(123));
}

TEST(Brightness, AReloadReadsTheDevicesAgainAndALateAnswerIsTakenAtTheNextPress) {
    WayAgent a("Backlight", std::nullopt);
    ASSERT_TRUE(a.started);
    EXPECT_EQ(a.rig.ddc.refreshes, 1);
    // No panel, and the monitor has not answered yet: the stored value.
    a.Press(kDown);
    // The monitor has not answered, so the step goes from the stored 128 down to 123.
    EXPECT_EQ(a.rig.ddc.values, std::vector<int>{123});
    // Its answer comes: the next press steps from it, once.
    a.rig.ddc.readBack = 60;
    a.Press(kDown);
    a.Press(kDown);
    // The late 60 is taken once: 60 − 5 = 55, and then 55 − 5 = 50, not another step from 60.
    EXPECT_EQ(a.rig.ddc.values, (std::vector<int>{123, 55, 50}));
    // Another program turns the monitor up; a reload reads it again.
    a.rig.ddc.readBack = 240;
    a.rig.dlg->Reload();
    EXPECT_EQ(a.rig.ddc.refreshes, 2);
    // The reload asks the monitor again and takes its 240 at once, so up gives 245.
    EXPECT_EQ(a.rig.dlg->CurrentBrightness(), 240);
    a.Press(kUp);
    EXPECT_EQ(a.rig.ddc.values.back(), 245);
}

TEST(Brightness, AReloadTakesANewMethodAtOnce) {
    WayAgent a("Backlight", 200);
    ASSERT_TRUE(a.started);
    a.Press(kDown);
    a.rig.WriteSettings(Settings("RecentBrightness=150\nBrightnessMethod=Gamma\n"));
    a.rig.dlg->Reload();
    a.Press(kDown);
    // Only the press before the reload reached the backlight (200 − 5). After the reload, the step
    // goes to a ramp.
    EXPECT_EQ(a.rig.backlight.values, std::vector<int>{195});
    EXPECT_EQ(a.rig.gamma.Shown(0), BrightnessRamp(145)) << "the stored 150, one step down";
}

}  // namespace
}  // namespace brev::test
