// The tray menu on a real X server: it opens at the pointer, shows the items
// as given, and a choice made with the keyboard comes back to the owner as a
// posted WM_COMMAND.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/timer/manual_clock.h"
#include "platform/tray/tray_clicks.h"
#include "platform/tray/tray_icon.h"
#include "platform/window/wnd.h"
#include "platform/x11/xcb_handles.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/xserver/server_before_qt.h"
#include "tests/support/xserver/tray_window.h"
#include "tests/support/xserver/xvfb_server.h"

namespace brev {
namespace {

// Set once in main before any test runs and owned by main's local there, so it outlives every
// test; TrayMenuXTest::SetUp fails each test early when it is null or its server did not start.
test::XvfbServer* g_server = nullptr;

// Owner window that records what the tray sends it. WM_COMMAND ids go to commands, tray callbacks
// to trayMouse, and wheel deltas to wheel, in arrival order. The tests compare whole vectors, so
// one extra or misplaced message fails them.
class CommandWindow final : public CWnd {
public:
    explicit CommandWindow(ITimerService& timers) : CWnd(timers) { CreateWindowHandle("#32770"); }
    ~CommandWindow() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            commands.push_back(LOWORD(wParam));
        } else if (message == 0x510 && wParam == 0) {
            trayMouse.push_back(LOWORD(static_cast<std::uintptr_t>(lParam)));
            // A delta is decoded only for WM_MOUSEWHEEL, so wheel holds exactly one entry per
            // wheel message. One button-4 click and two button-5 clicks give {WHEEL_DELTA,
            // -WHEEL_DELTA, -WHEEL_DELTA}.
            if (trayMouse.back() == WM_MOUSEWHEEL) wheel.push_back(TrayWheelDelta(lParam));
        } else {
            // Recording a 0xFFFF marker, rather than dropping the message, makes an unexpected
            // message show up as a mismatch in the trayMouse comparison.
            trayMouse.push_back(0xFFFF);  // anything else is wrong
        }
        return 0;
    }
    std::vector<UINT> commands;
    std::vector<UINT> trayMouse;
    std::vector<int> wheel;
};

// Each poll runs Qt's event loop and pumps posted messages before testing the condition. Both the
// menu and the posted WM_COMMANDs are delivered only through these, so without them a condition
// could never change on this thread. It gives up after test::WaitFor's default wait.
bool WaitWithEvents(const std::function<bool()>& condition) {
    return test::WaitFor([&] {
        QCoreApplication::processEvents();
        PumpPostedMessages();
        return condition();
    });
}

// Builds the nine-item menu used by the tests. Entries with id 0 and the separator flag become
// separators, and 32782 names the default item. The tests expect the sixth entry's enabled and
// checked states to follow metersEnabled and metersOn.
TrayMenu AgentMenu(bool metersEnabled, bool metersOn) {
    return {{{32782, "Change Skin..."},
             {32775, "Configure Brev..."},
             {0, {}, true},
             {32783, "About Brev..."},
             {0, {}, true},
             {32779, "Show Brev Meters", false, metersEnabled, metersOn},
             {32780, "Show Mixer"},
             {0, {}, true},
             {32774, "E&xit Brevilune."}},
            32782};
}

// Member order matters. clock must exist before owner, which is built from it, and tray is
// destroyed first, before the owner window it posts to.
class TrayMenuXTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(g_server && g_server->started()); }
    // Runs xdotool against the test display. A nonzero exit is a fatal failure, which in gtest
    // returns only from this helper.
    void Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"xdotool"};
        for (const std::string& a : args) argv.push_back(a);
        ASSERT_EQ(test::RunProgram(argv, {{"DISPLAY", g_server->display()}}), 0);
    }
    // The open menu once it is on screen and holds the keyboard.
    QMenu* OpenMenu() {
        // Waits for the active popup to be a QMenu whose native window is exposed. Keys sent
        // earlier could reach no menu. Returns null if that never happens.
        QMenu* menu = nullptr;
        const bool shown = WaitWithEvents([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->windowHandle() && menu->windowHandle()->isExposed();
        });
        return shown ? menu : nullptr;
    }
    void CloseMenus() {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QCoreApplication::processEvents();
    }

    ManualClock clock;
    CommandWindow owner{clock};
    std::unique_ptr<ITrayIcon> tray = CreateDesktopTrayIcon();
};

