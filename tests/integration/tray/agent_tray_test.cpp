// The real agent's tray icon, used as a user does: docked in an XEmbed tray
// (trayer) it takes the wheel, the middle button and the right button; with
// a StatusNotifierWatcher on the session bus it registers an item whose
// Scroll and SecondaryActivate calls change the volume and the mute state.
// Each test brings a private X server, sound server and (for the item) a
// private session bus.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/agent/agent_session.h"
#include "tests/support/dbus/session_bus.h"
#include "tests/integration/tray/test_watcher.h"
#include "tests/support/xserver/tray_window.h"

namespace brev::test {
namespace {

// A wheel notch steps by the Sound page's Volume Increment, 5 points when
// the settings name none.
constexpr int kStep = 5;

struct AgentTrayTest : ::testing::Test {
    AgentSession s;
    void SetUp() override { ASSERT_TRUE(s.Ready()) << "private X or sound server did not start"; }

    int Xdotool(const std::vector<std::string>& args, std::string* output = nullptr) const {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, {{"DISPLAY", s.x.display()}}, output);
    }
    // The shown windows of the agent's own (its popups and menus), by id.
    std::vector<std::string> AgentWindows() const {
        std::string ids;
        Xdotool({"search", "--onlyvisible", "--class", "^Brev$"}, &ids);
        std::vector<std::string> out;
        std::istringstream in(ids);
        for (std::string id; in >> id;) out.push_back(id);
        return out;
    }
    // Names and places of the agent's shown windows, for a failure message.
    std::string WindowList() const {
        std::string out;
        for (const std::string& id : AgentWindows()) {
            std::string name;
            std::string geometry;
            Xdotool({"getwindowname", id}, &name);
            Xdotool({"getwindowgeometry", id}, &geometry);
            out += id + " \"" + name + "\" " + geometry + "; ";
        }
        return out;
    }
    bool Muted() const { return s.pulse.SinkMuted().value_or(false); }
};

TEST_F(AgentTrayTest, InAnXEmbedTrayTheWheelTheMiddleAndTheRightButtonAct) {
    if (RunProgram({"sh", "-c", "command -v trayer"}) != 0) GTEST_SKIP() << "trayer is not installed";
    ChildProcess trayer({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "64",
                         "--heighttype", "pixel", "--height", "32", "--expand", "false"},
                        {{"DISPLAY", s.x.display()}});
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomLeft\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    // trayer lays its icons out again after each one docks, so the first
    // place seen can be a pixel off before it settles at the right.
    std::optional<QRect> icon;
    ASSERT_TRUE(WaitFor([&] { return (icon = FindIconWindow(s.x.display())).has_value(); }))
        << "the icon never docked";
    WaitFor([&] {
        icon = FindIconWindow(s.x.display());
        return icon && icon->left() >= AgentSession::kWidth - 64;
    });
    ASSERT_TRUE(icon.has_value()) << "the icon left the tray";
    EXPECT_GE(icon->left(), AgentSession::kWidth - 64) << "in the tray at the top right";
    ASSERT_EQ(Xdotool({"mousemove", std::to_string(icon->center().x()), std::to_string(icon->center().y())}), 0);
    const int start = s.SinkPercent();

    ASSERT_EQ(Xdotool({"click", "4"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() == start + kStep; })) << "now " << s.SinkPercent();
    ASSERT_EQ(Xdotool({"click", "5"}), 0);
    ASSERT_EQ(Xdotool({"click", "5"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() == start - kStep; })) << "now " << s.SinkPercent();

    ASSERT_EQ(Xdotool({"click", "2"}), 0);
    EXPECT_TRUE(WaitFor([&] { return Muted(); })) << "the middle button did not mute";
    ASSERT_EQ(Xdotool({"click", "2"}), 0);
    EXPECT_TRUE(WaitFor([&] { return !Muted(); })) << "the middle button did not unmute";

    // The right button opens the menu: a window of the agent's appears just
    // below the pointer.
    // Each popup stays and fades on 10 ms ticks; on a loaded machine that
    // takes a while, so the wait is generous and ends as soon as they go.
    ASSERT_TRUE(WaitFor([&] { return AgentWindows().empty(); }, std::chrono::seconds(30)))
        << "the popups never went away: " << WindowList();
    ASSERT_EQ(Xdotool({"click", "3"}), 0);
    EXPECT_TRUE(WaitFor([&] { return !AgentWindows().empty(); })) << "no menu opened";
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/tray_menu.png");
    EXPECT_EQ(s.SinkPercent(), start - kStep) << "the menu changed the volume";
}

TEST_F(AgentTrayTest, AStatusNotifierHostSeesTheItemAndItsScrollRaisesTheVolume) {
    SessionBus bus;
    ASSERT_TRUE(bus.started()) << "dbus-daemon did not start";
    const TestWatcher watcher(bus, s.install.path());
    ASSERT_TRUE(watcher.Ready()) << watcher.Errors();

    s.sessionBus = bus.address();
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    const auto item = watcher.Item();
    ASSERT_TRUE(item) << "the item never registered";
    const std::string name = item->first;
    const std::string path = item->second;
    EXPECT_FALSE(FindIconWindow(s.x.display())) << "an XEmbed icon as well";

    const std::map<std::string, std::string> onBus = {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}};
    auto call = [&](const std::vector<std::string>& rest, std::string* output = nullptr) {
        std::vector<std::string> argv = {"dbus-send", "--session", "--print-reply", "--dest=" + name, path};
        argv.insert(argv.end(), rest.begin(), rest.end());
        return RunProgram(argv, onBus, output);
    };
    // What a host shows: the tooltip's text and the icon's pictures.
    std::string tip;
    ASSERT_EQ(call({"org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierItem", "string:ToolTip"}, &tip),
              0);
    EXPECT_NE(tip.find("string \"     Brevilune v3.0\""), std::string::npos) << tip;
    EXPECT_NE(tip.find("string \"[Double Click for Mixer]\""), std::string::npos) << tip;
    std::string pixmaps;
    ASSERT_EQ(call({"org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierItem", "string:IconPixmap"},
                   &pixmaps),
              0);
    EXPECT_NE(pixmaps.find("int32 22"), std::string::npos) << "no 22-pixel picture";

    const int start = s.SinkPercent();
    ASSERT_EQ(call({"org.kde.StatusNotifierItem.Scroll", "int32:120", "string:vertical"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() == start + kStep; })) << "now " << s.SinkPercent();
    // A high-resolution host: two halves make one notch down; sideways
    // turns do nothing.
    ASSERT_EQ(call({"org.kde.StatusNotifierItem.Scroll", "int32:-60", "string:vertical"}), 0);
    ASSERT_EQ(call({"org.kde.StatusNotifierItem.Scroll", "int32:120", "string:horizontal"}), 0);
    ASSERT_EQ(call({"org.kde.StatusNotifierItem.Scroll", "int32:-60", "string:vertical"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() == start; })) << "now " << s.SinkPercent();

    ASSERT_EQ(call({"org.kde.StatusNotifierItem.SecondaryActivate", "int32:0", "int32:0"}), 0);
    EXPECT_TRUE(WaitFor([&] { return Muted(); })) << "the middle button did not mute";
}

}  // namespace
}  // namespace brev::test
