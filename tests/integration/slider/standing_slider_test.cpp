// The agent's own volume slider on a private desktop: a click on the tray
// icon (docked in trayer, pressed through XTest) shows the slider the agent
// keeps standing, pixel for pixel what BrevVolume started by hand shows
// there; it follows a skin change and a restart of the sound server as a
// new BrevVolume would; nothing of it stays when the agent ends, however it
// ends; and on a Wayland desktop with the layer shell it opens where the
// panel's StatusNotifierItem host said the icon was clicked.

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QImage>

#include "tests/support/agent/agent_session.h"
#include "tests/integration/tray/test_watcher.h"
#include "tests/support/dbus/session_bus.h"
#include "tests/support/xserver/tray_window.h"
#include "tests/support/xserver/xtest_pointer.h"

namespace brev::test::standing_slider {
namespace {

// Nocturne's slider background, and Daybreak's (upright).
constexpr QSize kNocturne{264, 60};
constexpr QSize kDaybreak{60, 240};
constexpr unsigned kAgentReload = 0x8083;

struct StandingSliderTest : ::testing::Test {
    AgentSession s;
    std::optional<ChildProcess> trayer;
    std::optional<QRect> icon;

    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "private X or sound server did not start";
        if (RunProgram({"sh", "-c", "command -v trayer"}) != 0) GTEST_SKIP() << "trayer is not installed";
        ASSERT_EQ(s.pulse.Pactl({"set-sink-volume", s.pulse.SinkName(), "30%"}), 0);
    }

    // trayer at the top right, the agent docked in it, its start-up popups
    // gone, the pointer on the icon.
    void StartAgentInTray(const std::string& settings) {
        trayer.emplace(std::vector<std::string>{"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                                "--width", "64", "--heighttype", "pixel", "--height", "32", "--expand",
                                                "false"},
                       std::map<std::string, std::string>{{"DISPLAY", s.x.display()}});
        s.WriteSettings(settings);
        ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
        ASSERT_TRUE(WaitFor([&] { return (icon = FindIconWindow(s.x.display())).has_value(); }))
            << "the icon never docked";
        // trayer lays its icons out again after each one docks.
        WaitFor([&] {
            icon = FindIconWindow(s.x.display());
            return icon && icon->left() >= AgentSession::kWidth - 64;
        });
        ASSERT_TRUE(icon.has_value());
        XTestPointer pointer(s.x.display());
        ASSERT_TRUE(pointer.MoveTo(icon->center().x(), icon->center().y()));
        // No popup of the start stands over the slider's place.
        ASSERT_TRUE(WaitFor([&] { return VisibleWindows("--class", "^Brev$").empty(); }, std::chrono::seconds(30)));
    }