TEST_F(TrayMenuXTest, OpensAtThePointerWithTheItemsAsGiven) {
    // ShowMenu is expected to place the menu at the pointer, so the pointer is moved first. The
    // menu's position must then equal (200, 150) exactly.
    Xdotool({"mousemove", "200", "150"});
    ASSERT_TRUE(tray->ShowMenu(owner.GetSafeHwnd(), AgentMenu(false, false)));
    QMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->pos(), QPoint(200, 150));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 9);
    const std::vector<std::string> texts = {"Change Skin...", "Configure Brev...", "", "About Brev...", "",
                                            "Show Brev Meters", "Show Mixer", "", "E&xit Brevilune."};
    for (int i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        // An empty expected text marks a separator. The check runs both ways, so an extra or
        // missing separator fails.
        EXPECT_EQ(actions[i]->isSeparator(), texts[static_cast<std::size_t>(i)].empty());
        if (!actions[i]->isSeparator()) {
            // The text keeps the '&' of "E&xit". That same entry is the access key that the
            // keyboard test reaches by pressing "x".
            EXPECT_EQ(actions[i]->text().toStdString(), texts[static_cast<std::size_t>(i)]);
        }
    }
    ASSERT_TRUE(menu->defaultAction());
    EXPECT_EQ(menu->defaultAction()->text(), QString("Change Skin..."));
    EXPECT_FALSE(actions[5]->isEnabled());
    EXPECT_FALSE(actions[5]->isChecked());
    CloseMenus();

    ASSERT_TRUE(tray->ShowMenu(owner.GetSafeHwnd(), AgentMenu(true, true)));
    menu = OpenMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->actions()[5]->isEnabled());
    EXPECT_TRUE(menu->actions()[5]->isChecked());
    CloseMenus();
    // Both menus were closed without a choice, so no command may have been posted.
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(TrayMenuXTest, KeyboardChoicesComeBackAsCommands) {
    // Each case reopens the menu and sends its keys. The chosen ids are appended to expected, so
    // owner.commands is compared against the whole history, and a case that chooses nothing adds
    // nothing.
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        UINT command;  // 0: none
    };
    const Case cases[] = {
        {"first item", {"Down", "Return"}, 32782},
        {"the disabled item is passed over", {"Down", "Down", "Down", "Down", "Return"}, 32780},
        {"access key", {"x"}, 32774},
        {"escape chooses nothing", {"Escape"}, 0},
    };
    std::vector<UINT> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Xdotool({"mousemove", "50", "50"});
        ASSERT_TRUE(tray->ShowMenu(owner.GetSafeHwnd(), AgentMenu(false, false)));
        ASSERT_TRUE(OpenMenu());
        std::vector<std::string> args = {"key"};
        args.insert(args.end(), c.keys.begin(), c.keys.end());
        Xdotool(args);
        // Any of these keys closes the menu; by then a choice has been posted.
        ASSERT_TRUE(WaitWithEvents([] { return QApplication::activePopupWidget() == nullptr; }));
        if (c.command) expected.push_back(c.command);
        // For the Escape case expected does not grow, so this wait passes at once. It relies on
        // the earlier wait for the popup to close.
        ASSERT_TRUE(WaitWithEvents([&] { return owner.commands.size() >= expected.size(); }));
        EXPECT_EQ(owner.commands, expected);
    }
    // No tray callback message may arrive while only the menu is used.
    EXPECT_TRUE(owner.trayMouse.empty());
}

TEST_F(TrayMenuXTest, ANewMenuReplacesOneStillOpen) {
    ASSERT_TRUE(tray->ShowMenu(owner.GetSafeHwnd(), AgentMenu(false, false)));
    ASSERT_TRUE(OpenMenu());
    // The second ShowMenu comes while the first menu is still open. It has a single item, id 7,
    // and default 0.
    ASSERT_TRUE(tray->ShowMenu(owner.GetSafeHwnd(), {{{7, "Only"}}, 0}));
    QMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    Xdotool({"key", "Down", "Return"});
    ASSERT_TRUE(WaitWithEvents([&] { return !owner.commands.empty(); }));
    // Only 7 may arrive; any command from the replaced menu would show up here.
    EXPECT_EQ(owner.commands, std::vector<UINT>{7});
}

