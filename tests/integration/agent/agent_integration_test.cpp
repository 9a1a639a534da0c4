// The real agent on a private desktop: volume changes from BrevVolCtrl and
// from a hotkey show the skinned popups where the settings place them, a
// second agent leaves, and a reload brings another skin.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/messages/program_messages.h"
#include "tests/support/agent/agent_session.h"

namespace brev::test {
namespace {

constexpr int kBackWidth = NocturneVolume::kWidth;
constexpr int kBackHeight = NocturneVolume::kHeight;
constexpr int kTextLeft = NocturneVolume::kTextLeft;
constexpr int kTextTop = NocturneVolume::kTextTop;
constexpr int kTextWidth = NocturneVolume::kTextWidth;
constexpr int kTextHeight = NocturneVolume::kTextHeight;

struct AgentIntegrationTest : ::testing::Test {
    AgentSession s;
    QImage emptyScreen;  // the screen before any popup
    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "private X or sound server did not start";
        emptyScreen = s.ScreenRegion(0, 0, AgentSession::kWidth, AgentSession::kHeight);
        ASSERT_FALSE(emptyScreen.isNull());
    }

    // A place looks exactly as before any popup: a popup is unmapped only
    // when its fade-out has ended, while a fading one still leaves pixels.
    bool Empty(int x, int y, int width, int height) const {
        const QImage now = s.ScreenRegion(x, y, width, height);
        return !now.isNull() && now == emptyScreen.copy(x, y, width, height);
    }

    // The bottom-right corner where "BottomRight" puts a Nocturne popup.
    QImage Corner() const { return s.BottomRight(kBackWidth, kBackHeight); }
    // Most of the picture's opaque pixels on screen: the text and the meter
    // drawn over it account for the rest.
    bool Shows(const std::string& picture) const {
        return AgentSession::MatchShare(Corner(), AgentSession::SkinPicture(picture)) > 0.6;
    }
    // True once the bottom-right popup's line of text reads `expected` as a
    // user reads it; what it read meanwhile goes into `seen`.
    bool CornerReads(const std::string& expected, std::string* seen) const {
        seen->clear();
        return WaitFor(
            [&] {
                const std::string text = AgentSession::ReadText(
                    s.ScreenRegion(AgentSession::kWidth - kBackWidth + kTextLeft,
                                   AgentSession::kHeight - kBackHeight + kTextTop, kTextWidth, kTextHeight));
                if (seen->find("\"" + text + "\"") == std::string::npos) *seen += " \"" + text + "\"";
                return text == expected;
            },
            std::chrono::seconds(4));
    }
    bool CornerEmpty() const {
        return Empty(AgentSession::kWidth - kBackWidth, AgentSession::kHeight - kBackHeight, kBackWidth, kBackHeight);
    }
    // A start shows the volume once; it must come and go before a test looks,
    // since a change during a fade-out is not shown again.
    bool GreetingPassed() const {
        return WaitFor([&] { return Shows("Nocturne/volume_back.png"); }, std::chrono::seconds(10)) &&
               WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(10));
    }
};

TEST_F(AgentIntegrationTest, VolCtrlSetsTheVolumeAndThePopupFadesInAtItsPlaceAndOut) {
    // A 5 s stay, so the text is read at full alpha however slowly OCR runs.
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\nShowTime=50\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(GreetingPassed());
    ASSERT_EQ(s.VolCtrl({"-VU", "40"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() == 40; }));
    EXPECT_TRUE(WaitFor([&] { return Shows("Nocturne/volume_back.png"); }, std::chrono::seconds(5)))
        << "the volume popup never stood at the bottom-right corner";
    // The number the user reads is the one every mixer shows for the sink.
    std::string seen;
    EXPECT_TRUE(CornerReads("Volume 40", &seen)) << "the popup read" << seen;
    // Nothing of it at the opposite corner.
    EXPECT_LT(AgentSession::MatchShare(s.ScreenRegion(0, 0, kBackWidth, kBackHeight),
                                       AgentSession::SkinPicture("Nocturne/volume_back.png")),
              0.2);
    EXPECT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(15))) << "the popup did not fade away";

    // So does a level another program sets: pactl stores 70 % as 45875.
    ASSERT_EQ(s.pulse.Pactl({"set-sink-volume", s.pulse.SinkName(), "70%"}), 0);
    EXPECT_TRUE(WaitFor([&] { return Shows("Nocturne/volume_back.png"); }, std::chrono::seconds(5)));
    EXPECT_TRUE(CornerReads("Volume 70", &seen)) << "the popup read" << seen;
}