    void Click() const {
        XTestPointer pointer(s.x.display());
        ASSERT_TRUE(pointer.Click(1));
    }
    // Clicked in the top third, the slider's top-right corner is at the pointer.
    [[nodiscard]] QImage Region(QSize size) const {
        return s.ScreenRegion(icon->center().x() - size.width(), icon->center().y(), size.width(), size.height());
    }
    [[nodiscard]] double Share(const std::string& picture, QSize size) const {
        return AgentSession::MatchShare(Region(size), AgentSession::SkinPicture(picture));
    }
    // The region once the slider stands still in it (both of its windows
    // drawn), or nothing when it never shows.
    [[nodiscard]] std::optional<QImage> Shown(const std::string& picture, QSize size) const {
        std::optional<QImage> still;
        WaitFor(
            [&] {
                if (Share(picture, size) < 0.6) return false;
                const QImage first = Region(size);
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                if (Region(size) != first) return false;
                still = first;
                return true;
            },
            std::chrono::seconds(5));
        return still;
    }
    // Faded out and back in standby: no slider answers to its title, so
    // the next click opens one (a click while one shows only raises it).
    [[nodiscard]] bool Gone(const std::string& picture, QSize size) const {
        return WaitFor([&] { return Share(picture, size) < 0.2 && !s.FindsWindow("Brev_Volume"); },
                       std::chrono::seconds(10));
    }
    [[nodiscard]] std::vector<std::string> VisibleWindows(const std::string& how, const std::string& what) const {
        std::string ids;
        RunProgram({"xdotool", "search", "--onlyvisible", how, what}, {{"DISPLAY", s.x.display()}}, &ids);
        std::vector<std::string> out;
        std::istringstream in(ids);
        for (std::string id; in >> id;) out.push_back(id);
        return out;
    }
    // BrevVolume started by hand with the pointer where it is: what it
    // shows, and that it then ends as ever.
    [[nodiscard]] std::optional<QImage> ByHand(const std::string& picture, QSize size, const std::string& log) const {
        ChildProcess slider({s.install.file("BrevVolume")}, s.Environment(), s.install.file(log));
        std::optional<QImage> shown = Shown(picture, size);
        EXPECT_EQ(slider.Wait(std::chrono::seconds(10)), 0) << ReadFile(s.install.file(log));
        return shown;
    }
    void Save(const QImage& image, const std::string& name) const {
        image.save(QString::fromStdString(std::string(BREV_BINARY_DIR) + "/" + name));
    }
};

TEST_F(StandingSliderTest, ATrayClickShowsWhatBrevVolumeStartedByHandShows) {
    StartAgentInTray("[Settings]\nSkinName=Nocturne.ini\n");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Click();
        const std::optional<QImage> standing = Shown("Nocturne/slider_back.png", kNocturne);
        ASSERT_TRUE(standing.has_value()) << "no slider at the icon; " << ReadFile(s.install.file("brev.log"));
        // The agent's own windows: no BrevVolume started.
        EXPECT_TRUE(VisibleWindows("--name", "^BrevVolume$").empty());
        ASSERT_TRUE(Gone("Nocturne/slider_back.png", kNocturne)) << "it never faded";

        const std::optional<QImage> byHand = ByHand("Nocturne/slider_back.png", kNocturne, "by_hand.log");
        ASSERT_TRUE(byHand.has_value()) << "BrevVolume did not show beside the agent";
        Save(*standing, "standing-slider.png");
        Save(*byHand, "standing-slider-by-hand.png");
        EXPECT_EQ(*standing, *byHand) << "the pictures differ: see standing-slider*.png";
        ASSERT_TRUE(Gone("Nocturne/slider_back.png", kNocturne));
    }
}

TEST_F(StandingSliderTest, ItFollowsASkinChangeAndARestartOfTheSoundServer) {
    StartAgentInTray("[Settings]\nSkinName=Nocturne.ini\n");
    Click();
    ASSERT_TRUE(Shown("Nocturne/slider_back.png", kNocturne).has_value());
    ASSERT_TRUE(Gone("Nocturne/slider_back.png", kNocturne));

    // The settings program's Apply: the file, then the agent's reload.
    s.WriteSettings("[Settings]\nSkinName=Daybreak.ini\n");
    ASSERT_TRUE(s.PostToAgent(kAgentReload));
    Click();
    EXPECT_TRUE(Shown("Daybreak/slider_back.png", kDaybreak).has_value())
        << "the new skin's slider did not show; " << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(Gone("Daybreak/slider_back.png", kDaybreak));
    // Settings.ini changed by hand, with no reload: the click finds it too.
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    Click();
    EXPECT_TRUE(Shown("Nocturne/slider_back.png", kNocturne).has_value());
    ASSERT_TRUE(Gone("Nocturne/slider_back.png", kNocturne));

    // A new sound server at another volume: the standing slider shows it
    // as a newly started BrevVolume does, once it has found the server
    // again (it looks every few seconds at most).
    ASSERT_TRUE(s.pulse.Restart());
    ASSERT_EQ(s.pulse.Pactl({"set-sink-volume", s.pulse.SinkName(), "80%"}), 0);
    const std::optional<QImage> byHand = ByHand("Nocturne/slider_back.png", kNocturne, "after_restart.log");
    ASSERT_TRUE(byHand.has_value());
    ASSERT_TRUE(Gone("Nocturne/slider_back.png", kNocturne));
    std::optional<QImage> standing;
    for (int attempt = 0; attempt < 6 && standing != byHand; ++attempt) {
        Click();
        standing = Shown("Nocturne/slider_back.png", kNocturne);
        ASSERT_TRUE(standing.has_value());
        ASSERT_TRUE(Gone("Nocturne/slider_back.png", kNocturne));
    }
    Save(*standing, "standing-slider-after-restart.png");
    EXPECT_EQ(*standing, *byHand) << "the thumb is not at the new server's volume";
}

