// The suite as `cmake --install` lays it out: the tree, the links, the
// desktop's files as their own validators judge them, the manual page
// against --help, one version everywhere, and the installed agent on a
// private desktop keeping the user's files in the user's folders.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>

#include "agent/agent_texts.h"
#include "common/ini/ini.h"
#include "common/messages/program_messages.h"
#include "tests/support/agent/agent_session.h"

namespace brev::test {
namespace {

namespace fs = std::filesystem;

const char* const kPrograms[] = {"Brev", "BrevSettings", "BrevMeters", "BrevVolume", "BrevVolCtrl"};

// Blanks and line breaks as single blanks, so text laid out by two
// formatters compares.
std::string Squeezed(const std::string& text) {
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// One installation for every test of the process.
class Installed {
public:
    Installed() {
        prefix = dir.file("prefix");
        std::string out;
        status = RunProgram({"cmake", "--install", BREV_BUILD_DIR, "--prefix", prefix}, {}, &out,
                            std::chrono::seconds(120));
        log = out;
    }
    [[nodiscard]] std::string Lib(const std::string& rel = "") const {
        return prefix + "/lib/brevilune" + (rel.empty() ? "" : "/" + rel);
    }
    [[nodiscard]] std::string Bin(const std::string& program) const { return prefix + "/bin/" + program; }
    [[nodiscard]] std::string Share(const std::string& rel) const { return prefix + "/share/" + rel; }

    TempDir dir;
    std::string prefix;
    int status = -1;
    std::string log;
};

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installed = new Installed(); }
    static void TearDownTestSuite() {
        delete installed;
        installed = nullptr;
    }
    void SetUp() override { ASSERT_EQ(installed->status, 0) << installed->log; }
    static const Installed& I() { return *installed; }

    static Installed* installed;
};

Installed* InstallTest::installed = nullptr;

TEST_F(InstallTest, TheProgramsLieWithWhatShipsBesideThemAndAreLinkedIntoBin) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        EXPECT_EQ(::access(I().Lib(program).c_str(), X_OK), 0);
        std::error_code ec;
        ASSERT_TRUE(fs::is_symlink(I().Bin(program), ec));
        // Relative, so the tree works wherever it is unpacked.
        EXPECT_EQ(fs::read_symlink(I().Bin(program), ec).string(), std::string("../lib/brevilune/") + program);
        EXPECT_TRUE(fs::equivalent(I().Bin(program), I().Lib(program), ec));
    }
    EXPECT_EQ(::access(I().Lib("brev-msgbox").c_str(), X_OK), 0);
    for (const char* file : {"Skins/Daybreak.ini", "Skins/Nocturne.ini", "Skins/Nocturne/volume_back.png",
                             "Meter Skins/Nocturne.ini", "Resources/Home.png", "Resources/Brevilune.png"}) {
        EXPECT_TRUE(fs::is_regular_file(I().Lib(file))) << file;
    }
    // Nothing marks the installed folder portable, and no settings ship.
    EXPECT_FALSE(fs::exists(I().Lib("portable")));
    EXPECT_FALSE(fs::exists(I().Lib("Settings.ini")));
    // Nothing of the build's tools or tests comes along.
    EXPECT_FALSE(fs::exists(I().Lib("brev_skingen")));
    EXPECT_FALSE(fs::exists(I().prefix + "/tests"));
}

TEST_F(InstallTest, TheDesktopFilesPassTheirValidators) {
    const std::string app = BREV_APP_ID;
    for (const std::string& entry : {app + ".desktop", app + ".Settings.desktop"}) {
        SCOPED_TRACE(entry);
        std::string out;
        EXPECT_EQ(RunProgram({"desktop-file-validate", I().Share("applications/" + entry)}, {}, &out), 0) << out;
        EXPECT_EQ(out.find("error"), std::string::npos) << out;
    }
    const std::string agentEntry = ReadFile(I().Share("applications/" + app + ".desktop"));
    EXPECT_NE(agentEntry.find("\nName=Brevilune\n"), std::string::npos) << agentEntry;
    EXPECT_NE(agentEntry.find("\nExec=Brev\n"), std::string::npos) << agentEntry;
    EXPECT_NE(agentEntry.find("\nCategories=AudioVideo;Audio;Mixer;Settings;\n"), std::string::npos) << agentEntry;
    EXPECT_NE(agentEntry.find("\nIcon=" + app + "\n"), std::string::npos) << agentEntry;
    EXPECT_NE(ReadFile(I().Share("applications/" + app + ".Settings.desktop")).find("\nExec=BrevSettings\n"),
              std::string::npos);

    std::string out;
    EXPECT_EQ(RunProgram({"appstreamcli", "validate", "--no-net", I().Share("metainfo/" + app + ".metainfo.xml")}, {},
                         &out),
              0)
        << out;
    EXPECT_NE(ReadFile(I().Share("metainfo/" + app + ".metainfo.xml")).find("version=\"" BREV_VERSION "\""),
              std::string::npos);

    // The icon at each size of the theme, drawn at that size.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string edge = std::to_string(size);
        const QImage icon(QString::fromStdString(I().Share("icons/hicolor/" + edge + "x" + edge + "/apps/" + app + ".png")));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        // Opaque in the middle, clear in the corner: a tile, not a square.
        EXPECT_EQ(icon.pixelColor(size / 2, size / 2).alpha(), 255);
        EXPECT_LT(icon.pixelColor(0, 0).alpha(), 64);
    }
}

