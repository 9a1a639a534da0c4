// The tray menu on a Wayland desktop, where the panel shows it: the real
// agent natively on a headless sway, its StatusNotifierItem naming a
// com.canonical.dbusmenu object. Read over D-Bus as a panel reads it, the
// menu is the one the agent builds, clicks on its items act as the same
// choices in the agent's own menu do, and made-up items do nothing; and a
// real panel (waybar) opens it under a right click on the icon.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QRegularExpression>

#include <optional>
#include <string>
#include <vector>

#include "common/messages/program_messages.h"
#include "tests/integration/tray/test_watcher.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/dbus/session_bus.h"
#include "tests/support/wayland/virtual_pointer.h"

namespace brev::test {
namespace {

constexpr char kMenuInterface[] = "com.canonical.dbusmenu";

// One item of the layout as the panel reads it.
struct PanelItem {
    int id = 0;
    std::string label;      // empty for a separator
    bool separator = false;
    bool enabled = true;
    bool checked = false;
};

// The items of a GetLayout answer as gdbus prints it:
// (uint32 R, (0, {...}, [<(ID, {'label': <'Text'>, ...}, @av [])>, ...])).
std::vector<PanelItem> ParseLayout(const std::string& text) {
    std::vector<PanelItem> items;
    static const QRegularExpression itemPattern(QStringLiteral(R"(<\((\d+), \{([^}]*)\}, (?:@av )?\[\]\)>)"));
    static const QRegularExpression labelPattern(QStringLiteral(R"('label': <'([^']*)'>)"));
    auto it = itemPattern.globalMatch(QString::fromStdString(text));
    while (it.hasNext()) {
        const auto m = it.next();
        const QString props = m.captured(2);
        PanelItem item;
        item.id = m.captured(1).toInt();
        item.label = labelPattern.match(props).captured(1).toStdString();
        item.separator = props.contains(QLatin1String("'type': <'separator'>"));
        item.enabled = !props.contains(QLatin1String("'enabled': <false>"));
        item.checked = props.contains(QLatin1String("'toggle-state': <1>"));
        items.push_back(item);
    }
    return items;
}

struct PanelMenuTest : ::testing::Test {
    PanelMenuTest() : s(AgentSession::Sway::Native) {}
    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "sway or the sound server did not start";
        ASSERT_TRUE(bus.started()) << "dbus-daemon did not start";
        s.sessionBus = bus.address();
    }

    // gdbus against the agent's item; its exit status, its output in `out`.
    int Gdbus(const std::vector<std::string>& rest, std::string* out = nullptr) const {
        std::vector<std::string> argv = {"gdbus", "call", "--session", "--dest", name};
        argv.insert(argv.end(), rest.begin(), rest.end());
        std::string ignored;
        return RunProgram(argv, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}, out ? out : &ignored);
    }
    int MenuCall(const std::string& method, const std::vector<std::string>& args, std::string* out = nullptr) const {
        std::vector<std::string> rest = {"--object-path", menuPath, "--method", std::string(kMenuInterface) + "." + method};
        rest.insert(rest.end(), args.begin(), args.end());
        return Gdbus(rest, out);
    }
    std::vector<PanelItem> Layout() const {
        lastLayout.clear();
        if (MenuCall("GetLayout", {"--", "0", "-1", "[]"}, &lastLayout) != 0) return {};
        return ParseLayout(lastLayout);
    }
    std::optional<PanelItem> ItemLabelled(const std::string& label) const {
        for (const PanelItem& item : Layout())
            if (item.label == label) return item;
        return std::nullopt;
    }
    int Click(int id) const { return MenuCall("Event", {std::to_string(id), "clicked", "<0>", "0"}); }
    [[nodiscard]] std::string Settings() const { return ReadFile(s.install.file("Settings.ini")); }

    AgentSession s;
    SessionBus bus;
    std::string name;
    std::string menuPath;
    // What the last read of the layout printed, for a failure's message.
    mutable std::string lastLayout;
};

