// The real settings program on a private desktop with the real agent: the
// tray's "Change Skin" opens the Appearance page, choosing the other skin
// and pressing Apply makes the agent's next popup come from it; a volume
// hotkey typed into the Sound page replaces the agent's old one after
// Apply; a second start leaves one window; Apply without an agent just ends.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <algorithm>
#include <sstream>

#include "agent/agent_texts.h"
#include "common/ini/ini.h"
#include "common/messages/program_messages.h"
#include "platform/hotkey/hotkeys.h"
#include "platform/timer/qt_timer_service.h"
#include "platform/window/wnd.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/xserver/window_geometry.h"

namespace brev::test {
namespace {

// A window of our own to try a grab with.
class GrabWindow final : public CWnd {
public:
    explicit GrabWindow(ITimerService& timers) : CWnd(timers) { CreateWindowHandle("#32770"); }
    ~GrabWindow() override { DestroyWindow(); }
};

// Where the window's parts stand, in its own pixels (the template's dialog
// units at the dialog font's 6 × 13 base units).
constexpr int kHeaderX = 15;
constexpr QPoint kApply{440, 471};
constexpr QPoint kTabControl{33, 117};
constexpr QPoint kInsideSkinList{2 + 15 + 60, 30 + 28 + 60};  // from the tab control, below the tabs
// The Sound page's "Volume UP" key field (201, 20, 58 × 13 du) and its
// "Update HotKeys" button (201, 68, 58 × 14 du), from the tab control.
constexpr QPoint kVolumeUpField{2 + 302 + 43, 30 + 33 + 10};
constexpr QPoint kUpdateHotKeys{2 + 302 + 43, 30 + 111 + 11};

struct SettingsIntegrationTest : ::testing::Test {
    AgentSession s;
    void SetUp() override { ASSERT_TRUE(s.Ready()) << "private X or sound server did not start"; }

