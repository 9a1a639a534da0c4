// The real BrevMeters on a private desktop: a tone on the left channel only
// moves the left meter frame by frame while the right one stays silent; with
// peak output both move; the agent's close message ends it; and the agent's
// "Show Brev Meters" command starts and closes it and keeps RunMeters.

#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>
#include <QRect>

#include <signal.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/ini/ini.h"
#include "common/messages/program_messages.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/process/test_user.h"
#include "tests/support/wayland/virtual_pointer.h"
#include "tests/support/xserver/window_geometry.h"

namespace brev::test {
namespace {

namespace fs = std::filesystem;

// Where the meters stand (the settings below put them there) and where each
// shipped skin draws its two channel meters on its plate.
constexpr int kMetersX = 400;
constexpr int kMetersY = 300;

struct SkinGeometry {
    const char* name;  // the file's title in "Meter Skins"
    int backWidth, backHeight;
    QRect left, right;  // from the plate's top-left corner
};
// Nocturne: two bars of 120 x 10 spreading from the middle (Meter mode, the
// left one mirrored); Daybreak: two LED columns of 16 x 100 (Frames mode,
// the right one mirrored).
constexpr SkinGeometry kNocturne{"Nocturne", 300, 40, QRect(16, 14, 120, 10), QRect(164, 14, 120, 10)};
constexpr SkinGeometry kDaybreak{"Daybreak", 76, 140, QRect(18, 14, 16, 100), QRect(42, 14, 16, 100)};
// The meters' "Change Skin..." command, and the chooser's size and controls
// in dialog units (its window's pixels scale with the dialog font).
constexpr unsigned kChangeSkinCommand = 32773;
constexpr double kChooserWidthDu = 223;
constexpr double kChooserHeightDu = 278;
constexpr QPointF kSkinListDu{118, 148};
constexpr QPointF kOkButtonDu{184, 265};
// The agent's menu command that shows and hides the meters.
constexpr unsigned kShowMetersCommand = 32779;
constexpr unsigned kMetersCloseCommand = 32771;

// Distinct pictures a bar shows over successive looks, until `wanted` are seen.
struct BarWatch {
    std::set<std::string> seen;
    void Add(const QImage& image) {
        if (!image.isNull()) seen.insert(std::string(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
};

// The meters on a desktop of the test's own: Xvfb, or a headless sway where
// they are layer-shell surfaces.
struct MetersFixture : ::testing::Test {
    MetersFixture() = default;
    explicit MetersFixture(AgentSession::Sway desktop) : s(desktop) {}
    AgentSession s;
    std::unique_ptr<ChildProcess> meters;
    std::unique_ptr<ChildProcess> player;

    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "private X or sound server did not start";
        // The monitor the meters read follows the sink's volume, which the
        // session sets low (30 % is under 3 % of the signal).
        ASSERT_TRUE(s.pulse.SetSinkVolume({"100%"}));
    }
    void TearDown() override {
        if (player) player->Terminate();
        if (meters) meters->Terminate();
    }

    void WriteSettings(const std::string& meterLines, const std::string& agentLines = "",
                       const SkinGeometry& skin = kNocturne) const {
        s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n" + agentLines + "[Meter_Settings]\nSkinName=" +
                        skin.name + ".ini\n" +
                        "Meter_PosX=" + std::to_string(kMetersX) + "\nMeter_PosY=" + std::to_string(kMetersY) + "\n" +
                        meterLines);
    }

    bool StartMeters() {
        meters = s.SpawnMeters();
        return meters->started() && WaitFor([&] { return s.FindsWindow(kMetersTitle); }, std::chrono::seconds(15));
    }

    // A 440 Hz tone whose loudness swells and fades twice a second, on the
    // left channel only (the right one is digital silence).
    bool PlayLeftOnlyTone(const std::string& sink = {}) {
        const std::string tone = s.install.file("left-only.wav");
        if (RunProgram({"sox", "-n", "-r", "44100", "-c", "2", tone, "synth", "30", "sine", "440", "tremolo", "2", "95",
                        "remix", "1", "0"}) != 0)
            return false;
        player = std::make_unique<ChildProcess>(
            std::vector<std::string>{"paplay", "-d", sink.empty() ? s.pulse.SinkName() : sink, tone},
            s.pulse.Environment());
        return player->started();
    }

    // The plate stands where the settings put it, its meters drawn.
    [[nodiscard]] bool PlateShows(const SkinGeometry& skin = kNocturne) const {
        return WaitFor([&] {
            return AgentSession::MatchShare(Plate(skin),
                                            AgentSession::MeterSkinPicture(std::string(skin.name) + "/back.png")) > 0.5;
        });
    }

    // While a left-only tone plays: the left meter shows five different
    // pictures and the right one keeps showing `silentRight`.
    void ExpectLeftMovesAndRightStays(const SkinGeometry& skin, const QImage& silentRight) const {
        BarWatch left;
        bool rightStill = true;
        EXPECT_TRUE(WaitFor([&] {
            left.Add(Meter(skin.left));
            rightStill = rightStill && Meter(skin.right) == silentRight;
            return left.seen.size() >= 5;
        }, std::chrono::seconds(20))) << "the left meter showed only " << left.seen.size() << " pictures";
        EXPECT_TRUE(rightStill) << "the right meter moved without sound on its channel";
    }

    [[nodiscard]] QImage Meter(const QRect& r) const {
        return s.ScreenRegion(kMetersX + r.x(), kMetersY + r.y(), r.width(), r.height());
    }
    [[nodiscard]] QImage Plate(const SkinGeometry& skin = kNocturne) const {
        return s.ScreenRegion(kMetersX, kMetersY, skin.backWidth, skin.backHeight);
    }

    int Xdo(const std::vector<std::string>& args, std::string* out = nullptr) const {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, {{"DISPLAY", s.x.display()}}, out);
    }
    // The chooser's window on screen, or an empty rectangle.
    [[nodiscard]] QRect Chooser() const {
        std::string ids;
        Xdo({"search", "--onlyvisible", "--name", "^Change Skin$"}, &ids);
        std::istringstream idLines(ids);
        std::string id;
        if (!std::getline(idLines, id) || id.empty()) return {};
        return WindowGeometry(s.x.display(), id);
    }
    void ClickInChooser(const QRect& window, QPointF du) const {
        const int x = window.x() + static_cast<int>(du.x() / kChooserWidthDu * window.width());
        const int y = window.y() + static_cast<int>(du.y() / kChooserHeightDu * window.height());
        Xdo({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    }
    [[nodiscard]] std::string MeterSkinName() const {
        return CIni(s.install.file("Settings.ini").c_str()).ReadString("Meter_Settings", "SkinName", "");
    }

    [[nodiscard]] int MeterSetting(const char* section, const char* key) const {
        const CIni ini(s.install.file("Settings.ini").c_str());
        return ini.ReadInt(section, key, -1);
    }
};

struct MetersIntegrationTest : MetersFixture {};

TEST_F(MetersIntegrationTest, ALeftOnlyToneMovesTheLeftMeterAndLeavesTheRightOneSilent) {
    // Both shipped skins: a bar in Meter mode and a column in Frames mode.
    for (const SkinGeometry& skin : {kNocturne, kDaybreak}) {
        SCOPED_TRACE(skin.name);
        WriteSettings("OutputType=0\n", "", skin);
        ASSERT_TRUE(StartMeters()) << ReadFile(s.install.file("meters.log"));
        ASSERT_TRUE(PlateShows(skin)) << "no meters at (400, 300)";
        // Silence at start: the meters rest until the tone wakes them.
        const QImage silentRight = Meter(skin.right);
        ASSERT_FALSE(silentRight.isNull());
        ASSERT_TRUE(PlayLeftOnlyTone());
        ExpectLeftMovesAndRightStays(skin, silentRight);
        s.x.Screenshot(std::string(BREV_TEST_OUTPUT_DIR) + "/meters-left-tone-" + skin.name + ".png");

        player->Terminate();
        ASSERT_TRUE(s.PostToWindow(kMetersTitle, WM_METERS_CLOSE));
        EXPECT_EQ(meters->Wait(std::chrono::seconds(10)), 0) << "WM_METERS_CLOSE did not end the meters";
        EXPECT_FALSE(s.FindsWindow(kMetersTitle));
    }
}

TEST_F(MetersIntegrationTest, AShortSoundWakesMetersRestingInSilence) {
    // A one-second chime, as a notification plays it, while the meters rest
    // in silence: they must show it while it sounds. A player that asks for
    // a long latency has the device render all of it in one block at its
    // start, so a measurement that only begins once the device runs would
    // see nothing of it at all.
    WriteSettings("OutputType=0\n");
    ASSERT_TRUE(StartMeters()) << ReadFile(s.install.file("meters.log"));
    ASSERT_TRUE(PlateShows());
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the cycle rests, its measurement paused
    const QImage silentLeft = Meter(kNocturne.left);
    ASSERT_FALSE(silentLeft.isNull());
    const std::string chime = s.install.file("chime.wav");
    ASSERT_EQ(RunProgram({"sox", "-n", "-r", "44100", "-c", "2", chime, "synth", "1", "sine", "440", "remix", "1",
                          "0"}),
              0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ChildProcess chimePlayer({"paplay", "-d", s.pulse.SinkName(), chime}, s.pulse.Environment());
        bool lit = false;
        // Looked at for as long as the chime plays, and a little after.
        WaitFor([&] {
            lit = lit || Meter(kNocturne.left) != silentLeft;
            return lit || !chimePlayer.IsRunning();
        }, std::chrono::seconds(5));
        EXPECT_TRUE(lit) << "the left meter never lit while the chime played";
        chimePlayer.Wait();
        // Back at rest before the next one.
        EXPECT_TRUE(WaitFor([&] { return Meter(kNocturne.left) == silentLeft; }));
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
}

TEST_F(MetersIntegrationTest, TheMetersFollowANewDefaultDevice) {
    // A headset plugged in while the meters run: its sound is what they show.
    ASSERT_TRUE(s.pulse.AddNullSink("headset"));
    ASSERT_EQ(s.pulse.Pactl({"set-sink-volume", "headset", "100%"}), 0);
    WriteSettings("OutputType=0\n");
    ASSERT_TRUE(StartMeters()) << ReadFile(s.install.file("meters.log"));
    ASSERT_TRUE(PlateShows());
    const QImage silentRight = Meter(kNocturne.right);
    ASSERT_EQ(s.pulse.Pactl({"set-default-sink", "headset"}), 0);
    ASSERT_TRUE(PlayLeftOnlyTone("headset"));
    ExpectLeftMovesAndRightStays(kNocturne, silentRight);
}

TEST_F(MetersIntegrationTest, AReadOnlySettingsFileIsNeitherReplacedNorInTheWay) {
    // An ordinary user froze the settings with chmod 444 and drags the
    // meters: they move, the file stays as it was, and the program says once
    // why the place is not kept.
    const std::optional<TestUser> user = UnprivilegedTestUser();
    ASSERT_TRUE(user) << "no unprivileged user for the test";
    const UserOwnedDir home(*user);
    ASSERT_FALSE(home.path().empty());
    // A portable installation of the user's own: the program beside the
    // shipped skins and the settings file.
    std::error_code ec;
    fs::copy_file(std::string(BREV_INSTALL_DIR) + "/BrevMeters", home.file("BrevMeters"), ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_EQ(::chown(home.file("BrevMeters").c_str(), user->uid, user->gid), 0);
    for (const char* folder : {"Skins", "Meter Skins", "Resources"}) {
        fs::create_directory_symlink(std::string(BREV_INSTALL_DIR) + "/" + folder, home.file(folder), ec);
    }
    ASSERT_TRUE(home.Write("portable", ""));
    const std::string settings = "[Meter_Settings]\nSkinName=Nocturne.ini\nLock=1\nMeter_PosX=" +
                                 std::to_string(kMetersX) + "\nMeter_PosY=" + std::to_string(kMetersY) + "\n";
    ASSERT_TRUE(home.Write("Settings.ini", settings));
    const std::string file = home.file("Settings.ini");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_EQ(::mkdir(home.file("runtime").c_str(), 0700), 0);
    ASSERT_EQ(::chown(home.file("runtime").c_str(), user->uid, user->gid), 0);

    // No sound server: the meters show silence, which is all this needs.
    const std::string log = home.file("meters.log");
    ChildProcess program(user->Command({home.file("BrevMeters")},
                                      {"DISPLAY=" + s.x.display(), "XDG_RUNTIME_DIR=" + home.file("runtime"),
                                       "QT_QPA_PLATFORM=xcb", "PULSE_SERVER=unix:" + home.file("no-sound-server"),
                                       "XDG_CONFIG_HOME=" + home.file("config")}),
                        {}, log);
    ASSERT_TRUE(PlateShows()) << ReadFile(log);

    // Dragged 100 pixels right and down, in steps of ten, as a hand drags,
    // held by the plate between its two meters.
    const int gripX = kMetersX + 150;
    const int gripY = kMetersY + 30;
    std::vector<std::string> drag{"mousemove", std::to_string(gripX), std::to_string(gripY), "mousedown", "1"};
    for (int step = 1; step <= 10; ++step) {
        drag.insert(drag.end(), {"sleep", "0.05", "mousemove", std::to_string(gripX + 10 * step),
                                 std::to_string(gripY + 10 * step)});
    }
    drag.insert(drag.end(), {"mouseup", "1"});
    ASSERT_EQ(Xdo(drag), 0);
    EXPECT_TRUE(WaitFor([&] {
        return AgentSession::MatchShare(s.ScreenRegion(kMetersX + 100, kMetersY + 100, kNocturne.backWidth,
                                                       kNocturne.backHeight),
                                        AgentSession::MeterSkinPicture("Nocturne/back.png")) > 0.5;
    })) << "the meters did not follow the drag";

    EXPECT_TRUE(program.IsRunning()) << "the meters carry on";
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the read-only file was replaced";
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(after.st_uid, user->uid);
    EXPECT_EQ(ReadFile(file), settings);
    const std::string said = ReadFile(log);
    const auto first = said.find("cannot be written");
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("cannot be written", first + 1), std::string::npos) << "said more than once: " << said;
}

TEST_F(MetersIntegrationTest, WithPeakOutputBothMetersMoveWithTheLeftTone) {
    WriteSettings("OutputType=1\n");
    ASSERT_TRUE(StartMeters()) << ReadFile(s.install.file("meters.log"));
    ASSERT_TRUE(PlayLeftOnlyTone());
    BarWatch left;
    BarWatch right;
    EXPECT_TRUE(WaitFor([&] {
        left.Add(Meter(kNocturne.left));
        right.Add(Meter(kNocturne.right));
        return left.seen.size() >= 4 && right.seen.size() >= 4;
    }, std::chrono::seconds(20))) << left.seen.size() << " left and " << right.seen.size() << " right pictures";
}

TEST_F(MetersIntegrationTest, TheAgentsMenuCommandStartsAndClosesTheMetersAndKeepsRunMeters) {
    WriteSettings("", "RunMeters=0\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    const QImage before = Plate();

    // "Show Brev Meters" chosen in the tray menu: the menu posts the command.
    ASSERT_TRUE(s.PostToAgent(WM_COMMAND, kShowMetersCommand));
    EXPECT_TRUE(WaitFor([&] { return s.FindsWindow(kMetersTitle); }, std::chrono::seconds(15)));
    EXPECT_TRUE(WaitFor([&] { return MeterSetting("Settings", "RunMeters") == 1; }));
    EXPECT_TRUE(WaitFor([&] { return Plate() != before; })) << "no meters on screen";

    ASSERT_TRUE(s.PostToAgent(WM_COMMAND, kShowMetersCommand));
    EXPECT_TRUE(WaitFor([&] { return !s.FindsWindow(kMetersTitle); }, std::chrono::seconds(15)));
    EXPECT_TRUE(WaitFor([&] { return MeterSetting("Settings", "RunMeters") == 0; }));
    EXPECT_TRUE(WaitFor([&] { return Plate() == before; })) << "the meters stayed on screen";

    // The meters' own Close: they end and the agent's state follows.
    ASSERT_TRUE(s.PostToAgent(WM_COMMAND, kShowMetersCommand));
    ASSERT_TRUE(WaitFor([&] { return s.FindsWindow(kMetersTitle); }, std::chrono::seconds(15)));
    ASSERT_TRUE(WaitFor([&] { return MeterSetting("Settings", "RunMeters") == 1; }));
    ASSERT_TRUE(s.PostToWindow(kMetersTitle, WM_COMMAND, kMetersCloseCommand));
    EXPECT_TRUE(WaitFor([&] { return !s.FindsWindow(kMetersTitle); }, std::chrono::seconds(15)));
    EXPECT_TRUE(WaitFor([&] { return MeterSetting("Settings", "RunMeters") == 0; }));
}

TEST_F(MetersIntegrationTest, ASecondStartLeavesOneMetersWindowAndASignalEndsIt) {
    WriteSettings("");
    ASSERT_TRUE(StartMeters());
    auto second = s.SpawnMeters();
    EXPECT_EQ(second->Wait(std::chrono::seconds(15)), 0) << "the second meters did not end";
    EXPECT_TRUE(meters->IsRunning());
    EXPECT_TRUE(s.FindsWindow(kMetersTitle));

    // Asked to end by a signal, the meters close as the agent closes them.
    // One signal to the process alone: a second one to its group could
    // arrive after the meters gave the signals back on their way out.
    ASSERT_EQ(::kill(meters->pid(), SIGTERM), 0);
    EXPECT_EQ(meters->Wait(std::chrono::seconds(10)), 0) << ReadFile(s.install.file("meters.log"));
    EXPECT_FALSE(s.FindsWindow(kMetersTitle));
}

TEST_F(MetersIntegrationTest, TheChooserChangesTheSkinAndTheMetersRedrawWithIt) {
    WriteSettings("");
    ASSERT_TRUE(StartMeters()) << ReadFile(s.install.file("meters.log"));
    ASSERT_TRUE(WaitFor([&] {
        return AgentSession::MatchShare(Plate(kNocturne), AgentSession::MeterSkinPicture("Nocturne/back.png")) > 0.5;
    }));
    // "Change Skin..." chosen in the meters' menu.
    ASSERT_TRUE(s.PostToWindow(kMetersTitle, WM_COMMAND, kChangeSkinCommand));
    QRect window;
    ASSERT_TRUE(WaitFor([&] { return !(window = Chooser()).isNull(); }, std::chrono::seconds(15))) << "no chooser";
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_DIR) + "/meters-skin-chooser.png");

    // Daybreak from the list by its first letter. Return takes it from the
    // open list, or presses OK when the list had not opened yet.
    ClickInChooser(window, kSkinListDu);
    Xdo({"type", "D"});
    Xdo({"key", "Return"});
    if (!WaitFor([&] { return Chooser().isNull(); }, std::chrono::seconds(2))) ClickInChooser(window, kOkButtonDu);
    EXPECT_TRUE(WaitFor([&] { return Chooser().isNull(); }, std::chrono::seconds(10))) << "the chooser stayed";
    EXPECT_EQ(MeterSkinName(), "Daybreak.ini");
    EXPECT_TRUE(WaitFor([&] {
        return AgentSession::MatchShare(Plate(kDaybreak), AgentSession::MeterSkinPicture("Daybreak/back.png")) > 0.5;
    })) << "the meters did not redraw with Daybreak";
}

// A new account: the agent never ran and nothing was chosen, so there is no
// Settings.ini. The meters show the first meter skin in name order at once.
TEST_F(MetersIntegrationTest, OnANewAccountTheFirstSkinShowsAtOnce) {
    std::filesystem::remove(s.install.file("Settings.ini"));
    meters = s.SpawnMeters();
    ASSERT_TRUE(meters->started());
    // Daybreak comes before Nocturne; with no place stored the plate stands
    // at the desktop's top-left corner.
    EXPECT_TRUE(WaitFor(
        [&] {
            return AgentSession::MatchShare(s.ScreenRegion(0, 0, kDaybreak.backWidth, kDaybreak.backHeight),
                                            AgentSession::MeterSkinPicture("Daybreak/back.png")) > 0.5;
        },
        std::chrono::seconds(15)))
        << ReadFile(s.install.file("meters.log"));
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_DIR) + "/meters-new-account.png");
    EXPECT_TRUE(meters->IsRunning());
    EXPECT_EQ(MeterSkinName(), "") << "nothing chosen, nothing written";
}

// With no meter skin at all the meters say what they looked for and where,
// in a box on the desktop (its words are the unit tests' to check), and
// end with a failure once it is closed.
TEST_F(MetersIntegrationTest, WithNoSkinAtAllABoxNamesTheFileAndFoldersAndTheMetersEndFailing) {
    std::filesystem::remove(s.install.file("Settings.ini"));
    std::filesystem::remove(s.install.file("Meter Skins"));
    std::filesystem::create_directory(s.install.file("Meter Skins"));
    meters = s.SpawnMeters();
    ASSERT_TRUE(meters->started());
    std::string box;
    ASSERT_TRUE(WaitFor([&] { return Xdo({"search", "--onlyvisible", "--name", "^BrevMeters$"}, &box) == 0 && !box.empty(); },
                        std::chrono::seconds(15)))
        << "no box; " << ReadFile(s.install.file("meters.log"));
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_DIR) + "/meters-no-skin.png");
    EXPECT_FALSE(s.FindsWindow(kMetersTitle));
    // Return to the box until the meters end: no window manager gives it
    // the focus, so the key goes to the box itself.
    EXPECT_TRUE(WaitFor([&] {
        box.clear();
        Xdo({"search", "--onlyvisible", "--name", "^BrevMeters$"}, &box);
        if (!box.empty()) Xdo({"key", "--window", box.substr(0, box.find('\n')), "Return"});
        return !meters->IsRunning();
    }));
    EXPECT_EQ(meters->Wait(std::chrono::seconds(10)), 2);
}