TEST_F(AgentIntegrationTest, ANewDefaultDeviceIsFollowedAndTheOldOneKeepsItsVolume) {
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\nShowTime=50\n");
    ASSERT_TRUE(s.pulse.AddNullSink("headset"));
    ASSERT_EQ(s.pulse.Pactl({"set-sink-volume", "headset", "70%"}), 0);
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(GreetingPassed());

    // The user picks the headset: the popup shows its level, which differs.
    ASSERT_EQ(s.pulse.Pactl({"set-default-sink", "headset"}), 0);
    std::string seen;
    EXPECT_TRUE(CornerReads("Volume 70", &seen)) << "the popup read" << seen;
    EXPECT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(15)));

    // The keys and the command line act on the headset from now on.
    ASSERT_EQ(s.VolCtrl({"-VU", "33"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.pulse.PercentOf("headset") == 33; })) << s.pulse.PercentOf("headset");
    EXPECT_TRUE(CornerReads("Volume 33", &seen)) << "the popup read" << seen;
    EXPECT_EQ(s.SinkPercent(), 30) << "the first device keeps its volume";
}

// -VU and -VD without a number step by the Sound page's Volume Increment
// (5 when it is absent), in the points the popup shows, not by the sound
// device's own 2 %; a new increment counts at the next step.
TEST_F(AgentIntegrationTest, VolCtrlStepsByTheVolumeIncrement) {
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\nShowTime=50\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(GreetingPassed());
    ASSERT_EQ(s.SinkPercent(), 30);
    ASSERT_EQ(s.VolCtrl({"-VU"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() == 35; })) << s.SinkPercent();
    std::string seen;
    EXPECT_TRUE(CornerReads("Volume 35", &seen)) << "the popup read" << seen;
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\nShowTime=50\nVolume Increment=7\n");
    ASSERT_EQ(s.VolCtrl({"-VD"}), 0);
    ASSERT_EQ(s.VolCtrl({"-VD"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() == 21; })) << s.SinkPercent();
    EXPECT_TRUE(CornerReads("Volume 21", &seen)) << "the popup read" << seen;
}

TEST_F(AgentIntegrationTest, LevelsThatDoNotFitAnIntLeaveTheVolumeAlone) {
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    ASSERT_TRUE(s.StartAgent());
    ASSERT_EQ(s.SinkPercent(), 30);
    // Cut to 32 bits they would set 0 %, 40 % and step.
    ASSERT_TRUE(s.PostToAgent(WM_AGENT_VOLUME_UP, static_cast<long long>(1ULL << 63)));
    ASSERT_TRUE(s.PostToAgent(WM_AGENT_VOLUME_DOWN, 0x100000028LL));
    ASSERT_EQ(s.VolCtrl({"-VU", "4294967336"}), 0);
    ASSERT_EQ(s.VolCtrl({"-VD", "99999999999999999999"}), 0);
    // Handled in order: once the mute is through, so is everything before it.
    ASSERT_EQ(s.VolCtrl({"-VM"}), 0);
    ASSERT_TRUE(WaitFor([&] { return s.pulse.SinkMuted() == std::optional<bool>(true); }));
    EXPECT_EQ(s.SinkPercent(), 30);
}

TEST_F(AgentIntegrationTest, AnAgentThatCannotListenSaysWhichFolderAndWhyAndExitsWithOne) {
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    const std::string folder = s.runtimeDir + "/brevilune";
    struct Case {
        const char* name;
        std::function<bool()> spoil;
        std::string named;  // what the message names
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"open to others", [&] { return ::mkdir(folder.c_str(), 0700) == 0 && ::chmod(folder.c_str(), 0777) == 0; },
         folder, "is open to other users (mode 0777)"},
        {"a symbolic link",
         [&] { return ::mkdir((folder + "-real").c_str(), 0700) == 0 && ::symlink((folder + "-real").c_str(), folder.c_str()) == 0; },
         folder, "is a symbolic link"},
        {"a folder where the socket belongs",
         [&] { return ::mkdir(folder.c_str(), 0700) == 0 && ::mkdir((folder + "/%2332770~Brev3.0").c_str(), 0700) == 0; },
         folder + "/%2332770~Brev3.0", "is taken by a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(folder + "-real");
        ASSERT_TRUE(c.spoil());
        // Without a display the message goes to standard error.
        auto env = s.Environment();
        env["DISPLAY"] = "";
        env["QT_QPA_PLATFORM"] = "offscreen";
        const std::string log = s.install.file(std::string("refused-") + std::to_string(&c - cases.data()) + ".log");
        ChildProcess agent({s.install.file("Brev")}, env, log);
        EXPECT_EQ(agent.Wait(std::chrono::seconds(15)), 1);
        const std::string said = ReadFile(log);
        EXPECT_NE(said.find(c.named + " " + c.problem), std::string::npos) << said;
    }
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(folder + "-real");
    // With the folder in order again the agent starts.
    ASSERT_TRUE(s.StartAgent());
    EXPECT_EQ(s.VolCtrl({"-VU", "45"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() == 45; }));
}

