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
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "common/messages/program_messages.h"
#include "tests/integration/tray/test_watcher.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/dbus/session_bus.h"
#include "tests/support/process/temp_dir.h"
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

// Where `word` stands in `image`, as OCR reads the words there (dark text on
// a light menu); nothing when it is not read.
std::optional<QRect> FindWord(const QImage& image, const std::string& word) {
    const TempDir dir;
    const std::string file = dir.file("menu.png");
    constexpr int kScale = 2;
    const QImage big = image.scaled(image.size() * kScale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_Grayscale8);
    if (!big.save(QString::fromStdString(file))) return std::nullopt;
    std::string log;
    if (RunProgram({"tesseract", file, dir.file("words"), "tsv"}, {{"OMP_THREAD_LIMIT", "1"}}, &log) != 0) {
        return std::nullopt;
    }
    // Columns: level page block paragraph line word left top width height confidence text.
    std::istringstream rows(ReadFile(dir.file("words.tsv")));
    for (std::string row; std::getline(rows, row);) {
        std::istringstream cells(row);
        std::vector<std::string> c;
        for (std::string cell; std::getline(cells, cell, '\t');) c.push_back(cell);
        if (c.size() < 12 || c[11] != word) continue;
        return QRect(std::stoi(c[6]) / kScale, std::stoi(c[7]) / kScale, std::stoi(c[8]) / kScale,
                     std::stoi(c[9]) / kScale);
    }
    return std::nullopt;
}

// Where two pictures of one region differ; empty where they do not.
QRect Difference(const QImage& a, const QImage& b) {
    QRect where;
    if (a.size() != b.size()) return where;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) where |= QRect(x, y, 1, 1);
        }
    }
    return where;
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
    EXPECT_NE(MenuCall("GetLayout", {"--", "4242", "-1", "[]"}, &refusal), 0);
    EXPECT_EQ(MenuCall("Event", {"0", "clicked", "<0>", "0"}), 0);
    for (const PanelItem& i : Layout()) {
        if (!i.separator) continue;
        EXPECT_EQ(Click(i.id), 0);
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

// A real panel: waybar's tray on the same sway shows the item, and a right
// click on its icon opens the agent's menu under the pointer, drawn by
// waybar; a click on an item there acts.
TEST_F(PanelMenuTest, WaybarOpensTheMenuUnderARightClickOnTheIcon) {
    if (RunProgram({"sh", "-c", "command -v waybar"}) != 0) GTEST_SKIP() << "waybar is not installed";
    constexpr int kBar = 30;
    const std::string config = s.install.file("waybar.json");
    const std::string style = s.install.file("waybar.css");
    WriteFile(config, R"({"layer": "top", "position": "top", "height": 30, "modules-right": ["tray"],
                          "tray": {"icon-size": 22, "spacing": 4}})");
    WriteFile(style, "* { font-family: DejaVu Sans; font-size: 13px; }\nwindow#waybar { background: #303030; }\n");
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nRunMeters=0\n");
    const ChildProcess waybar = s.sway->Spawn({"waybar", "-c", config, "-s", style},
                                              {{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                               {"XDG_RUNTIME_DIR", s.runtimeDir}},
                                              s.install.file("waybar.log"));
    // waybar's tray is the watcher.
    ASSERT_TRUE(WaitFor(
        [&] {
            std::string out;
            RunProgram({"gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                        "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
                        "org.kde.StatusNotifierWatcher"},
                       {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}, &out);
            return out.find("true") != std::string::npos;
        },
        std::chrono::seconds(20)))
        << ReadFile(s.install.file("waybar.log"));
    const auto bar = [&] { return s.ScreenRegion(0, 0, AgentSession::kWidth, kBar); };
    QImage emptyBar;
    ASSERT_TRUE(WaitFor([&] {
        const QImage before = bar();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        emptyBar = bar();
        return !emptyBar.isNull() && emptyBar == before &&
               (emptyBar.pixel(AgentSession::kWidth / 2, kBar / 2) & 0xFFFFFFu) == 0x303030u;
    }, std::chrono::seconds(20))) << "the bar never stood still: " << ReadFile(s.install.file("waybar.log"));

    // The seat's pointer, long before the click: a client learns of a new
    // pointer device a moment after it appears, and events before that are lost.
    VirtualPointer pointer(s.sway->WaylandDisplay(), AgentSession::kWidth, AgentSession::kHeight);
    ASSERT_TRUE(pointer.ready());
    ASSERT_TRUE(pointer.MoveTo(AgentSession::kWidth / 2, AgentSession::kHeight / 2));

    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    QRect icon;
    ASSERT_TRUE(WaitFor([&] { return !(icon = Difference(emptyBar, bar())).isEmpty(); }, std::chrono::seconds(15)))
        << "the icon never showed in the bar: " << ReadFile(s.install.file("waybar.log"));
    EXPECT_GT(icon.left(), AgentSession::kWidth / 2) << "the tray stands at the bar's right";

    // The menu opens at the pointer, over the bar and below it.
    const QRect below(AgentSession::kWidth - 400, 0, 400, 400);
    const auto belowBar = [&] { return s.ScreenRegion(below.x(), below.y(), below.width(), below.height()); };
    QImage emptyBelow;
    ASSERT_TRUE(WaitFor(
        [&] {
            const QImage before = belowBar();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            emptyBelow = belowBar();
            return !emptyBelow.isNull() && emptyBelow == before;
        },
        std::chrono::seconds(20)));

    ASSERT_TRUE(pointer.MoveTo(icon.center().x(), icon.center().y()));
    ASSERT_TRUE(pointer.Press(VirtualPointer::Button::Right));
    ASSERT_TRUE(pointer.Release(VirtualPointer::Button::Right));
    QRect menu;
    const bool opened = WaitFor([&] { return (menu = Difference(emptyBelow, belowBar())).height() > 100; });
    if (!opened) s.sway->Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/tray-panel-menu-none.png");
    ASSERT_TRUE(opened) << "no menu opened under the icon at " << icon.center().x() << "," << icon.center().y() << ": "
                        << ReadFile(s.install.file("waybar.log"));
    // Its items arrive from the agent a moment after the menu opens.
    std::optional<QRect> meters;
    const bool read = WaitFor([&] {
        menu = Difference(emptyBelow, belowBar());
        return (meters = FindWord(belowBar().copy(menu), "Meters")).has_value();
    });
    s.sway->Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/tray-panel-menu.png");
    ASSERT_TRUE(read) << "the menu does not read \"Show Brev Meters\"";
    for (const char* word : {"Skin...", "Configure", "Mixer", "Exit"}) {
        EXPECT_TRUE(FindWord(belowBar().copy(menu), word)) << word;
    }

    const QPoint item = below.topLeft() + menu.topLeft() + meters->center();
    ASSERT_TRUE(pointer.MoveTo(item.x(), item.y()));
    ASSERT_TRUE(pointer.Press());
    ASSERT_TRUE(pointer.Release());
    EXPECT_TRUE(WaitFor([&] { return Settings().find("RunMeters=1") != std::string::npos; })) << Settings();
    EXPECT_TRUE(WaitFor([&] { return s.FindsWindow(kMetersTitle); }, std::chrono::seconds(15)))
        << "the meters did not start";
}

}  // namespace
}  // namespace brev::test