TEST_F(TrayMenuXTest, IconOnADesktopWithoutANotificationArea) {
    // Xvfb runs no panel: the icon is kept and would show once one starts.
    const TrayIconData data{owner.GetSafeHwnd(), 0, 0x510, {true, {}}, "     Brevilune v3.0\n[Double Click for Mixer]"};
    EXPECT_TRUE(tray->Add(data));
    // A second Add for the same owner and id is refused. Modify still succeeds with an icon file
    // that does not exist, and after Delete, Modify is refused.
    EXPECT_FALSE(tray->Add(data));
    EXPECT_TRUE(tray->Modify({owner.GetSafeHwnd(), 0, 0x510, {false, "/nonexistent/7.ico"}, "tip"}));
    EXPECT_TRUE(tray->Delete(owner.GetSafeHwnd(), 0));
    EXPECT_FALSE(tray->Modify(data));
}

// With a notification area (trayer, an XEmbed tray) the icon is docked and
// really clicked, and the owner gets the mouse messages as its callback
// message.
class TrayIconXTest : public TrayMenuXTest {
protected:
    void SetUp() override {
        TrayMenuXTest::SetUp();
        // The base SetUp runs first so the X server check still applies. GTEST_SKIP here skips the
        // test body.
        if (test::RunProgram({"sh", "-c", "command -v trayer"}) != 0) GTEST_SKIP() << "trayer is not installed";
    }
    void TearDown() override {
        // The icon is removed while trayer still runs, because trayer is a member destroyed only
        // after TearDown. Processing events lets the removal go out.
        tray.reset();
        QCoreApplication::processEvents();
    }
    void StartTrayer() {
        // A 64×32 tray at the top-left edge; ClicksReachTheOwner relies on this height when it
        // checks at->bottom() < 32.
        trayer = test::ChildProcess({"trayer", "--edge", "top", "--align", "left", "--widthtype", "pixel", "--width",
                                     "64", "--heighttype", "pixel", "--height", "32", "--expand", "false"},
                                    {{"DISPLAY", g_server->display()}});
    }
    // Our icon window, once docked and shown: its rectangle on the screen.
    std::optional<QRect> IconRect() {
        // Empty if the icon window never appears within WaitFor's default wait.
        std::optional<QRect> found;
        WaitWithEvents([&] {
            found = test::FindIconWindow(g_server->display());
            return found.has_value();
        });
        return found;
    }

    test::ChildProcess trayer;
};