TEST_F(AgentIntegrationTest, MutingShowsTheMutePicture) {
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\n");
    ASSERT_TRUE(s.StartAgent());
    ASSERT_TRUE(GreetingPassed());
    ASSERT_EQ(s.VolCtrl({"-VM"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.pulse.SinkMuted() == std::optional<bool>(true); }));
    EXPECT_TRUE(WaitFor([&] { return Shows("Nocturne/mute.png"); }, std::chrono::seconds(5)))
        << "the mute picture never stood at the bottom-right corner";
    ASSERT_EQ(s.VolCtrl({"-VUM"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.pulse.SinkMuted() == std::optional<bool>(false); }));
}

// The mute hotkey's action by name, with no key set for it: what a desktop
// shortcut bound to the command does.
TEST_F(AgentIntegrationTest, VolCtrlKeyMuteTogglesTheMuteAsTheMuteHotkeyDoes) {
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\n");
    ASSERT_TRUE(s.StartAgent());
    ASSERT_TRUE(GreetingPassed());
    ASSERT_EQ(s.pulse.SinkMuted(), std::optional<bool>(false));
    ASSERT_EQ(s.VolCtrl({"-KEY", "Mute"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.pulse.SinkMuted() == std::optional<bool>(true); }));
    EXPECT_TRUE(WaitFor([&] { return Shows("Nocturne/mute.png"); }, std::chrono::seconds(5)))
        << "the mute picture never stood at the bottom-right corner";
    ASSERT_EQ(s.VolCtrl({"-key", "MUTE"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.pulse.SinkMuted() == std::optional<bool>(false); }));
    const int before = s.SinkPercent();
    ASSERT_EQ(s.VolCtrl({"-KEY", "volup"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() == before + 5; })) << before << " became " << s.SinkPercent();
    // A name of no hotkey changes nothing and fails.
    std::string out;
    EXPECT_EQ(s.VolCtrl({"-KEY", "Muet"}, &out), 1);
    EXPECT_NE(out.find("No hotkey is named \"Muet\""), std::string::npos) << out;
    EXPECT_EQ(s.pulse.SinkMuted(), std::optional<bool>(false));
}

TEST_F(AgentIntegrationTest, ASecondAgentLeavesAndTheFirstStays) {
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    ASSERT_TRUE(s.StartAgent());
    auto second = s.SpawnAgent();
    EXPECT_EQ(second->Wait(std::chrono::seconds(15)), 0) << "a second agent is no failure";
    EXPECT_EQ(ReadFile(s.install.file("brev.log")).find("cannot receive"), std::string::npos);
    EXPECT_TRUE(s.agent->IsRunning());
    EXPECT_TRUE(s.AgentListening());
    EXPECT_EQ(s.VolCtrl({"-VU", "55"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() == 55; })) << "the first agent still answers";
}

TEST_F(AgentIntegrationTest, TheVolumeUpHotkeyRaisesTheVolumeOneStep) {
    // Ctrl+Shift+F9 (virtual key 0x78, modifiers 2 + 4): a key every X keymap
    // has, and not one the X server keeps for itself as Ctrl+Alt+F9 is.
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\n[HotKeys]\nVolup hotkey=120\nVolup modifier=6\n");
    ASSERT_TRUE(s.StartAgent());
    ASSERT_TRUE(GreetingPassed()) << "the hotkeys are in place once the start-up display shows";
    const int before = s.SinkPercent();
    std::string out;
    ASSERT_EQ(RunProgram({"xdotool", "key", "ctrl+shift+F9"}, {{"DISPLAY", s.x.display()}}, &out), 0) << out;
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() > before; })) << "still " << s.SinkPercent();
    EXPECT_LE(s.SinkPercent(), before + 5) << "one step, not a jump";
}