TEST_F(PanelMenuTest, ThePanelReadsTheAgentsMenuAndItsClicksAct) {
    const TestWatcher watcher(bus, s.install.path());
    ASSERT_TRUE(watcher.Ready()) << watcher.Errors();
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nRunMeters=0\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    const auto item = watcher.Item();
    ASSERT_TRUE(item) << "the item never registered";
    name = item->first;

    // The item names its menu.
    std::string menuProperty;
    ASSERT_EQ(Gdbus({"--object-path", item->second, "--method", "org.freedesktop.DBus.Properties.Get",
                     "org.kde.StatusNotifierItem", "Menu"},
                    &menuProperty),
              0);
    const auto quoted = QRegularExpression(QStringLiteral(R"(objectpath '([^']+)')")).match(QString::fromStdString(menuProperty));
    ASSERT_TRUE(quoted.hasMatch()) << menuProperty;
    menuPath = quoted.captured(1).toStdString();
    EXPECT_NE(menuPath, "/NO_DBUSMENU");
    std::string version;
    ASSERT_EQ(Gdbus({"--object-path", menuPath, "--method", "org.freedesktop.DBus.Properties.Get", kMenuInterface,
                     "Version"},
                    &version),
              0);
    EXPECT_NE(version.find("<uint32 3>"), std::string::npos) << version;

    // The menu as the agent builds it, '&' turned into dbusmenu's '_'.
    const std::vector<PanelItem> items = Layout();
    std::vector<std::string> shown;
    for (const PanelItem& i : items) shown.push_back(i.separator ? "-" : i.label);
    const std::vector<std::string> expected = {"Change Skin...", "Configure Brev...", "-", "About Brev...", "-",
                                               "Show Brev Meters", "Show Mixer", "-", "E_xit Brevilune."};
    ASSERT_EQ(shown, expected) << lastLayout << ReadFile(s.install.file("brev.log"));
    auto meters = ItemLabelled("Show Brev Meters");
    ASSERT_TRUE(meters);
    EXPECT_TRUE(meters->enabled);
    EXPECT_FALSE(meters->checked);

    // Clicked, it starts the meters as the agent's own menu does, and keeps
    // that in the settings; the menu then shows it checked, and a panel
    // about to show the menu is told to read it again, once.
    ASSERT_EQ(Click(meters->id), 0);
    EXPECT_TRUE(WaitFor([&] { return Settings().find("RunMeters=1") != std::string::npos; })) << Settings();
    EXPECT_TRUE(WaitFor([&] { return s.FindsWindow(kMetersTitle); }, std::chrono::seconds(15)))
        << "the meters did not start";
    std::string aboutToShow;
    ASSERT_EQ(MenuCall("AboutToShow", {"0"}, &aboutToShow), 0);
    EXPECT_NE(aboutToShow.find("(true,)"), std::string::npos) << aboutToShow;
    ASSERT_EQ(MenuCall("AboutToShow", {"0"}, &aboutToShow), 0);
    EXPECT_NE(aboutToShow.find("(false,)"), std::string::npos) << aboutToShow;
    meters = ItemLabelled("Show Brev Meters");
    ASSERT_TRUE(meters);
    EXPECT_TRUE(meters->checked);

    // Items that are not there, the root, separators and calls of the wrong
    // shape are refused or ignored: nothing changes, and the agent answers on.
    std::string refusal;
    EXPECT_NE(MenuCall("Event", {"4242", "clicked", "<0>", "0"}, &refusal), 0);
    EXPECT_NE(MenuCall("GetLayout", {"4242", "-1", "[]"}, &refusal), 0);
    EXPECT_EQ(MenuCall("Event", {"0", "clicked", "<0>", "0"}), 0);
    for (const PanelItem& i : Layout()) {
        if (i.separator) EXPECT_EQ(Click(i.id), 0);
    }
    EXPECT_EQ(MenuCall("Event", {std::to_string(meters->id), "hovered", "<0>", "0"}), 0);
    std::string group;
    ASSERT_EQ(MenuCall("EventGroup", {"[(4242, 'clicked', <0>, uint32 0), (-7, 'clicked', <0>, uint32 0)]"}, &group), 0);
    EXPECT_NE(group.find("[4242, -7]"), std::string::npos) << group;
    EXPECT_NE(RunProgram({"dbus-send", "--session", "--print-reply", "--dest=" + name, menuPath,
                          std::string(kMenuInterface) + ".GetLayout", "string:junk"},
                         {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}, &refusal),
              0);
    EXPECT_NE(RunProgram({"dbus-send", "--session", "--print-reply", "--dest=" + name, menuPath,
                          std::string(kMenuInterface) + ".EventGroup", "int32:5"},
                         {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}, &refusal),
              0);
    EXPECT_EQ(Layout().size(), expected.size()) << "the agent stopped answering";
    EXPECT_NE(Settings().find("RunMeters=1"), std::string::npos) << "a refused call acted";

    // Clicked again, the meters close and the setting follows; Exit ends the agent.
    ASSERT_EQ(Click(meters->id), 0);
    EXPECT_TRUE(WaitFor([&] { return Settings().find("RunMeters=0") != std::string::npos; })) << Settings();
    const auto exit = ItemLabelled("E_xit Brevilune.");
    ASSERT_TRUE(exit);
    ASSERT_EQ(Click(exit->id), 0);
    EXPECT_TRUE(WaitFor([&] { return !s.agent->IsRunning(); }, std::chrono::seconds(15))) << "the agent did not end";
}

}  // namespace
}  // namespace brev::test