// The slider lives in the agent: nothing of it is left when the agent
// ends, as the tray menu's Exit ends it (SIGTERM takes that path) or
// killed outright, while the slider shows. A BrevVolume started afterwards
// finds no slider in its way.
TEST_F(StandingSliderTest, NothingOfItStaysWhenTheAgentEnds) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        StartAgentInTray("[Settings]\nSkinName=Nocturne.ini\n");
        Click();
        ASSERT_TRUE(Shown("Nocturne/slider_back.png", kNocturne).has_value());
        EXPECT_TRUE(s.FindsWindow("Brev_Volume")) << "the slider answers to its title while it shows";
        s.agent->Kill(signal);
        const int status = s.agent->Wait(std::chrono::seconds(10));
        if (signal == SIGTERM) {
            EXPECT_EQ(status, 0);
        }
        EXPECT_TRUE(Gone("Nocturne/slider_back.png", kNocturne)) << "the slider stayed on screen";
        EXPECT_TRUE(VisibleWindows("--class", "^Brev$").empty());
        EXPECT_FALSE(s.FindsWindow("Brev_Volume"));
        const std::optional<QImage> byHand = ByHand("Nocturne/slider_back.png", kNocturne, "after_agent.log");
        EXPECT_TRUE(byHand.has_value());
        ASSERT_TRUE(Gone("Nocturne/slider_back.png", kNocturne));
        trayer.reset();
    }
}

// On sway with the layer shell no program can ask where the pointer is:
// the panel's host passes the click's point with Activate, and the agent's
// slider, a layer-shell surface, opens there.
TEST(NativeStandingSliderTest, OpensWhereTheHostsActivateSaysTheIconWasClicked) {
    AgentSession s(AgentSession::Sway::Native);
    ASSERT_TRUE(s.Ready()) << "sway or the sound server did not start";
    SessionBus bus;
    ASSERT_TRUE(bus.started()) << "dbus-daemon did not start";
    const TestWatcher watcher(bus, s.install.path());
    ASSERT_TRUE(watcher.Ready()) << watcher.Errors();
    s.sessionBus = bus.address();
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    const auto item = watcher.Item();
    ASSERT_TRUE(item) << "the item never registered";
    const auto& [name, path] = *item;

    // A top panel's tray at (700, 12): the slider's top-right corner there.
    const QRect at(700 - kNocturne.width(), 12, kNocturne.width(), kNocturne.height());
    const auto share = [&] {
        return AgentSession::MatchShare(s.ScreenRegion(at.x(), at.y(), at.width(), at.height()),
                                        AgentSession::SkinPicture("Nocturne/slider_back.png"));
    };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(RunProgram({"dbus-send", "--session", "--print-reply", "--dest=" + name, path,
                              "org.kde.StatusNotifierItem.Activate", "int32:700", "int32:12"},
                             {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}),
                  0);
        EXPECT_TRUE(WaitFor([&] { return share() > 0.6; }, std::chrono::seconds(5)))
            << "no slider where the host said; " << ReadFile(s.install.file("brev.log"));
        if (round == 1) s.sway->Screenshot(std::string(BREV_BINARY_DIR) + "/standing-slider-native.png");
        EXPECT_TRUE(WaitFor([&] { return share() < 0.2 && !s.FindsWindow("Brev_Volume"); })) << "it never faded";
    }
}

}  // namespace
}  // namespace brev::test::standing_slider