TEST_F(TrayIconXTest, ClicksReachTheOwnerAsItsCallbackMessage) {
    StartTrayer();
    ASSERT_TRUE(tray->Add({owner.GetSafeHwnd(), 0, 0x510, {true, {}}, "     Brevilune v3.0\n[Double Click for Mixer]"}));
    const std::optional<QRect> at = IconRect();
    ASSERT_TRUE(at) << "the icon never docked; trayer " << (trayer.IsRunning() ? "runs" : "has ended");
    EXPECT_LT(at->bottom(), 32) << "docked in the tray at the top";
    // Every click is aimed at the centre of the docked icon's rectangle.
    const std::string x = std::to_string(at->center().x());
    const std::string y = std::to_string(at->center().y());
    struct Case {
        const char* what;
        std::vector<std::string> clicks;
        std::vector<UINT> messages;
    };
    const Case cases[] = {
        // The right click between them keeps the two left-button cases from
        // counting as one double click.
        {"click", {"click", "1"}, {WM_LBUTTONDOWN}},
        {"context request", {"click", "3"}, {WM_RBUTTONUP}},
        {"double click", {"click", "--repeat", "2", "--delay", "80", "1"}, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"middle click", {"click", "2"}, {WM_MBUTTONUP}},
        {"wheel up", {"click", "4"}, {WM_MOUSEWHEEL}},
        {"wheel down twice", {"click", "--repeat", "2", "5"}, {WM_MOUSEWHEEL, WM_MOUSEWHEEL}},
    };
    std::vector<UINT> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Xdotool({"mousemove", x, y});
        Xdotool(c.clicks);
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        // The test waits for at least the expected count and then compares exactly, so extra
        // messages fail the test instead of being ignored.
        ASSERT_TRUE(WaitWithEvents([&] { return owner.trayMouse.size() >= expected.size(); }));
        EXPECT_EQ(owner.trayMouse, expected);
    }
    EXPECT_EQ(owner.wheel, (std::vector<int>{WHEEL_DELTA, -WHEEL_DELTA, -WHEEL_DELTA}));
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(TrayIconXTest, TheIconDocksWhenATrayStartsLaterAndLeavesWhenDeleted) {
    // A red square on a clear ground, as a skin's icon file.
    test::TempDir dir;
    // A transparent 32×32 image with a red square from 8 to 23 on both axes. Its centre is red and
    // its border is clear.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
    }
    const std::string file = dir.file("7.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(file), "PNG"));
    ASSERT_TRUE(tray->Add({owner.GetSafeHwnd(), 0, 0x510, {false, file}, "tip"}));
    QCoreApplication::processEvents();
    // Processing events first gives the icon a chance to map itself, so a missing window here
    // means it stayed hidden without a tray.
    EXPECT_FALSE(test::FindIconWindow(g_server->display())) << "shown with no tray to hold it";
    StartTrayer();
    const std::optional<QRect> at = IconRect();
    ASSERT_TRUE(at) << "never docked into the tray that came; trayer " << (trayer.IsRunning() ? "runs" : "has ended");
    // The icon is drawn: red in its middle, the tray's own ground at its edge.
    EXPECT_TRUE(WaitWithEvents([&] { return g_server->PixelAt(at->center().x(), at->center().y()) == 0xFF0000u; }));
    // The corner of the icon rectangle falls in the clear border, so it must show the tray's
    // ground, not red.
    EXPECT_NE(g_server->PixelAt(at->x(), at->y()), 0xFF0000u);
    g_server->Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/tray_icon_docked.png");
    ASSERT_TRUE(tray->Delete(owner.GetSafeHwnd(), 0));
    // After Delete, the icon window must leave the display.
    EXPECT_TRUE(WaitWithEvents([] { return !test::FindIconWindow(g_server->display()); }));
}

// A tray manager of the test's own: it owns the tray selection, announces
// itself when told, and embeds the icon window at each request it gets.
class TestTray {
public:
    explicit TestTray(const std::string& display) : m_c(xcb_connect(display.c_str(), nullptr)) {
        // On a failed connection the constructor returns with every id left NONE.
        if (xcb_connection_has_error(m_c.get())) return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c.get())).data;
        m_root = screen->root;
        m_window = xcb_generate_id(m_c.get());
        const std::uint32_t background = screen->white_pixel;
        // A 64×32 window with a white background that embedded icons are reparented into.
        xcb_create_window(m_c.get(), XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 64, 32, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &background);
        xcb_map_window(m_c.get(), m_window);
        m_selection = Atom("_NET_SYSTEM_TRAY_S0");
        m_opcode = Atom("_NET_SYSTEM_TRAY_OPCODE");
        m_manager = Atom("MANAGER");
        // Owning this selection is what makes this window the tray a client finds.
        xcb_set_selection_owner(m_c.get(), m_window, m_selection, XCB_CURRENT_TIME);
        Sync();  // the selection is owned before anyone looks
    }
    // MANAGER on the root window, as a tray that has just started sends it.
    void Announce() {
        // The data words carry the time, the selection and the tray window. The message goes to
        // the root window with the StructureNotify mask, where clients watching for a new tray
        // listen.
        xcb_client_message_event_t manager{};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = m_root;
        manager.type = m_manager;
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = m_selection;
        manager.data.data32[2] = m_window;
        xcb_send_event(m_c.get(), 0, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&manager));
        Sync();
    }
    // Answers every request that came in; how many there were in all.
    int Serve() {
        // The first round trip makes sure requests the icon has already sent are in the event
        // queue before it is drained.
        Sync();
        while (xcb::Reply<xcb_generic_event_t> e{xcb_poll_for_event(m_c.get())}) {
            // Masking with 0x7F clears the X protocol bit that marks events sent with SendEvent,
            // so those are matched too.
            if ((e->response_type & 0x7F) != XCB_CLIENT_MESSAGE) continue;
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(e.get());
            // Only opcode messages whose second word is 0 count, which is the dock request in the
            // system tray protocol. Its third word names the icon window to embed.
            if (message->type != m_opcode || message->data.data32[1] != 0) continue;
            ++m_requests;
            xcb_reparent_window(m_c.get(), message->data.data32[2], m_window, 0, 0);
            xcb_map_window(m_c.get(), message->data.data32[2]);
        }
        Sync();
        // The count is cumulative over all calls, so a later Serve() == 1 means no second request
        // came at any point.
        return m_requests;
    }
    [[nodiscard]] xcb_atom_t ManagerAtom() const { return m_manager; }