    int Xdo(const std::vector<std::string>& args, std::string* out = nullptr) const {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, {{"DISPLAY", s.x.display()}}, out);
    }
    [[nodiscard]] std::vector<std::string> SettingsWindows() const {
        std::string out;
        Xdo({"search", "--onlyvisible", "--name", "^Brevilune Settings$"}, &out);
        std::vector<std::string> ids;
        std::istringstream lines(out);
        for (std::string id; std::getline(lines, id);)
            if (!id.empty()) ids.push_back(id);
        return ids;
    }
    [[nodiscard]] QRect SettingsWindow() const {
        const auto ids = SettingsWindows();
        return ids.size() == 1 ? WindowGeometry(s.x.display(), ids.front()) : QRect();
    }
    // The window shows the header picture of `file` (under Resources/).
    [[nodiscard]] bool ShowsHeader(const QRect& window, const std::string& file) const {
        const QImage picture =
            QImage(QString::fromStdString(std::string(BREV_INSTALL_DIR) + "/Resources/" + file)).convertToFormat(QImage::Format_ARGB32);
        const QImage shown = s.ScreenRegion(window.x() + kHeaderX, window.y(), picture.width(), picture.height());
        return !shown.isNull() && AgentSession::MatchShare(shown, picture) > 0.9;
    }
    void Click(QPoint at) const { Xdo({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"}); }
    [[nodiscard]] std::string Setting(const char* key) const {
        return CIni(s.install.file("Settings.ini").c_str()).ReadString("Settings", key, "");
    }
    [[nodiscard]] std::string Hotkey(const char* key) const {
        return CIni(s.install.file("Settings.ini").c_str()).ReadString("HotKeys", key, "");
    }
    [[nodiscard]] std::unique_ptr<ChildProcess> StartSettings() const {
        return std::make_unique<ChildProcess>(std::vector<std::string>{s.install.file("BrevSettings")}, s.Environment(),
                                              s.install.file("settings.log"));
    }
    [[nodiscard]] double TopLeft(const QImage& picture) const {
        const QImage region = s.ScreenRegion(0, 0, picture.width(), picture.height());
        return region.isNull() ? -1.0 : AgentSession::MatchShare(region, picture);
    }
};

TEST_F(SettingsIntegrationTest, ChangeSkinOpensAppearanceAndApplyBringsTheChosenSkin) {
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nSkinCurSel=1\nPosition=TopLeft\n");
    ASSERT_TRUE(s.StartAgent());
    const QImage nocturne = AgentSession::SkinPicture("Nocturne/volume_back.png");
    const QImage daybreak = AgentSession::SkinPicture("Daybreak/volume_back.png");
    const int w = std::max(nocturne.width(), daybreak.width());
    const int h = std::max(nocturne.height(), daybreak.height());
    auto cornerClear = [&] {
        const QImage now = s.ScreenRegion(0, 0, w, h);
        return !now.isNull() && AgentSession::MatchShare(now, nocturne) < 0.2 && AgentSession::MatchShare(now, daybreak) < 0.2;
    };
    // The start's greeting comes and goes first.
    ASSERT_TRUE(WaitFor([&] { return TopLeft(nocturne) > 0.6; }, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitFor(cornerClear, std::chrono::seconds(10)));

    // The tray menu's "Change Skin".
    ASSERT_TRUE(s.PostToAgent(WM_COMMAND, agent::ID_CHANGE_SKIN));
    QRect window;
    ASSERT_TRUE(WaitFor([&] { return !(window = SettingsWindow()).isNull(); }, std::chrono::seconds(15)))
        << "no settings window";
    EXPECT_TRUE(WaitFor([&] { return ShowsHeader(window, "Customization.png"); }, std::chrono::seconds(10)))
        << "the Appearance page's header is not shown";

    // Into the skin list, then the first skin, Daybreak, by keyboard.
    Click(window.topLeft() + kTabControl + kInsideSkinList);
    Xdo({"key", "Home"});
    // The page writes the two keys one after the other.
    ASSERT_TRUE(WaitFor([&] { return Setting("SkinName") == "Daybreak.ini" && Setting("SkinCurSel") == "0"; },
                        std::chrono::seconds(5)))
        << "SkinName is " << Setting("SkinName") << ", SkinCurSel " << Setting("SkinCurSel");

    Click(window.topLeft() + kApply);
    ASSERT_TRUE(WaitFor([&] { return SettingsWindows().empty(); }, std::chrono::seconds(10))) << "the window stayed";
    // The reload greets with the new skin; then a volume change shows it.
    ASSERT_TRUE(WaitFor([&] { return TopLeft(daybreak) > 0.6; }, std::chrono::seconds(10))) << "no reload";
    ASSERT_TRUE(WaitFor(cornerClear, std::chrono::seconds(10)));
    ASSERT_EQ(s.VolCtrl({"-VU", "65"}), 0);
    EXPECT_TRUE(WaitFor([&] { return TopLeft(daybreak) > 0.6; }, std::chrono::seconds(5)))
        << "the Daybreak popup did not appear";
    EXPECT_LT(TopLeft(nocturne), 0.2);
}

// Ctrl+Shift+F8 raised the volume; Ctrl+Shift+F9, typed into the Sound
// page's field, takes its place (Ctrl+Alt+F keys are the X server's own).
TEST_F(SettingsIntegrationTest, AVolumeHotkeyTypedIntoTheSoundPageReplacesTheOldOneAfterApply) {
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=TopLeft\n[HotKeys]\nVolup hotkey=119\nVolup modifier=6\n");
    ASSERT_TRUE(s.StartAgent());
    const QImage nocturne = AgentSession::SkinPicture("Nocturne/volume_back.png");
    ASSERT_TRUE(WaitFor([&] { return TopLeft(nocturne) > 0.6; }, std::chrono::seconds(10))) << "no greeting";
    const int start = s.SinkPercent();
    ASSERT_EQ(Xdo({"key", "ctrl+shift+F8"}), 0);
    ASSERT_TRUE(WaitFor([&] { return s.SinkPercent() > start; })) << "the old hotkey did nothing at first";

    auto settings = StartSettings();
    QRect window;
    ASSERT_TRUE(WaitFor([&] { return !(window = SettingsWindow()).isNull(); }, std::chrono::seconds(15)));
    const std::string id = SettingsWindows().front();
    Xdo({"windowactivate", "--sync", id});
    for (int i = 0; i < 6; ++i) Xdo({"key", "--window", id, "ctrl+Next"});
    ASSERT_TRUE(WaitFor([&] { return ShowsHeader(window, "Sounds.png"); }, std::chrono::seconds(10))) << "not on Sound";
    Click(window.topLeft() + kTabControl + kVolumeUpField);
    Xdo({"key", "ctrl+shift+F9"});
    Click(window.topLeft() + kTabControl + kUpdateHotKeys);
    ASSERT_TRUE(WaitFor([&] { return Hotkey("Volup hotkey") == std::to_string(0x78 | (0x03 << 8)); },
                        std::chrono::seconds(5)))
        << "Volup hotkey is " << Hotkey("Volup hotkey");
    // The row showed the Ctrl and Shift the agent held, so its boxes stay
    // ticked beside the typed ones: the same combination either way.
    EXPECT_EQ(Hotkey("Volup modifier"), "6");
    Click(window.topLeft() + kApply);
    ASSERT_EQ(settings->Wait(std::chrono::seconds(15)), 0);

    // The agent takes the new combination at its reload (greeting again).
    ASSERT_TRUE(WaitFor([&] {
        const int before = s.SinkPercent();
        Xdo({"key", "ctrl+shift+F9"});
        return WaitFor([&] { return s.SinkPercent() > before; }, std::chrono::milliseconds(500));
    }, std::chrono::seconds(10))) << "the new hotkey does nothing";
    // The old combination is free again, the new one held: a grab of our
    // own finds out.
    QtTimerService timers;
    GrabWindow owner(timers);
    const auto keys = CreateX11HotKeys(s.x.display());
    EXPECT_TRUE(keys->RegisterHotKey(owner.GetSafeHwnd(), 1, MOD_CONTROL | MOD_SHIFT, 0x77)) << "the agent still holds the old hotkey";
    EXPECT_FALSE(keys->RegisterHotKey(owner.GetSafeHwnd(), 2, MOD_CONTROL | MOD_SHIFT, 0x78)) << "nobody holds the new one";
    keys->UnregisterHotKey(owner.GetSafeHwnd(), 1);
}

TEST_F(SettingsIntegrationTest, ASecondStartLeavesOneWindow) {
    auto first = StartSettings();
    ASSERT_TRUE(WaitFor([&] { return SettingsWindows().size() == 1; }, std::chrono::seconds(15)));
    auto second = StartSettings();
    EXPECT_EQ(second->Wait(std::chrono::seconds(15)), 0);
    EXPECT_TRUE(first->IsRunning());
    EXPECT_EQ(SettingsWindows().size(), 1u);
}

TEST_F(SettingsIntegrationTest, ApplyWithoutTheAgentEndsTheProgram) {
    auto settings = StartSettings();
    QRect window;
    ASSERT_TRUE(WaitFor([&] { return !(window = SettingsWindow()).isNull(); }, std::chrono::seconds(15)));
    // Mapped is not yet painted: the page comes up a moment later.
    EXPECT_TRUE(WaitFor([&] { return ShowsHeader(window, "Home.png"); }, std::chrono::seconds(10)));
    Click(window.topLeft() + kApply);
    EXPECT_EQ(settings->Wait(std::chrono::seconds(15)), 0);
}

// The settings window on an account whose Settings.ini names only the
// skin, with the agent running: looking at every page and closing the window
// leaves the file exactly as it was, so the agent's popups keep their alpha
// and their time.
TEST_F(SettingsIntegrationTest, LookingAtEveryPageAndClosingWritesNothing) {
    const std::string file = "[Settings]\nNotifyBattery=0\nSkinName=Nocturne.ini\n";
    s.WriteSettings(file);
    ASSERT_EQ(ReadFile(s.install.file("Settings.ini")), file);
    ASSERT_TRUE(s.StartAgent());
    auto settings = StartSettings();
    QRect window;
    ASSERT_TRUE(WaitFor([&] { return !(window = SettingsWindow()).isNull(); }, std::chrono::seconds(15)));
    const std::string id = SettingsWindows().front();
    Xdo({"windowactivate", "--sync", id});
    const char* headers[] = {"Home.png", "Customization.png", "Brightness.png", "Monitor.png",
                             "Hardware.png", "CD_DVD.png", "Sounds.png", "About.png"};
    for (const char* header : headers) {
        EXPECT_TRUE(WaitFor([&] { return ShowsHeader(window, header); }, std::chrono::seconds(10))) << header;
        Xdo({"key", "--window", id, "ctrl+Next"});
    }
    Xdo({"key", "--window", id, "Escape"});
    ASSERT_EQ(settings->Wait(std::chrono::seconds(15)), 0);
    EXPECT_EQ(ReadFile(s.install.file("Settings.ini")), file);
}

}  // namespace
}  // namespace brev::test
