/*
 * Tests the tray layer against its fakes, with no real notification area. Free helpers cut
 * tooltips to a byte limit, turn tray activations and wheel turns into mouse-message values, and
 * pack those values into a callback lParam. FakeTrayIcon stores icons per window and id, and posts
 * each event or menu choice to a RecorderWindow, whose Take() drains the queue in order. PanelMenu
 * answers a panel's requests from a TrayMenu the owner supplies after Ask(); Answer() replaces the
 * held menu and bumps Revision() only when the menu differs.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/tray/fake_tray_icon.h"
#include "platform/tray/panel_menu.h"
#include "platform/tray/tray_clicks.h"
#include "platform/tray/tray_face.h"
#include "platform/tray/tray_icon.h"
#include "tests/unit/agentplatform/recorder_window.h"

namespace brev {
namespace {

using test::RecorderWindow;

// Callback message id that Data() puts on every icon; each posted icon event must come back under
// this id, with the mouse message in lParam.
constexpr UINT kTrayMessage = 0x510;
// Well under the limit, so it is the case that must pass through every cut unchanged.
const std::string kAgentTip = "     Brevilune v3.0\n[Double Click for Mixer]";

// The limit counts bytes, and a UTF-8 sequence is never split: 126 'a' plus the two-byte é would
// end at byte 128, so the é is dropped whole; 125 'a' plus é ends at exactly 127, so it stays.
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
        // The strings are too long to print usefully, so the trace shows only their length.
        SCOPED_TRACE(c.tip.size());
        EXPECT_EQ(CutTrayTip(c.tip), c.expected);
        // Checks the upper bound on its own, apart from the expected text, so a wrong expectation
        // cannot hide an overlong result.
        EXPECT_LE(CutTrayTip(c.tip).size(), kTrayTipMax);
    }
}

// The sequence remembers the previous activation. A DoubleClick straight after a Click adds only
// WM_LBUTTONDBLCLK. After anything else, or with nothing before it, it first adds a
// WM_LBUTTONDOWN, so the owner always sees a down before a double click. A Context or Middle in
// between therefore breaks the pair. Other activations add nothing.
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
        // A new sequence for each case, so memory of a click cannot leak from one case into the
        // next.
        TrayClickSequence sequence;
        std::vector<UINT> got;
        for (const A a : c.activations) {
            for (const UINT m : sequence.MessagesFor(a)) got.push_back(m);
        }
        EXPECT_EQ(got, c.messages);
    }
}

// The wheel adds the deltas and reports whole notches of 120, keeping the rest for the next turn.
// With 70s: 70 gives 0 and keeps 70; 140 gives 1 and keeps 20; 90 gives 0; 160 gives 1 and keeps
// 40. Turning the other way throws the kept rest away: after 100, the -30 starts from 0 rather
// than 70, and -130 then gives -1.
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
        // A fresh wheel per case, since the kept remainder would carry over otherwise.
        TrayWheel wheel;
        std::vector<int> got;
        for (const int d : c.deltas) got.push_back(wheel.NotchesFor(d));
        EXPECT_EQ(got, c.notches);
    }
}

// The low word holds the message and the high word the delta as a signed 16-bit value. -32768 and
// 32767 test both ends of that range, so sign extension on the way back is checked.
TEST(TrayWheelTest, TheDeltaTravelsSignedInTheHighWord) {
    for (const int delta : {120, -120, 0, 240, -32768, 32767}) {
        const LPARAM l = TrayCallbackLParam(WM_MOUSEWHEEL, delta);
        EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(l)), WM_MOUSEWHEEL);
        EXPECT_EQ(TrayWheelDelta(l), delta);
    }
    // With no delta, the lParam is just the message itself.
    EXPECT_EQ(TrayCallbackLParam(WM_LBUTTONDOWN), static_cast<LPARAM>(WM_LBUTTONDOWN));
}

// The agent's menu where the meters cannot be shown (their item disabled).
TrayMenu AgentTrayMenu() {
    // The second member is the default item, 32782, which OpenMenu() reports as defaultItem.
    // Entries with id 0 and a true third field are separators. Index 5 is the meters entry that
    // PanelAgentMenu edits.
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

// Members are built in declaration order, so clock must come before owner, which takes it by
// reference. owner records what is posted to its handle until Take().
class FakeTrayTest : public ::testing::Test {
protected:
    // Icon id 0 on the owner's window, with the test callback message; only the tip varies between
    // tests.
    TrayIconData Data(const std::string& tip = kAgentTip) const {
        return {owner.GetSafeHwnd(), 0, kTrayMessage, {true, {}}, tip};
    }

    ManualClock clock;
    RecorderWindow owner{clock};
    FakeTrayIcon tray;
};

// An icon is keyed by window and id. Add refuses a key already present, and Modify and Delete
// refuse a key that is absent, including one just deleted.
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
    // The same byte cut applies on Add and on Modify: 200 bytes are stored as 127.
    ASSERT_TRUE(tray.Add(Data(std::string(200, 't'))));
    EXPECT_EQ(tray.Icon(owner.GetSafeHwnd(), 0)->tip, std::string(127, 't'));
    ASSERT_TRUE(tray.Modify(Data(kAgentTip)));
    EXPECT_EQ(tray.Icon(owner.GetSafeHwnd(), 0)->tip, kAgentTip);
}

// Each event is queued to the owner as a MSG with the icon id 0 in wParam and the mouse message in
// lParam, in the order the events happened.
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
    // Take drains the queue, so a later Take starts empty.
    EXPECT_EQ(owner.Take(), expected);
}

TEST_F(FakeTrayTest, MiddleClickAndWheelNotchesArePostedToo) {
    ASSERT_TRUE(tray.Add(Data()));
    const HWND h = owner.GetSafeHwnd();
    ASSERT_TRUE(tray.MiddleClick(h, 0));
    ASSERT_TRUE(tray.Wheel(h, 0, 60));   // half a notch: nothing yet
    ASSERT_TRUE(tray.Wheel(h, 0, 60));   // the other half
    ASSERT_TRUE(tray.Wheel(h, 0, -240));  // two notches down
    // Each whole notch is posted as its own WM_MOUSEWHEEL of ±120, so the -240 turn yields two
    // messages. The two half-notch turns together yield one.
    const std::vector<MSG> expected = {{h, kTrayMessage, 0, WM_MBUTTONUP},
                                       {h, kTrayMessage, 0, TrayCallbackLParam(WM_MOUSEWHEEL, 120)},
                                       {h, kTrayMessage, 0, TrayCallbackLParam(WM_MOUSEWHEEL, -120)},
                                       {h, kTrayMessage, 0, TrayCallbackLParam(WM_MOUSEWHEEL, -120)}};
    EXPECT_EQ(owner.Take(), expected);
    // The wheel reports failure for an unknown icon id, even for a full notch.
    EXPECT_FALSE(tray.Wheel(h, 7, 120)) << "no such icon";
}

// An event on an icon never added, or already deleted, reports failure and posts nothing.
TEST_F(FakeTrayTest, NoIconNoEvents) {
    EXPECT_FALSE(tray.Click(owner.GetSafeHwnd(), 0));
    ASSERT_TRUE(tray.Add(Data()));
    ASSERT_TRUE(tray.Delete(owner.GetSafeHwnd(), 0));
    EXPECT_FALSE(tray.ContextRequest(owner.GetSafeHwnd(), 0));
    EXPECT_TRUE(owner.Take().empty());
}

TEST_F(FakeTrayTest, MenuChoicesComeBackAsPostedCommands) {
    ASSERT_TRUE(tray.ShowMenu(owner.GetSafeHwnd(), AgentTrayMenu()));
    // defaultItem is copied from the menu passed to ShowMenu.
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
        // Once the accepted choice closes the menu, any later choice, even a valid enabled id, is
        // refused.
        EXPECT_EQ(tray.ChooseMenuItem(c.id), c.accepted);
    }
    EXPECT_FALSE(tray.OpenMenu());
    // The accepted choice is posted as WM_COMMAND, with the item id in wParam and 0 in lParam.
    const std::vector<MSG> expected = {{owner.GetSafeHwnd(), WM_COMMAND, 32774, 0}};
    EXPECT_EQ(owner.Take(), expected);
}

// ShowMenu needs a window handle and at least one item. With no menu open, DismissMenu does
// nothing and a choice is refused.
TEST_F(FakeTrayTest, MenuNeedsAnOwnerAndItems) {
    EXPECT_FALSE(tray.ShowMenu(nullptr, AgentTrayMenu()));
    EXPECT_FALSE(tray.ShowMenu(owner.GetSafeHwnd(), TrayMenu{}));
    tray.DismissMenu();
    EXPECT_FALSE(tray.ChooseMenuItem(32774));
    EXPECT_TRUE(owner.Take().empty());
}

// The real backend without a notification area (the offscreen platform these
// tests run on): every operation keeps its meaning and nothing complains.
TEST_F(FakeTrayTest, DesktopTrayWithoutANotificationAreaSucceedsQuietly) {
    // The check for a missing notification area holds only on the offscreen platform.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        GTEST_SKIP() << "runs on a desktop; the Xvfb integration tests cover it there";
    }
    auto real = CreateDesktopTrayIcon();
    EXPECT_TRUE(real->Add(Data()));
    EXPECT_FALSE(real->Add(Data()));
    TrayIconData missingFile = Data();
    // A nonexistent icon file does not make Modify fail.
    missingFile.icon = {false, "/nonexistent/icon-55.ico"};
    EXPECT_TRUE(real->Modify(missingFile));
    EXPECT_TRUE(real->ShowMenu(owner.GetSafeHwnd(), AgentTrayMenu()));
    EXPECT_FALSE(real->ShowMenu(nullptr, AgentTrayMenu()));
    EXPECT_TRUE(real->Delete(owner.GetSafeHwnd(), 0));
    EXPECT_FALSE(real->Delete(owner.GetSafeHwnd(), 0));
    EXPECT_FALSE(real->Modify(Data()));
    // Processes pending events first, so that anything the real backend queued would already reach
    // the owner before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.Take().empty());
}

// The agent's menu with the meters' item enabled and, when they run,
// checked.
TrayMenu PanelAgentMenu(bool metersOn) {
    // Starts from the agent menu and changes only index 5, the meters entry, so the two menus
    // differ in exactly that item.
    TrayMenu menu = AgentTrayMenu();
    menu.items[5].enabled = true;
    menu.items[5].checked = metersOn;
    return menu;
}

// A single & marks the access key and becomes _. && is a literal &. A literal _ is doubled. A
// trailing lone & is dropped. For "&&&x": && gives &, then &x gives _x, so the label is &_x.
TEST(PanelMenuTest, AccessKeysAreWrittenAsDbusmenuWritesThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"E&xit Brevilune.", "E_xit Brevilune."},
        {"&File", "_File"},
        {"Save && Quit", "Save & Quit"},
        {"snake_case", "snake__case"},
        {"&&&x", "&_x"},
        {"ends with &", "ends with "},
        {"", ""},
    };
    for (const auto& [text, label] : cases) EXPECT_EQ(PanelMenuLabel(text), label) << text;
}

// An item with a command uses the command as its id; a separator gets 0x10000 plus its index
// (indexes 2, 4 and 7 here). The properties list only what differs from plain: label, enabled only
// when false, and a type for separators. An unknown or negative id gives an empty set.
TEST(PanelMenuTest, ItemsKeepTheirCommandsAsNumbersAndTellWhatTheyShow) {
    PanelMenu menu;
    const TrayMenu shown = PanelAgentMenu(true);
    PanelMenu disabled;
    const TrayMenu cannotShowMeters = AgentTrayMenu();
    ASSERT_TRUE(disabled.Answer(&cannotShowMeters));
    // With the meters item disabled, its properties are only label and enabled false, with no
    // toggle entries.
    EXPECT_EQ(disabled.PropertiesOf(32779),
              (PanelMenuProperties{{"label", std::string("Show Brev Meters")}, {"enabled", false}}));
    ASSERT_TRUE(menu.Answer(&shown));
    // Separators have no command: they are numbered past any command.
    EXPECT_EQ(menu.Children(), (std::vector<std::int32_t>{32782, 32775, 0x10002, 32783, 0x10004, 32779, 32780, 0x10007,
                                                          32774}));
    using P = PanelMenuProperties;
    const std::pair<std::int32_t, P> cases[] = {
        {PanelMenu::kRoot, P{{"children-display", std::string("submenu")}}},
        {32782, P{{"label", std::string("Change Skin...")}}},
        {0x10002, P{{"type", std::string("separator")}}},
        {32779, P{{"label", std::string("Show Brev Meters")}, {"toggle-type", std::string("checkmark")}, {"toggle-state", 1}}},
        {32780, P{{"label", std::string("Show Mixer")}}},
        {32774, P{{"label", std::string("E_xit Brevilune.")}}},
        {4242, P{}},
        {-7, P{}},
    };
    for (const auto& [id, props] : cases) EXPECT_EQ(menu.PropertiesOf(id), props) << id;
}

// CommandFor gives a command only for an enabled item that has one. The root, separators, disabled
// items, ids never handed out (0x10000 would be a separator at index 0, but index 0 is a command)
// and negatives all give nullopt.
TEST(PanelMenuTest, OnlyAShownEnabledItemSendsItsCommand) {
    PanelMenu menu;
    const TrayMenu shown = AgentTrayMenu();
    ASSERT_TRUE(menu.Answer(&shown));
    const std::pair<std::int32_t, std::optional<UINT>> cases[] = {
        {32782, 32782u}, {32780, 32780u}, {32774, 32774u},
        // The root, separators, a disabled item, numbers never in the menu.
        {PanelMenu::kRoot, std::nullopt}, {0x10002, std::nullopt}, {32779, std::nullopt}, {4242, std::nullopt},
        {0x10000, std::nullopt}, {-1, std::nullopt}, {INT32_MIN, std::nullopt},
    };
    for (const auto& [id, command] : cases) EXPECT_EQ(menu.CommandFor(id), command) << id;
    EXPECT_TRUE(menu.Has(PanelMenu::kRoot));
    EXPECT_FALSE(menu.Has(4242));

    // With no menu (the owner gave none) nothing is clickable.
    ASSERT_TRUE(menu.Answer(nullptr));
    EXPECT_TRUE(menu.Children().empty());
    EXPECT_EQ(menu.CommandFor(32782), std::nullopt);
}

// Only the first item with a given command keeps that command as its id. The duplicate, the item
// with command 0 and the item whose command needs more than 16 bits get unique ids above 0xFFFF.
// CommandFor still maps those ids back, to 7 and to 0.
TEST(PanelMenuTest, TwoItemsWithOneCommandAreTwoItems) {
    PanelMenu menu;
    const TrayMenu twice{{{7, "One"}, {7, "Other"}, {0, "No command"}, {70000, "Past 16 bits"}}, 0};
    ASSERT_TRUE(menu.Answer(&twice));
    const std::vector<std::int32_t> ids = menu.Children();
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], 7);
    for (std::size_t i = 1; i < ids.size(); ++i) {
        EXPECT_GT(ids[i], 0xFFFF) << i;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), ids[i]), 1) << i;
    }
    EXPECT_EQ(menu.CommandFor(ids[1]), 7u);
    EXPECT_EQ(menu.CommandFor(ids[2]), 0u);
}

// Ask returns true only when no ask is pending, so one request from the owner serves every caller
// until Answer. Answer clears the pending ask and returns whether the menu differs from the one
// held. Revision rises only on such a change, so two answers of null in a row count once.
TEST(PanelMenuTest, OneAskAtATimeAndANewRevisionOnlyWhenTheMenuChanged) {
    PanelMenu menu;
    EXPECT_FALSE(menu.Asking());
    EXPECT_TRUE(menu.Ask()) << "the owner is asked";
    EXPECT_FALSE(menu.Ask()) << "already asked: the answer serves both";
    EXPECT_TRUE(menu.Asking());
    const TrayMenu off = PanelAgentMenu(false);
    const TrayMenu on = PanelAgentMenu(true);
    EXPECT_TRUE(menu.Answer(&off));
    EXPECT_FALSE(menu.Asking());
    const std::uint32_t first = menu.Revision();
    EXPECT_TRUE(menu.Ask());
    EXPECT_FALSE(menu.Answer(&off)) << "the same menu again";
    EXPECT_EQ(menu.Revision(), first);
    EXPECT_TRUE(menu.Answer(&on)) << "an item checked";
    EXPECT_GT(menu.Revision(), first);
    EXPECT_TRUE(menu.Answer(nullptr));
    EXPECT_FALSE(menu.Answer(nullptr));
}

// Either the flag or a platform name starting "wayland" puts the menu on the panel. Under xcb only
// the flag does, and offscreen never does.
TEST(PanelMenuTest, ThePanelShowsTheMenuOnAWaylandSessionOnly) {
    struct Case {
        const char* platform;
        bool waylandDisplay;
        bool onPanel;
    };
    const Case cases[] = {
        {"xcb", false, false},      // an X11 session: the agent's own menu
        {"xcb", true, true},        // XWayland: an X menu sees neither the pointer nor clicks on the panel
        {"wayland", true, true},    // natively
        {"wayland-egl", true, true},
        {"wayland", false, true},   // a socket named another way
        {"offscreen", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuOnPanel(QString::fromLatin1(c.platform), c.waylandDisplay), c.onPanel)
            << c.platform << " " << c.waylandDisplay;
    }
}

}  // namespace
}  // namespace brev
