#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tray/fake_tray_icon.h"
#include "platform/tray/tray_clicks.h"
#include "platform/tray/tray_icon.h"
#include "tests/unit/agentplatform/recorder_window.h"

namespace brev {
namespace {

using test::RecorderWindow;

constexpr UINT kTrayMessage = 0x510;
const std::string kAgentTip = "     Brevilune v3.0\n[Double Click for Mixer]";

TEST(TrayTip, CutAt127Bytes) {
    struct Case {
        std::string tip;
        std::string expected;
    };
    const std::string a127(127, 'a');
    const Case cases[] = {
        {"", ""},
        {kAgentTip, kAgentTip},
        {a127, a127},
        {a127 + "b", a127},
        {std::string(300, 'x'), std::string(127, 'x')},
        // A two-byte character across the limit is dropped whole.
        {std::string(126, 'a') + "\xC3\xA9" + "z", std::string(126, 'a')},
        // Ending exactly at the limit, it stays.
        {std::string(125, 'a') + "\xC3\xA9" + "z", std::string(125, 'a') + "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip.size());
        EXPECT_EQ(CutTrayTip(c.tip), c.expected);
        EXPECT_LE(CutTrayTip(c.tip).size(), kTrayTipMax);
    }
}

TEST(TrayClicks, ActivationsBecomeMouseMessagesInOrder) {
    using A = TrayActivation;
    struct Case {
        const char* what;
        std::vector<A> activations;
        std::vector<UINT> messages;
    };
    const Case cases[] = {
        {"click", {A::Click}, {WM_LBUTTONDOWN}},
        {"double click as most desktops report it", {A::Click, A::DoubleClick}, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"double click with no click before it", {A::DoubleClick}, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"two double clicks", {A::Click, A::DoubleClick, A::Click, A::DoubleClick},
         {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"context request", {A::Context}, {WM_RBUTTONUP}},
        {"context between click and double click", {A::Click, A::Context, A::DoubleClick},
         {WM_LBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"middle click", {A::Middle}, {WM_MBUTTONUP}},
        {"middle click between click and double click", {A::Click, A::Middle, A::DoubleClick},
         {WM_LBUTTONDOWN, WM_MBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"anything else", {A::Other}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrayClickSequence sequence;
        std::vector<UINT> got;
        for (const A a : c.activations) {
            for (const UINT m : sequence.MessagesFor(a)) got.push_back(m);
        }
        EXPECT_EQ(got, c.messages);
    }
}

TEST(TrayWheelTest, TurnsAddUpToWholeNotches) {
    struct Case {
        const char* what;
        std::vector<int> deltas;
        std::vector<int> notches;
    };
    const Case cases[] = {
        {"one notch each way", {120, -120}, {1, -1}},
        {"two notches at once", {240}, {2}},
        {"a high-resolution wheel: eighths of a notch", {15, 15, 15, 15, 15, 15, 15, 15, 15}, {0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"thirds down", {-40, -40, -40}, {0, 0, -1}},
        {"a notch and a half, then the other half", {180, 60}, {1, 1}},
        {"a turn back drops the rest", {100, -30, -100}, {0, 0, -1}},
        {"a delta that is not a divisor of a notch", {70, 70, 70, 70}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrayWheel wheel;
        std::vector<int> got;
        for (const int d : c.deltas) got.push_back(wheel.NotchesFor(d));
        EXPECT_EQ(got, c.notches);
    }
}

TEST(TrayWheelTest, TheDeltaTravelsSignedInTheHighWord) {
    for (const int delta : {120, -120, 0, 240, -32768, 32767}) {
        const LPARAM l = TrayCallbackLParam(WM_MOUSEWHEEL, delta);
        EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(l)), WM_MOUSEWHEEL);
        EXPECT_EQ(TrayWheelDelta(l), delta);
    }
    EXPECT_EQ(TrayCallbackLParam(WM_LBUTTONDOWN), static_cast<LPARAM>(WM_LBUTTONDOWN));
}

class FakeTrayTest : public ::testing::Test {
protected:
    TrayIconData Data(const std::string& tip = kAgentTip) const {
        return {owner.GetSafeHwnd(), 0, kTrayMessage, {true, {}}, tip};
    }
    static TrayMenu AgentMenu() {
        return {{{32782, "Change Skin..."},
                 {32775, "Configure Brev..."},
                 {0, {}, true},
                 {32783, "About Brev..."},
                 {0, {}, true},
                 {32779, "Show Brev Meters", false, false, false},
                 {32780, "Show Mixer"},
                 {0, {}, true},
                 {32774, "E&xit Brevilune."}},
                32782};
    }

    ManualClock clock;
    RecorderWindow owner{clock};
    FakeTrayIcon tray;
};

TEST_F(FakeTrayTest, AddModifyDelete) {
    EXPECT_TRUE(tray.Add(Data()));
    EXPECT_FALSE(tray.Add(Data()));  // already there: still one icon
    EXPECT_EQ(tray.IconCount(), 1u);
    TrayIconData muted = Data();
    muted.icon = {false, "/skins/x/mute.ico"};
    EXPECT_TRUE(tray.Modify(muted));
    EXPECT_EQ(tray.Icon(owner.GetSafeHwnd(), 0)->icon, (TrayIconImage{false, "/skins/x/mute.ico"}));
    EXPECT_TRUE(tray.Delete(owner.GetSafeHwnd(), 0));
    EXPECT_FALSE(tray.Delete(owner.GetSafeHwnd(), 0));
    EXPECT_FALSE(tray.Modify(muted));
    EXPECT_EQ(tray.IconCount(), 0u);
}

TEST_F(FakeTrayTest, TooltipIsCut) {
    ASSERT_TRUE(tray.Add(Data(std::string(200, 't'))));
    EXPECT_EQ(tray.Icon(owner.GetSafeHwnd(), 0)->tip, std::string(127, 't'));
    ASSERT_TRUE(tray.Modify(Data(kAgentTip)));
    EXPECT_EQ(tray.Icon(owner.GetSafeHwnd(), 0)->tip, kAgentTip);
}

TEST_F(FakeTrayTest, MouseEventsArePostedAsTheCallbackMessage) {
    ASSERT_TRUE(tray.Add(Data()));
    ASSERT_TRUE(tray.Click(owner.GetSafeHwnd(), 0));
    ASSERT_TRUE(tray.DoubleClick(owner.GetSafeHwnd(), 0));
    ASSERT_TRUE(tray.ContextRequest(owner.GetSafeHwnd(), 0));
    EXPECT_TRUE(owner.received.empty()) << "posted, not sent";
    const HWND h = owner.GetSafeHwnd();
    const std::vector<MSG> expected = {{h, kTrayMessage, 0, WM_LBUTTONDOWN},
                                       {h, kTrayMessage, 0, WM_LBUTTONDBLCLK},
                                       {h, kTrayMessage, 0, WM_RBUTTONUP}};
    EXPECT_EQ(owner.Take(), expected);
}

TEST_F(FakeTrayTest, MiddleClickAndWheelNotchesArePostedToo) {
    ASSERT_TRUE(tray.Add(Data()));
    const HWND h = owner.GetSafeHwnd();
    ASSERT_TRUE(tray.MiddleClick(h, 0));
    ASSERT_TRUE(tray.Wheel(h, 0, 60));   // half a notch: nothing yet
    ASSERT_TRUE(tray.Wheel(h, 0, 60));   // the other half
    ASSERT_TRUE(tray.Wheel(h, 0, -240));  // two notches down
    const std::vector<MSG> expected = {{h, kTrayMessage, 0, WM_MBUTTONUP},
                                       {h, kTrayMessage, 0, TrayCallbackLParam(WM_MOUSEWHEEL, 120)},
                                       {h, kTrayMessage, 0, TrayCallbackLParam(WM_MOUSEWHEEL, -120)},
                                       {h, kTrayMessage, 0, TrayCallbackLParam(WM_MOUSEWHEEL, -120)}};
    EXPECT_EQ(owner.Take(), expected);
    EXPECT_FALSE(tray.Wheel(h, 7, 120)) << "no such icon";
}

TEST_F(FakeTrayTest, NoIconNoEvents) {
    EXPECT_FALSE(tray.Click(owner.GetSafeHwnd(), 0));
    ASSERT_TRUE(tray.Add(Data()));
    ASSERT_TRUE(tray.Delete(owner.GetSafeHwnd(), 0));
    EXPECT_FALSE(tray.ContextRequest(owner.GetSafeHwnd(), 0));
    EXPECT_TRUE(owner.Take().empty());
}

TEST_F(FakeTrayTest, MenuChoicesComeBackAsPostedCommands) {
    ASSERT_TRUE(tray.ShowMenu(owner.GetSafeHwnd(), AgentMenu()));
    EXPECT_EQ(tray.OpenMenu()->defaultItem, 32782u);
    struct Choice {
        UINT id;
        BOOL accepted;
    };
    // Disabled and separator entries and unknown ids are not choosable and
    // leave the menu open; the first real choice closes it.
    for (const Choice c : {Choice{32779, FALSE}, Choice{0, FALSE}, Choice{4242, FALSE}, Choice{32774, TRUE},
                           Choice{32780, FALSE}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(tray.ChooseMenuItem(c.id), c.accepted);
    }
    EXPECT_FALSE(tray.OpenMenu());
    const std::vector<MSG> expected = {{owner.GetSafeHwnd(), WM_COMMAND, 32774, 0}};
    EXPECT_EQ(owner.Take(), expected);
}

TEST_F(FakeTrayTest, MenuNeedsAnOwnerAndItems) {
    EXPECT_FALSE(tray.ShowMenu(nullptr, AgentMenu()));
    EXPECT_FALSE(tray.ShowMenu(owner.GetSafeHwnd(), TrayMenu{}));
    tray.DismissMenu();
    EXPECT_FALSE(tray.ChooseMenuItem(32774));
    EXPECT_TRUE(owner.Take().empty());
}

// The real backend without a notification area (the offscreen platform these
// tests run on): every operation keeps its meaning and nothing complains.
TEST_F(FakeTrayTest, DesktopTrayWithoutANotificationAreaSucceedsQuietly) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        GTEST_SKIP() << "runs on a desktop; the Xvfb integration tests cover it there";
    }
    auto real = CreateDesktopTrayIcon();
    EXPECT_TRUE(real->Add(Data()));
    EXPECT_FALSE(real->Add(Data()));
    TrayIconData missingFile = Data();
    missingFile.icon = {false, "/nonexistent/icon-55.ico"};
    EXPECT_TRUE(real->Modify(missingFile));
    EXPECT_TRUE(real->ShowMenu(owner.GetSafeHwnd(), AgentMenu()));
    EXPECT_FALSE(real->ShowMenu(nullptr, AgentMenu()));
    EXPECT_TRUE(real->Delete(owner.GetSafeHwnd(), 0));
    EXPECT_FALSE(real->Delete(owner.GetSafeHwnd(), 0));
    EXPECT_FALSE(real->Modify(Data()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.Take().empty());
}

}  // namespace
}  // namespace brev