TEST_F(AgentIntegrationTest, AReloadAfterASkinChangeShowsTheNewSkin) {
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=TopLeft\n");
    ASSERT_TRUE(s.StartAgent());
    const auto nocturne = AgentSession::SkinPicture("Nocturne/volume_back.png");
    const auto daybreak = AgentSession::SkinPicture("Daybreak/volume_back.png");
    ASSERT_FALSE(daybreak.isNull());
    auto topLeft = [&](const QImage& picture) {
        const QImage region = s.ScreenRegion(0, 0, picture.width(), picture.height());
        return region.isNull() ? -1.0 : AgentSession::MatchShare(region, picture);
    };
    const int w = std::max(nocturne.width(), daybreak.width());
    const int h = std::max(nocturne.height(), daybreak.height());
    ASSERT_TRUE(WaitFor([&] { return topLeft(nocturne) > 0.6; }, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitFor([&] { return Empty(0, 0, w, h); }, std::chrono::seconds(10)));

    s.WriteSettings("[Settings]\nSkinName=Daybreak.ini\nPosition=TopLeft\n");
    ASSERT_TRUE(s.PostToAgent(WM_AGENT_RELOAD));
    // The reload greets with the new skin's volume display; let it pass.
    ASSERT_TRUE(WaitFor([&] { return topLeft(daybreak) > 0.6; }, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitFor([&] { return Empty(0, 0, w, h); }, std::chrono::seconds(10)));
    ASSERT_EQ(s.VolCtrl({"-VU", "65"}), 0);
    EXPECT_TRUE(WaitFor([&] { return topLeft(daybreak) > 0.6; }, std::chrono::seconds(5)))
        << "the Daybreak popup did not appear";
    EXPECT_LT(topLeft(nocturne), 0.2);
    EXPECT_GE(topLeft(nocturne), 0.0);
}

TEST_F(AgentIntegrationTest, PopupsAReloadRemovesWhileTheyShowComeBackWithTheirPictures) {
    const std::string skins = s.OwnSkinsFolder();
    const std::string skin = ReadFile(skins + "/Nocturne.ini");
    ASSERT_FALSE(skin.empty());
    std::string broken = skin;
    for (const char* picture : {"volume_back.png", "volume_meter.png", "mute.png"}) {
        const std::string line = std::string("Image=Nocturne/") + picture + "\n";
        const auto at = broken.find(line);
        ASSERT_NE(at, std::string::npos) << picture;
        broken.replace(at, line.size(), "Image=Nocturne/missing.png\n");
    }
    ASSERT_TRUE(WriteFile(skins + "/Test.ini", skin));
    s.WriteSettings("[Settings]\nSkinName=Test.ini\nPosition=BottomRight\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(GreetingPassed());

    ASSERT_EQ(s.VolCtrl({"-VU", "50"}), 0);
    ASSERT_TRUE(WaitFor([&] { return Shows("Nocturne/volume_back.png"); }, std::chrono::seconds(5)));
    // The pictures go while the popup is up: the reload removes its windows.
    ASSERT_TRUE(WriteFile(skins + "/Test.ini", broken));
    ASSERT_TRUE(s.PostToAgent(WM_AGENT_RELOAD));
    ASSERT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(5))) << "the popup outlived its picture";

    ASSERT_TRUE(WriteFile(skins + "/Test.ini", skin));
    ASSERT_TRUE(s.PostToAgent(WM_AGENT_RELOAD));
    EXPECT_TRUE(WaitFor([&] { return Shows("Nocturne/volume_back.png"); }, std::chrono::seconds(5)))
        << "the reload that brought the pictures back showed nothing";
    ASSERT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(10)));

    ASSERT_EQ(s.VolCtrl({"-VU", "70"}), 0);
    EXPECT_TRUE(WaitFor([&] { return Shows("Nocturne/volume_back.png"); }, std::chrono::seconds(5)))
        << "no popup for a change after the pictures came back";
    ASSERT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(10)));
    ASSERT_EQ(s.pulse.Pactl({"set-sink-volume", s.pulse.SinkName(), "40%"}), 0);
    EXPECT_TRUE(WaitFor([&] { return Shows("Nocturne/volume_back.png"); }, std::chrono::seconds(5)))
        << "no popup for a change made by another program";
}

TEST_F(AgentIntegrationTest, AfterAHardKillTwentyAgentsStartedAtOnceLeaveExactlyOne) {
    // The agent killed hard leaves its socket behind; then twenty start at
    // once (a session restoring itself, a key bound twice, a script): one
    // must stay, and only one, round after round.
    constexpr int kRounds = 20;
    constexpr int kAgents = 20;
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        s.agent->Kill(SIGKILL);
        s.agent->Wait();
        ASSERT_TRUE(s.AgentListening()) << "the dead agent's socket is still there";
        std::vector<std::unique_ptr<ChildProcess>> agents;
        for (int n = 0; n < kAgents; ++n) agents.push_back(s.SpawnAgent());
        std::size_t running = 0;
        EXPECT_TRUE(WaitFor([&] {
            running = static_cast<std::size_t>(
                std::count_if(agents.begin(), agents.end(), [](auto& a) { return a->IsRunning(); }));
            return running <= 1;
        }, std::chrono::seconds(60)));
        ASSERT_EQ(running, 1U) << "agents left running";
        // The one left is the one the other programs reach.
        const auto survivor = std::find_if(agents.begin(), agents.end(), [](auto& a) { return a->IsRunning(); });
        EXPECT_TRUE(WaitFor([&] { return s.FindsWindow(kAgentTitle); }));
        s.agent = std::move(*survivor);
    }
}

}  // namespace
}  // namespace brev::test