TEST_F(InstallTest, TheManualPageSaysWhatHelpSays) {
    std::string help;
    ASSERT_EQ(RunProgram({I().Bin("BrevVolCtrl"), "--help"}, {{"DISPLAY", ""}}, &help), 0);
    std::string page;
    ASSERT_EQ(RunProgram({"man", "--warnings", "-l", "-P", "cat", I().Share("man/man1/BrevVolCtrl.1.gz")},
                         {{"MANWIDTH", "100"}, {"MAN_KEEP_FORMATTING", ""}}, &page),
              0)
        << page;
    EXPECT_EQ(page.find("warning"), std::string::npos) << page;
    const std::string manual = Squeezed(page);
    // Every option line of --help, and its exit statuses, read the same.
    int options = 0;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  -", 0) != 0) continue;
        ++options;
        EXPECT_NE(manual.find(Squeezed(line)), std::string::npos) << "not in the manual: " << line;
    }
    EXPECT_EQ(options, 10);
    // Each exit status with its text, its lines joined.
    const auto status = help.find("Exit status:");
    ASSERT_NE(status, std::string::npos);
    std::vector<std::string> statuses;
    std::istringstream statusLines(help.substr(status));
    for (std::string line; std::getline(statusLines, line);) {
        if (line.size() > 4 && line.rfind("  ", 0) == 0 && std::isdigit(static_cast<unsigned char>(line[2])))
            statuses.push_back(line.substr(2));
        else if (!statuses.empty() && line.rfind("     ", 0) == 0)
            statuses.back() += " " + line;
    }
    ASSERT_EQ(statuses.size(), 2u) << help;
    for (const std::string& text : statuses)
        EXPECT_NE(manual.find(Squeezed(text)), std::string::npos) << "not in the manual: " << text;
    EXPECT_NE(manual.find("Brevilune " BREV_VERSION), std::string::npos);
}

TEST_F(InstallTest, EveryProgramTellsTheOneVersion) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        std::string out;
        // No display and no agent: the answer needs neither.
        EXPECT_EQ(RunProgram({I().Bin(program), "--version"}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, &out), 0);
        EXPECT_EQ(out, std::string(program) + " (Brevilune) " BREV_VERSION "\n");
    }
}

