// What the X11 desktop tells the screen backend, on a private Xvfb: the
// panels docks reserve with their struts, the focused window, the pointer
// and the notification area; and a popup placed by it stands clear of the
// dock on the real screen.

#include <QApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/placement/placement.h"
#include "common/skin/fake_popup_host.h"
#include "common/skin/skin_dialog.h"
#include "platform/layer/qt_layer.h"
#include "platform/screen/qt_screen.h"
#include "platform/timer/qt_timer_service.h"
#include "tests/support/images/test_images.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/xserver/override_window.h"
#include "tests/support/xserver/server_before_qt.h"
#include "tests/support/xserver/xvfb_server.h"

namespace brev::test {
namespace {

XvfbServer* g_server = nullptr;

// The screen in Qt's logical pixels. Built twice: as it is, and with Qt
// scaling the screen by 2 (QT_SCALE_FACTOR, as a desktop of Xft.dpi 192 has
// it), where what the desktop says of windows and struts is in device pixels.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
#ifdef BREV_SCREEN_TEST_SCALE
constexpr int kScale = BREV_SCREEN_TEST_SCALE;
#define ScreenOnXTest ScreenOnScaledXTest
#else
constexpr int kScale = 1;
#endif
// A length of the logical screen in the X server's device pixels.
constexpr int D(int logical) { return logical * kScale; }

struct XcbDeleter {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// A second client that plays the desktop's part: it makes windows and
// sets the properties a window manager and a dock would.
class Desktop {
public:
    Desktop() : m_conn(xcb_connect(g_server->display().c_str(), nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn.get())).data->root;
    }
    xcb_window_t Window(int x, int y, int width, int height) {
        return MapOverrideRedirectWindow(m_conn.get(), x, y, width, height);
    }
    void Set(xcb_window_t w, const char* name, xcb_atom_t type, const std::vector<std::uint32_t>& values) {
        xcb_change_property(m_conn.get(), XCB_PROP_MODE_REPLACE, w, Atom(name), type, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
        // Waits for the server, so another client reads the new value.
        std::free(xcb_get_input_focus_reply(m_conn.get(), xcb_get_input_focus(m_conn.get()), nullptr));
    }
    void SetOnRoot(const char* name, xcb_atom_t type, const std::vector<std::uint32_t>& values) {
        Set(m_root, name, type, values);
    }

    void OwnSelection(xcb_window_t w, const char* name) {
        xcb_set_selection_owner(m_conn.get(), w, Atom(name), XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(m_conn.get(), xcb_get_input_focus(m_conn.get()), nullptr));
    }
    bool SelectionOwned(const char* name) {
        xcb_get_selection_owner_reply_t* r =
            xcb_get_selection_owner_reply(m_conn.get(), xcb_get_selection_owner(m_conn.get(), Atom(name)), nullptr);
        const bool owned = r && r->owner != XCB_WINDOW_NONE;
        std::free(r);
        return owned;
    }

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            m_conn.get(), xcb_intern_atom(m_conn.get(), 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }
    std::unique_ptr<xcb_connection_t, XcbDeleter> m_conn;
    xcb_window_t m_root = 0;
};

class ScreenOnXTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!g_server || !g_server->started()) GTEST_SKIP() << "Xvfb did not start";
    }
    Desktop desktop;
};