// On a Wayland desktop with the layer shell the meters are its surfaces:
// they stand where the settings put them, move with a tone, and a drag
// with the pointer (a virtual one) moves them and keeps their place.
struct NativeMetersTest : MetersFixture {
    NativeMetersTest() : MetersFixture(AgentSession::Sway::Native) {}
};

TEST_F(NativeMetersTest, ALeftOnlyToneMovesTheLeftMeterAndLeavesTheRightOneSilent) {
    WriteSettings("");
    ASSERT_TRUE(StartMeters());
    ASSERT_TRUE(PlateShows()) << "the plate is not where the settings put it";
    const QImage silentRight = Meter(kNocturne.right);
    ASSERT_TRUE(PlayLeftOnlyTone());
    ExpectLeftMovesAndRightStays(kNocturne, silentRight);
    s.sway->Screenshot(std::string(BREV_TEST_OUTPUT_DIR) + "/meters-native-tone.png");
}

TEST_F(NativeMetersTest, ADragWithThePointerMovesTheMetersAndKeepsTheirPlace) {
    WriteSettings("Lock=1\n");  // the key that lets them move
    // The seat has its pointer before the meters connect: events sent the
    // moment a pointer device appears can reach a loaded client before it
    // knows of the device, and the press was lost.
    VirtualPointer pointer(s.sway->WaylandDisplay(), AgentSession::kWidth, AgentSession::kHeight);
    ASSERT_TRUE(pointer.ready());
    ASSERT_TRUE(StartMeters());
    ASSERT_TRUE(PlateShows());
    // Grabbed by the plate's edge, left of the left meter, and moved in steps.
    int x = kMetersX + 7;
    int y = kMetersY + 20;
    ASSERT_TRUE(pointer.MoveTo(x - 1, y));
    ASSERT_TRUE(pointer.MoveTo(x, y));
    ASSERT_TRUE(pointer.Press());
    for (int step = 0; step < 10; ++step) {
        x += 12;
        y += 8;
        ASSERT_TRUE(pointer.MoveTo(x, y));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ASSERT_TRUE(pointer.Release());
    const int movedX = kMetersX + 120;
    const int movedY = kMetersY + 80;
    const QImage plate = AgentSession::MeterSkinPicture("Nocturne/back.png");
    EXPECT_TRUE(WaitFor([&] {
        return AgentSession::MatchShare(s.ScreenRegion(movedX, movedY, kNocturne.backWidth, kNocturne.backHeight),
                                        plate) > 0.5;
    })) << "the plate did not follow the pointer" << ReadFile(s.install.file("meters.log")).substr(0, 20000);
    s.sway->Screenshot(std::string(BREV_TEST_OUTPUT_DIR) + "/meters-native-dragged.png");
    EXPECT_TRUE(WaitFor([&] {
        return MeterSetting("Meter_Settings", "Meter_PosX") == movedX &&
               MeterSetting("Meter_Settings", "Meter_PosY") == movedY;
    })) << "kept: " << MeterSetting("Meter_Settings", "Meter_PosX") << "," << MeterSetting("Meter_Settings", "Meter_PosY");
}

}  // namespace
}  // namespace brev::test