// The Debian package scripts/package makes, opened without installing it.
TEST(PackageTest, TheDebianPackageHoldsTheInstalledTreeAndPassesLintian) {
    TempDir out;
    std::string log;
    ASSERT_EQ(RunProgram({std::string(BREV_SOURCE_DIR) + "/scripts/package"},
                         {{"BREV_BUILD_DIR", BREV_BUILD_DIR}, {"BREV_PACKAGE_DIR", out.path()}}, &log,
                         std::chrono::seconds(600)),
              0)
        << log;
    // The script says where the package is, last.
    std::string path = log.substr(0, log.find_last_not_of('\n') + 1);
    path = path.substr(path.find_last_of('\n') + 1);
    EXPECT_EQ(path, out.file("brevilune_" BREV_VERSION "_amd64.deb"));
    ASSERT_TRUE(fs::is_regular_file(path)) << log;
    // lintian ran inside the script; its errors would have failed it.
    EXPECT_EQ(log.find("\nE: "), std::string::npos) << log;

    auto field = [&](const std::string& name) {
        std::string value;
        RunProgram({"dpkg-deb", "--field", path, name}, {}, &value);
        return value.substr(0, value.find_last_not_of('\n') + 1);
    };
    EXPECT_EQ(field("Package"), "brevilune");
    EXPECT_EQ(field("Version"), BREV_VERSION);
    EXPECT_EQ(field("Architecture"), "amd64");
    EXPECT_EQ(field("Section"), "sound");
    EXPECT_FALSE(field("Maintainer").empty());
    // Found by dpkg-shlibdeps from the programs themselves.
    const std::string depends = field("Depends");
    for (const char* library : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libqt6dbus6", "libpulse0", "libasound2",
                                "libxcb1", "libudev1", "libc6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;

    TempDir root;
    ASSERT_EQ(RunProgram({"dpkg-deb", "-x", path, root.path()}, {}, &log), 0) << log;
    for (const char* file : {"usr/lib/brevilune/Brev", "usr/lib/brevilune/BrevSettings", "usr/lib/brevilune/BrevMeters",
                             "usr/lib/brevilune/BrevVolume", "usr/lib/brevilune/BrevVolCtrl",
                             "usr/lib/brevilune/brev-msgbox", "usr/lib/brevilune/Skins/Nocturne.ini",
                             "usr/lib/brevilune/Meter Skins/Nocturne.ini", "usr/lib/brevilune/Resources/Home.png",
                             "usr/share/applications/" BREV_APP_ID ".desktop",
                             "usr/share/applications/" BREV_APP_ID ".Settings.desktop",
                             "usr/share/metainfo/" BREV_APP_ID ".metainfo.xml",
                             "usr/share/icons/hicolor/48x48/apps/" BREV_APP_ID ".png",
                             "usr/share/man/man1/BrevVolCtrl.1.gz", "usr/share/doc/brevilune/copyright",
                             "usr/share/doc/brevilune/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(root.file(file))) << file;
    for (const char* program : kPrograms) {
        std::error_code ec;
        EXPECT_EQ(fs::read_symlink(root.file(std::string("usr/bin/") + program), ec).string(),
                  std::string("../lib/brevilune/") + program);
    }
    EXPECT_FALSE(fs::exists(root.file("usr/lib/brevilune/portable")));
    // Nothing points back into the build: no run path, no build folder.
    std::string dynamic;
    RunProgram({"readelf", "-d", root.file("usr/lib/brevilune/Brev")}, {}, &dynamic);
    EXPECT_EQ(dynamic.find("RUNPATH"), std::string::npos) << dynamic;
    EXPECT_EQ(dynamic.find("RPATH"), std::string::npos) << dynamic;
}

// The installed programs on a private desktop, the prefix closed for
// writing and the user's folders in a home of the test's own.
class InstalledDesktopTest : public InstallTest {
protected:
    void SetUp() override {
        InstallTest::SetUp();
        ASSERT_TRUE(s.Ready()) << "private X or sound server did not start";
        config = home.file("config");
        data = home.file("data");
        fs::create_directories(UserSkins());
        // Closed for writing, as a system folder is to its users.
        for (const auto& entry : fs::recursive_directory_iterator(I().prefix)) {
            if (entry.is_symlink()) continue;
            const bool runnable = (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
            ::chmod(entry.path().c_str(), entry.is_directory() || runnable ? 0555 : 0444);
        }
        ::chmod(I().prefix.c_str(), 0555);
    }
    void TearDown() override {
        if (agent) agent->Terminate();
        for (const auto& entry : fs::recursive_directory_iterator(I().prefix))
            if (entry.is_directory() && !entry.is_symlink()) ::chmod(entry.path().c_str(), 0755);
        ::chmod(I().prefix.c_str(), 0755);
    }
    [[nodiscard]] std::map<std::string, std::string> Env() const {
        auto env = s.Environment();
        env["XDG_CONFIG_HOME"] = config;
        env["XDG_DATA_HOME"] = data;
        env["HOME"] = home.path();
        return env;
    }
    [[nodiscard]] std::string UserSkins() const { return data + "/brevilune/Skins"; }
    [[nodiscard]] std::string UserSettings() const { return config + "/brevilune/Settings.ini"; }
    [[nodiscard]] std::string Setting(const char* key) const {
        return CIni(UserSettings().c_str()).ReadString("Settings", key, "");
    }
    bool StartAgent() {
        agent = std::make_unique<ChildProcess>(std::vector<std::string>{I().Bin("Brev")}, Env(), home.file("brev.log"));
        return agent->started() && WaitFor([&] { return s.AgentListening(); }, std::chrono::seconds(15));
    }
    int VolCtrl(const std::vector<std::string>& args, std::string* out = nullptr) const {
        std::vector<std::string> argv{I().Bin("BrevVolCtrl")};
        argv.insert(argv.end(), args.begin(), args.end());
        auto env = Env();
        env["DISPLAY"] = "";  // its message boxes go to standard error
        return RunProgram(argv, env, out);
    }
    [[nodiscard]] double TopLeft(const QImage& picture) const {
        const QImage region = s.ScreenRegion(0, 0, picture.width(), picture.height());
        return region.isNull() ? -1.0 : AgentSession::MatchShare(region, picture);
    }
    // Nothing drawn over the black root window there.
    [[nodiscard]] bool CornerBlank(QSize size) const {
        const QImage region = s.ScreenRegion(0, 0, size.width(), size.height());
        if (region.isNull()) return false;
        for (int y = 0; y < region.height(); ++y)
            for (int x = 0; x < region.width(); ++x)
                if ((region.pixel(x, y) & 0xFFFFFFu) != 0) return false;
        return true;
    }
    [[nodiscard]] QImage Picture(const std::string& relative) const {
        return QImage(QString::fromStdString(I().Lib("Skins/" + relative))).convertToFormat(QImage::Format_ARGB32);
    }

    AgentSession s;
    TempDir home;
    std::string config;
    std::string data;
    std::unique_ptr<ChildProcess> agent;
};

TEST_F(InstalledDesktopTest, TheAgentWritesItsSettingsInTheUsersFolderAndShowsTheFirstSkin) {
    ASSERT_TRUE(StartAgent()) << ReadFile(home.file("brev.log"));
    ASSERT_TRUE(WaitFor([&] { return Setting("SkinName") == "Daybreak.ini"; }, std::chrono::seconds(5)))
        << ReadFile(UserSettings());
    EXPECT_FALSE(fs::exists(I().Lib("Settings.ini")));
    EXPECT_FALSE(fs::exists(s.install.file("Settings.ini")));
    struct stat st {};
    ASSERT_EQ(::stat((config + "/brevilune").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const QImage daybreak = Picture("Daybreak/volume_back.png");
    ASSERT_FALSE(daybreak.isNull());
    // The start's greeting comes and goes (wholly: a change that comes
    // while a popup fades out does not bring it back), then the tool's
    // change shows.
    ASSERT_TRUE(WaitFor([&] { return TopLeft(daybreak) > 0.6; }, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitFor([&] { return CornerBlank(daybreak.size()); }, std::chrono::seconds(10)));
    // The session starts at 30 %, so 30 itself would change nothing to show.
    ASSERT_EQ(s.SinkPercent(), 30);
    ASSERT_EQ(VolCtrl({"-VU", "55"}), 0);
    EXPECT_TRUE(WaitFor([&] { return TopLeft(daybreak) > 0.6; }, std::chrono::seconds(5)))
        << "no volume popup after BrevVolCtrl -VU 55";
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() == 55; }, std::chrono::seconds(5)));

    // -HELP from the link finds the agent and its helper beside it.
    std::string out;
    EXPECT_EQ(VolCtrl({"-HELP"}, &out), 0) << out;
    EXPECT_NE(out.find("Syntax for Using Brev Volume Control"), std::string::npos) << out;

    // A second start finds the file and leaves it as it is.
    agent->Terminate();
    agent.reset();
    const std::string written = ReadFile(UserSettings());
    ASSERT_TRUE(StartAgent());
    EXPECT_EQ(ReadFile(UserSettings()), written);
}

// A home whose folders cannot be made (a file stands where the folder would
// go, which stops root as well as a user): the installed agent shows the
// first shipped skin's popups with its default settings, says once on
// standard error and once in a box that the settings cannot be saved,
// naming the folder, and writes nothing anywhere.
TEST_F(InstalledDesktopTest, WithAHomeThatCannotBeWrittenTheDefaultsShowAndTheAgentSaysSoOnce) {
    ASSERT_TRUE(WriteFile(home.file("blocked"), "a file, not a folder"));
    config = home.file("blocked/.config");
    data = home.file("blocked/.local/share");
    ASSERT_TRUE(StartAgent()) << ReadFile(home.file("brev.log"));
    std::string box;
    ASSERT_TRUE(WaitFor(
        [&] {
            return RunProgram({"xdotool", "search", "--onlyvisible", "--name", "^Brev$"}, {{"DISPLAY", s.x.display()}},
                              &box) == 0 &&
                   !box.empty();
        },
        std::chrono::seconds(10)))
        << "no box; " << ReadFile(home.file("brev.log"));
    s.x.Screenshot(std::string(BREV_BUILD_DIR) + "/tests/agent-settings-unsaved.png");
    const std::string said = "Brevilune cannot save its settings: the folder " + config + "/brevilune cannot be made";
    const std::string log = ReadFile(home.file("brev.log"));
    EXPECT_NE(log.find(said), std::string::npos) << log;
    EXPECT_EQ(log.find(said), log.rfind(said)) << "said more than once: " << log;
    // No window manager gives it the focus: the key goes to the box itself.
    RunProgram({"xdotool", "key", "--window", box.substr(0, box.find('\n')), "Return"}, {{"DISPLAY", s.x.display()}});
    EXPECT_TRUE(WaitFor([&] {
        std::string left;
        RunProgram({"xdotool", "search", "--onlyvisible", "--name", "^Brev$"}, {{"DISPLAY", s.x.display()}}, &left);
        return left.empty();
    })) << "the box stayed";

    const QImage daybreak = Picture("Daybreak/volume_back.png");
    ASSERT_FALSE(daybreak.isNull());
    ASSERT_TRUE(WaitFor([&] { return CornerBlank(daybreak.size()); }, std::chrono::seconds(10)));
    ASSERT_EQ(VolCtrl({"-VU", "55"}), 0);
    EXPECT_TRUE(WaitFor([&] { return TopLeft(daybreak) > 0.6; }, std::chrono::seconds(5)))
        << "no volume popup after BrevVolCtrl -VU 55";
    EXPECT_TRUE(agent->IsRunning());
    EXPECT_TRUE(fs::is_regular_file(home.file("blocked")));
    EXPECT_FALSE(fs::exists(I().Lib("Settings.ini")));
}

// Where the settings window's parts stand, in its own pixels.
constexpr QPoint kApply{440, 471};
constexpr QPoint kTabControl{33, 117};
constexpr QPoint kInsideSkinList{2 + 15 + 60, 30 + 28 + 60};

TEST_F(InstalledDesktopTest, AUserSkinIsListedWithTheShippedOnesAndCanBeChosen) {
    // "Aurora" is the user's own: Nocturne's file and pictures under a name
    // that comes first in the list.
    fs::copy_file(I().Lib("Skins/Nocturne.ini"), UserSkins() + "/Aurora.ini");
    fs::copy(I().Lib("Skins/Nocturne"), UserSkins() + "/Nocturne", fs::copy_options::recursive);
    ASSERT_TRUE(StartAgent()) << ReadFile(home.file("brev.log"));
    const QImage daybreak = Picture("Daybreak/volume_back.png");
    const QImage nocturne = Picture("Nocturne/volume_back.png");
    ASSERT_TRUE(WaitFor([&] { return TopLeft(daybreak) > 0.6; }, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitFor([&] { return CornerBlank(daybreak.size()); }, std::chrono::seconds(10)));

    // The tray menu's "Change Skin" starts the installed settings program.
    ASSERT_TRUE(s.PostToAgent(WM_COMMAND, agent::ID_CHANGE_SKIN));
    auto xdo = [&](const std::vector<std::string>& args, std::string* out = nullptr) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, {{"DISPLAY", s.x.display()}}, out);
    };
    std::string id;
    ASSERT_TRUE(WaitFor(
        [&] {
            id.clear();
            return xdo({"search", "--onlyvisible", "--name", "^Brevilune Settings$"}, &id) == 0 && !id.empty();
        },
        std::chrono::seconds(15)))
        << "no settings window";
    id = id.substr(0, id.find('\n'));
    std::string geometry;
    ASSERT_EQ(xdo({"getwindowgeometry", "--shell", id}, &geometry), 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(geometry, m, std::regex("X=(-?\\d+)\\s+Y=(-?\\d+)")));
    const QPoint window(std::stoi(m[1]), std::stoi(m[2]));
    auto click = [&](QPoint at) {
        xdo({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
    };
    // The list's first line is the user's skin: Home picks it. Opening the
    // window writes nothing, so the choice below is the first write.
    EXPECT_EQ(Setting("SkinCurSel"), "");
    // On a loaded machine the first click can come before the list takes
    // the focus: click and press Home again until the choice is written.
    const auto chosen = [&] { return Setting("SkinName") == "Aurora.ini" && Setting("SkinCurSel") == "0"; };
    for (int attempt = 0; attempt < 10 && !chosen(); ++attempt) {
        click(window + kTabControl + kInsideSkinList);
        xdo({"key", "Home"});
        WaitFor(chosen, std::chrono::seconds(3));
    }
    ASSERT_TRUE(chosen()) << ReadFile(UserSettings());
    click(window + kApply);
    // The agent reloads with the user's skin and greets with its picture.
    EXPECT_TRUE(WaitFor([&] { return TopLeft(nocturne) > 0.6; }, std::chrono::seconds(10)))
        << "the user's skin did not show";
    EXPECT_FALSE(fs::exists(I().Lib("Settings.ini")));
}

}  // namespace
}  // namespace brev::test