TEST_F(ScreenOnXTest, DocksStrutsAreThePanels) {
    // A dock on the left, 48 wide, reserving the rows 0..767 (partial
    // strut), and a top bar of 24 giving only the old full-length strut.
    const xcb_window_t dock = desktop.Window(0, 0, D(48), D(kHeight));
    desktop.Set(dock, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL,
                {D(48), 0, 0, 0, 0, D(kHeight) - 1, 0, 0, 0, 0, 0, 0});
    const xcb_window_t bar = desktop.Window(0, 0, D(kWidth), D(24));
    desktop.Set(bar, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, {0, 0, D(24), 0});
    desktop.SetOnRoot("_NET_CLIENT_LIST", XCB_ATOM_WINDOW, {dock, bar});

    const QtScreen screen;
    const std::vector<ScreenArea> all = screen.Screens();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].rect, (RECT{0, 0, kWidth, kHeight}));
    EXPECT_EQ(all[0].panels, (std::vector<RECT>{{0, 0, 48, kHeight}, {0, 0, kWidth, 24}}));
    EXPECT_EQ(all[0].workArea, (RECT{48, 24, kWidth, kHeight}));
    EXPECT_TRUE(all[0].primary);
    EXPECT_EQ(PlaceByWord(screen, ScreenChoice::Primary, "TopLeft", {100, 50}, 0, 0), (POINT{48, 24}));

    // A popup placed by it, on the screen.
    QtTimerService timers;
    FakePopupHost host;
    QtLayerFactory layers;
    TempDir dir;
    CSkinDialog popup(SkinContext{timers, host, layers, screen});
    ASSERT_TRUE(popup.Create());
    const std::string image = dir.file("red.png");
    ASSERT_TRUE(Solid(100, 50, 0xFFFF0000).save(QString::fromStdString(image), "PNG"));
    popup.LoadSkinImage(image);
    popup.RenderImage();
    popup.PlaceAt("TopLeft", 0, 0);
    popup.ApplyZOrder(0);
    popup.SetAlpha(255);
    EXPECT_TRUE(WaitFor([&] {
        QCoreApplication::processEvents();
        return g_server->PixelAt(D(50), D(26)) == 0xFF0000u && g_server->PixelAt(D(147), D(73)) == 0xFF0000u;
    })) << "the popup is not at the corner clear of both panels";
    EXPECT_NE(g_server->PixelAt(D(47), D(26)), 0xFF0000u);
    EXPECT_NE(g_server->PixelAt(D(50), D(23)), 0xFF0000u);
    desktop.SetOnRoot("_NET_CLIENT_LIST", XCB_ATOM_WINDOW, {});
}

TEST_F(ScreenOnXTest, TheFocusedWindowAndThePointer) {
    const QtScreen screen;
    const xcb_window_t editor = desktop.Window(D(300), D(200), D(400), D(250));
    desktop.SetOnRoot("_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {editor});
    EXPECT_EQ(screen.ActiveWindowRect(), (RECT{300, 200, 700, 450}));
    desktop.SetOnRoot("_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {0});
    EXPECT_FALSE(screen.ActiveWindowRect().has_value());

    ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(D(123)), std::to_string(D(456))},
                         {{"DISPLAY", g_server->display()}}),
              0);
    EXPECT_EQ(screen.PointerPos(), (POINT{123, 456}));
}

TEST_F(ScreenOnXTest, TheNotificationAreaIsTheTraySelectionsOwner) {
    const QtScreen screen;
    EXPECT_FALSE(screen.TrayArea().has_value()) << "no tray yet";
    // A tray that owns the selection with its own visible window.
    const xcb_window_t tray = desktop.Window(D(kWidth - 80), D(kHeight - 30), D(80), D(30));
    desktop.OwnSelection(tray, "_NET_SYSTEM_TRAY_S0");
    EXPECT_EQ(screen.TrayArea(), (RECT{kWidth - 80, kHeight - 30, kWidth, kHeight}));
    desktop.OwnSelection(0, "_NET_SYSTEM_TRAY_S0");
    EXPECT_FALSE(screen.TrayArea().has_value());
}

// trayer (GTK) owns the selection with a hidden window off the screen: that
// says nothing about where the tray stands.
TEST_F(ScreenOnXTest, AHiddenSelectionWindowIsNoPlace) {
    if (RunProgram({"sh", "-c", "command -v trayer"}) != 0) GTEST_SKIP() << "trayer is not installed";
    const QtScreen screen;
    ChildProcess trayer({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "80",
                         "--heighttype", "pixel", "--height", "30", "--expand", "false"},
                        {{"DISPLAY", g_server->display()}});
    ASSERT_TRUE(WaitFor([&] { return desktop.SelectionOwned("_NET_SYSTEM_TRAY_S0"); })) << "trayer never took the tray";
    EXPECT_FALSE(screen.TrayArea().has_value());
}

}  // namespace
}  // namespace brev::test

int main(int argc, char** argv) {
    using brev::test::D;
    const auto server = brev::test::StartServerBeforeQt(argc, argv, D(brev::test::kWidth), D(brev::test::kHeight));
    if (brev::test::kScale != 1) ::setenv("QT_SCALE_FACTOR", std::to_string(brev::test::kScale).c_str(), 1);
    brev::test::g_server = server.get();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
