// [Settings] BrightnessMethod, the way it takes on each kind of desktop, and
// the brightness service taking a value there, on fakes.

#include <gtest/gtest.h>

#include "common/brightness/brightness.h"
#include "common/brightness/brightness_method.h"
#include "platform/brightness/fake_brightness.h"
#include "platform/gamma/fake_gamma.h"

namespace brev {
namespace {

// Only a whole name matches, in any letter case. An empty string, added spaces, other words or
// digits all give Auto.
TEST(BrightnessMethodTest, AnyLetterCaseAndAutoForAnythingElse) {
    struct Case {
        const char* text;
        BrightnessMethod method;
    };
    const Case cases[] = {
        {"Gamma", BrightnessMethod::Gamma},         {"gamma", BrightnessMethod::Gamma},
        {"GAMMA", BrightnessMethod::Gamma},         {"Backlight", BrightnessMethod::Backlight},
        {"bAcKlIgHt", BrightnessMethod::Backlight}, {"Auto", BrightnessMethod::Auto},
        {"auto", BrightnessMethod::Auto},           {"", BrightnessMethod::Auto},
        {"Gamma ", BrightnessMethod::Auto},         {"Back light", BrightnessMethod::Auto},
        {"DDC", BrightnessMethod::Auto},            {"1", BrightnessMethod::Auto},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseBrightnessMethod(c.text), c.method) << '"' << c.text << '"';
    // The name of each method parses back to that method.
    for (const BrightnessMethod m : {BrightnessMethod::Gamma, BrightnessMethod::Backlight, BrightnessMethod::Auto})
        EXPECT_EQ(ParseBrightnessMethod(BrightnessMethodName(m)), m);
    EXPECT_STREQ(BrightnessMethodName(BrightnessMethod::Backlight), "Backlight");
}

// Session kind × whether the X server has RandR gamma × the setting.
TEST(BrightnessMethodTest, TheWayEachSettingTakesOnEachDesktop) {
    using enum BrightnessMethod;
    // Short names keep each row of the table below on one line.
    constexpr auto G = BrightnessWay::Gamma;
    constexpr auto B = BrightnessWay::Backlight;
    struct Case {
        DesktopSession session;
        bool randrGamma;
        BrightnessWay gamma, backlight, automatic;
    };
    // In every row the Gamma and Backlight settings are followed as given. Auto picks the gamma
    // ramps only on X11 when RandR gamma is there.
    const Case cases[] = {
        {DesktopSession::X11, true, G, B, G},
        {DesktopSession::X11, false, G, B, B},
        // Under Wayland an X server (XWayland) may answer RandR, but the
        // compositor ignores its ramps.
        {DesktopSession::Wayland, true, G, B, B},
        {DesktopSession::Wayland, false, G, B, B},
        {DesktopSession::None, false, G, B, B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "session " << static_cast<int>(c.session) << ", RandR gamma " << c.randrGamma);
        EXPECT_EQ(ChooseBrightnessWay(Gamma, c.session, c.randrGamma), c.gamma);
        EXPECT_EQ(ChooseBrightnessWay(Backlight, c.session, c.randrGamma), c.backlight);
        EXPECT_EQ(ChooseBrightnessWay(Auto, c.session, c.randrGamma), c.automatic);
    }
}

// The fakes are declared before the service so that they are built before it. The panel starts
// reading 200 and the monitors 60.
struct ServiceRig {
    FakeGamma gamma;
    FakeBrightness panel{"the backlight intel_backlight", 200};
    FakeBrightness monitors{"DDC/CI on Monitor 1", 60};
    CBrightness service{BrightnessBackends{gamma, panel, monitors, DesktopSession::X11}};
};

TEST(BrightnessServiceTest, TheGammaWayIsTheRampAsAlwaysAndReadsNothingBack) {
    ServiceRig r;
    EXPECT_EQ(r.service.Choose(BrightnessMethod::Gamma), BrightnessWay::Gamma);
    EXPECT_EQ(r.gamma.OpenCount(), 0) << "nothing opened before the first brightness";
    EXPECT_EQ(r.service.TakeReadBack(), std::nullopt);
    // The value goes to output 0 as BrightnessRamp(123), and neither backlight fake receives
    // anything.
    EXPECT_TRUE(r.service.SetBrightness(123));
    EXPECT_EQ(r.gamma.Shown(0), BrightnessRamp(123));
    EXPECT_TRUE(r.panel.values.empty());
    EXPECT_TRUE(r.monitors.values.empty());
    EXPECT_EQ(r.service.Describe(), "the gamma ramps");
    // Under the gamma way, Refresh does not refresh the panel.
    r.service.Refresh();
    EXPECT_EQ(r.panel.refreshes, 0);
}

TEST(BrightnessServiceTest, AutoAsksTheDisplayForRampsAndTakesTheBacklightWithoutThem) {
    ServiceRig r;
    // On X11, Auto opens the gamma device once to ask whether ramps exist.
    EXPECT_EQ(r.service.Choose(BrightnessMethod::Auto), BrightnessWay::Gamma);
    EXPECT_EQ(r.gamma.OpenCount(), 1);
    EXPECT_EQ(r.gamma.LiveDevices(), 0) << "the question's connection is closed again";
    ServiceRig without;
    without.gamma.SetAvailable(false);
    EXPECT_EQ(without.service.Choose(BrightnessMethod::Auto), BrightnessWay::Backlight);
    // The backlight way sends the same value to both the panel and the monitors.
    EXPECT_TRUE(without.service.SetBrightness(90));
    EXPECT_EQ(without.panel.values, std::vector<int>{90});
    EXPECT_EQ(without.monitors.values, std::vector<int>{90});

    FakeGamma gamma;
    FakeBrightness panel("the backlight intel_backlight", 10);
    FakeBrightness none;
    // The fakes are made here rather than through ServiceRig because the session must be Wayland.
    CBrightness wayland(BrightnessBackends{gamma, panel, none, DesktopSession::Wayland});
    EXPECT_EQ(wayland.Choose(BrightnessMethod::Auto), BrightnessWay::Backlight);
    EXPECT_EQ(gamma.OpenCount(), 0) << "a Wayland session's ramps are not even asked for";
}

TEST(BrightnessServiceTest, TheBacklightWayDrivesPanelAndMonitorsAndReadsThePanelBackOncePerRefresh) {
    ServiceRig r;
    ASSERT_EQ(r.service.Choose(BrightnessMethod::Backlight), BrightnessWay::Backlight);
    // Choosing the backlight way yields the panel's reading of 200. The next call yields nothing
    // until a Refresh.
    EXPECT_EQ(r.service.TakeReadBack(), 200);
    EXPECT_EQ(r.service.TakeReadBack(), std::nullopt) << "once";
    EXPECT_TRUE(r.service.SetBrightness(300));
    EXPECT_TRUE(r.service.SetBrightness(-2));
    // 300 is clamped to 255 and -2 to 0, and the same clamped values go to the panel and to the
    // monitors.
    EXPECT_EQ(r.panel.values, (std::vector<int>{255, 0}));
    EXPECT_EQ(r.monitors.values, (std::vector<int>{255, 0}));
    EXPECT_EQ(r.gamma.SetCount(), 0);
    // The names of the backends in use, panel first, joined by a comma.
    EXPECT_EQ(r.service.Describe(), "the backlight intel_backlight, DDC/CI on Monitor 1");

    r.panel.readBack = 150;
    // A single Refresh refreshes each backlight fake once and makes the panel's new reading of 150
    // available.
    r.service.Refresh();
    EXPECT_EQ(r.panel.refreshes, 1);
    EXPECT_EQ(r.monitors.refreshes, 1);
    EXPECT_EQ(r.service.TakeReadBack(), 150);

    // A monitor whose answer comes later is taken when it comes.
    r.panel.readBack.reset();
    r.monitors.readBack.reset();
    r.service.Refresh();
    EXPECT_EQ(r.service.TakeReadBack(), std::nullopt);
    r.monitors.readBack = 77;
    // With no panel reading after the Refresh, a monitor reading that appears later is returned by
    // a later call.
    EXPECT_EQ(r.service.TakeReadBack(), 77);
}

// Default-built fakes give the backlight way nothing to drive.
TEST(BrightnessServiceTest, ABacklightWayWithNothingToDriveSaysSo) {
    FakeGamma gamma;
    FakeBrightness none1;
    FakeBrightness none2;
    CBrightness service(BrightnessBackends{gamma, none1, none2, DesktopSession::X11});
    service.Choose(BrightnessMethod::Backlight);
    // SetBrightness fails rather than falling back to the ramps, and Describe is empty.
    EXPECT_FALSE(service.SetBrightness(100));
    EXPECT_EQ(service.TakeReadBack(), std::nullopt);
    EXPECT_EQ(service.Describe(), "");
    EXPECT_EQ(gamma.SetCount(), 0) << "no ramp in its place";
}

}  // namespace
}  // namespace brev