private:
    xcb_atom_t Atom(const char* name) {
        // The atom is created if it does not exist yet. A failed reply yields XCB_ATOM_NONE.
        xcb::Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            m_c.get(), xcb_intern_atom(m_c.get(), 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
        return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    void Sync() {
        // A GetInputFocus reply arrives only after the server has handled every earlier request on
        // this connection, so waiting for it acts as a barrier.
        xcb::Reply<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(m_c.get(), xcb_get_input_focus(m_c.get()), nullptr));
    }

    xcb::Connection m_c;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_opcode = XCB_ATOM_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    int m_requests = 0;
};

// Notes when the application's connection has received a MANAGER message.
class ManagerSeen final : public QAbstractNativeEventFilter {
public:
    explicit ManagerSeen(xcb_atom_t manager) : m_manager(manager) {
        // Installed for exactly the filter's lifetime and removed in the destructor.
        // nativeEventFilter always returns false, so Qt still handles every event.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ManagerSeen() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // The type string is checked before any field is read, because the pointer is only an XCB
        // event for that type.
        if (type != "xcb_generic_event_t" || (e->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
        if (reinterpret_cast<const xcb_client_message_event_t*>(e)->type == m_manager) seen = true;
        return false;
    }
    bool seen = false;

private:
    xcb_atom_t m_manager;
};

// A panel started with the session announces itself after the icon may
// already have asked it; asked twice, a tray may embed the icon twice and
// lose it.
TEST_F(TrayMenuXTest, ATrayThatAnnouncesItselfAfterBeingAskedIsAskedOnce) {
    // The tray owns its selection before the icon is added, so the icon's first dock request goes
    // to it.
    TestTray panel(g_server->display());
    ASSERT_TRUE(tray->Add({owner.GetSafeHwnd(), 0, 0x510, {true, {}}, "tip"}));
    ASSERT_TRUE(WaitWithEvents([&] { return panel.Serve() >= 1; })) << "the icon never asked the tray";
    ManagerSeen manager(panel.ManagerAtom());
    panel.Announce();
    ASSERT_TRUE(WaitWithEvents([&] { return manager.seen; }));
    // Whatever the icon sent in answer has reached the server.
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    // The same round-trip barrier, here on Qt's own connection. Once it returns, any dock request
    // the icon sent in answer to MANAGER is queued for the panel.
    xcb::Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // The total includes the first request, so exactly 1 means the announcement drew no second
    // request.
    EXPECT_EQ(panel.Serve(), 1);
    EXPECT_TRUE(WaitWithEvents([] { return test::FindIconWindow(g_server->display()).has_value(); }))
        << "docked but not shown";
    ASSERT_TRUE(tray->Delete(owner.GetSafeHwnd(), 0));
}

}  // namespace
}  // namespace brev

int main(int argc, char** argv) {
    // The X server is started before QApplication is built, since Qt connects to a display when it
    // is built.
    const auto server = brev::test::StartServerBeforeQt(argc, argv, 640, 480);
    brev::g_server = server.get();
    // The tray looks for a StatusNotifierWatcher on the session bus: never
    // on the user's own.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brevilune-test-bus", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
