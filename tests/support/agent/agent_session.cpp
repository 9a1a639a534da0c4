/*
 * Builds a private desktop for the real Brev programs and lets a test drive and observe it. A
 * constructor starts either an X server or headless sway, then Prepare starts PulseAudio and fills
 * a temporary install folder: copies of the programs marked portable, links to the shipped skin
 * folders, and a runtime folder. Ready() turns true only at the end of Prepare. Environment()
 * gives every spawned program the same display, sound, runtime folder and bus addresses. The
 * public fields sessionBus, systemBus, agentWrapper and qtPlatform are read only when a program is
 * spawned, so set them before StartAgent or SpawnMeters. Results are read back as screen pictures,
 * OCR text, pixel match shares and the sink volume.
 */
#include "tests/support/agent/agent_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QColor>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/ipc/peer_windows.h"
#include "tests/support/process/scoped_env.h"

namespace brev::test {

namespace fs = std::filesystem;

// If the X server fails, Prepare never runs and Ready() stays false.
AgentSession::AgentSession(XServerKind kind) : x(kWidth, kHeight, kind) {
    if (!x.started()) {
        std::fprintf(stderr, "the X server did not start\n");
        return;
    }
    Prepare();
}

// The entries in `environment` are copied into Environment() last, so they override any variable
// set there.
AgentSession::AgentSession(int width, int height, std::map<std::string, std::string> environment)
    : x(width, height, XServerKind::Xvfb), m_environment(std::move(environment)) {
    if (!x.started()) {
        std::fprintf(stderr, "the X server did not start\n");
        return;
    }
    Prepare();
}

// The X server is built with XServerKind::None here; if sway fails, Ready() stays false.
AgentSession::AgentSession(Sway desktop)
    : x(kWidth, kHeight, XServerKind::None),
      sway(std::make_unique<SwayServer>(SwayOptions{kWidth, kHeight, desktop == Sway::WithXWayland})) {
    if (!sway->started()) {
        std::fprintf(stderr, "sway did not start: %s\n", sway->Log().c_str());
        return;
    }
    Prepare();
}

// Errors from copying and linking are collected in `ec` and ignored; a missing copy shows up later
// as a program that does not start.
void AgentSession::Prepare() {
    if (!pulse.Start()) {
        std::fprintf(stderr, "pulseaudio did not start: %s\n", pulse.Log().c_str());
        return;
    }
    // The programs read Settings.ini and Skins/ beside themselves when their
    // folder is marked portable, so each session gets its own marked copy of
    // the programs and a link to the skins.
    std::error_code ec;
    for (const char* program : {"Brev", "BrevVolCtrl", "BrevVolume", "BrevMeters", "brev-msgbox", "BrevSettings"}) {
        fs::copy_file(std::string(BREV_INSTALL_DIR) + "/" + program, install.file(program), ec);
    }
    for (const char* folder : {"Skins", "Meter Skins", "Resources"}) {
        fs::create_directory_symlink(std::string(BREV_INSTALL_DIR) + "/" + folder, install.file(folder), ec);
    }
    // An empty file named "portable" is the marker that makes the programs read Settings.ini and
    // Skins/ beside themselves.
    WriteFile(install.file("portable"), "");
    // The folder is made with mode 0700 and becomes XDG_RUNTIME_DIR for the programs and for the
    // window lookups in PostToWindow and FindsWindow.
    runtimeDir = install.file("runtime");
    ::mkdir(runtimeDir.c_str(), 0700);
    // The session is ready only when the sink is set to a known 30%, so SinkPercent() reads 30
    // before any test changes it.
    m_ready = pulse.Pactl({"set-sink-volume", pulse.SinkName(), "30%"}) == 0;
}

AgentSession::~AgentSession() {
    if (agent) agent->Terminate();
}

// Variables are applied in layers, and later ones win: PulseAudio's first, then X and runtime,
// then sway's client variables, then the bus addresses, and the constructor's `environment` last.
std::map<std::string, std::string> AgentSession::Environment() const {
    auto env = pulse.Environment();
    env["DISPLAY"] = x.display();
    env["XDG_RUNTIME_DIR"] = runtimeDir;
    env["QT_QPA_PLATFORM"] = "xcb";
    // WAYLAND_DISPLAY is emptied, so programs use only the private X server unless sway's client
    // environment sets it again.
    env["WAYLAND_DISPLAY"] = "";
    if (sway) {
        // The programs choose their platform as on a user's Wayland desktop.
        for (const auto& [k, v] : sway->ClientEnvironment()) env[k] = v;
        // On sway an empty qtPlatform leaves QT_QPA_PLATFORM empty rather than "xcb".
        env["QT_QPA_PLATFORM"] = qtPlatform;
    }
    // No socket is ever created at this path, so a program connecting to the session bus finds
    // nothing there.
    env["DBUS_SESSION_BUS_ADDRESS"] = sessionBus.empty() ? "unix:path=" + install.file("no-session-bus") : sessionBus;
    // Never the machine's system bus (power status and actions): a private
    // one or none.
    env["DBUS_SYSTEM_BUS_ADDRESS"] = systemBus.empty() ? "unix:path=" + install.file("no-system-bus") : systemBus;
    // Power actions go to the private bus or nowhere, never the machine's.
    env["BREVILUNE_TEST_RUN"] = "1";
    // The agent's own profile (the CD/DVD drive table) stays in the session.
    env["XDG_CONFIG_HOME"] = install.file("config");
    for (const auto& [k, v] : m_environment) env[k] = v;
    return env;
}

// Any "NotifyBattery" text, in any section, leaves the text as given. Otherwise "Volume=5\n"
// becomes "[Settings]\nNotifyBattery=0\nVolume=5\n", and in text that holds "[Settings]\n" the
// line goes right after that header.
void AgentSession::WriteSettings(const std::string& text) const {
    std::string settings = text;
    const std::string section = "[Settings]\n";
    if (settings.find("NotifyBattery") == std::string::npos) {
        const auto at = settings.find(section);
        if (at == std::string::npos) settings = section + "NotifyBattery=0\n" + settings;
        else settings.insert(at + section.size(), "NotifyBattery=0\n");
    }
    WriteFile(install.file("Settings.ini"), settings);
}

// The replacement happens only while Skins is still a link. A second call finds a real folder and
// returns it unchanged, keeping files the test wrote.
std::string AgentSession::OwnSkinsFolder() const {
    const std::string folder = install.file("Skins");
    std::error_code ec;
    if (fs::is_symlink(folder, ec)) {
        fs::remove(folder, ec);
        fs::create_directory(folder, ec);
        for (const auto& entry : fs::directory_iterator(std::string(BREV_INSTALL_DIR) + "/Skins", ec))
            fs::create_symlink(entry.path(), fs::path(folder) / entry.path().filename(), ec);
    }
    return folder;
}

// The wrapper's arguments come first and the Brev path last. Output goes to brev.log in the
// install folder.
std::unique_ptr<ChildProcess> AgentSession::SpawnAgent() const {
    std::vector<std::string> argv = agentWrapper;
    argv.push_back(install.file("Brev"));
    return std::make_unique<ChildProcess>(argv, Environment(), install.file("brev.log"));
}

// The agent counts as listening once this entry exists in the session's runtime folder.
bool AgentSession::AgentListening() const {
    return fs::exists(runtimeDir + "/brevilune/%2332770~Brev3.0");
}

// Any previous `agent` is replaced. This waits up to 15 seconds for AgentListening.
bool AgentSession::StartAgent() {
    agent = SpawnAgent();
    return agent->started() && WaitFor([&] { return AgentListening(); }, std::chrono::seconds(15));
}

// Runs BrevVolCtrl to completion and returns its exit status; `output`, when given, receives what
// it printed.
int AgentSession::VolCtrl(const std::vector<std::string>& args, std::string* output) const {
    std::vector<std::string> argv{install.file("BrevVolCtrl")};
    argv.insert(argv.end(), args.begin(), args.end());
    auto env = Environment();
    env["DISPLAY"] = "";  // its message boxes go to standard error
    return RunProgram(argv, env, output);
}

bool AgentSession::PostToAgent(unsigned message, long long wParam) const {
    return PostToWindow("Brev3.0", message, wParam);
}

// XDG_RUNTIME_DIR is pointed at this session's runtime folder while SocketPeerWindows looks up the
// title. The result is false when no window has that title or the post fails.
bool AgentSession::PostToWindow(const std::string& title, unsigned message, long long wParam) const {
    const ScopedEnv sessionsFolder("XDG_RUNTIME_DIR", runtimeDir.c_str());
    SocketPeerWindows peers;
    const HWND wnd = peers.FindWindowA(nullptr, title.c_str());
    return wnd && peers.PostMessageA(wnd, message, static_cast<WPARAM>(wParam), 0);
}

bool AgentSession::FindsWindow(const std::string& title) const {
    const ScopedEnv sessionsFolder("XDG_RUNTIME_DIR", runtimeDir.c_str());
    SocketPeerWindows peers;
    return peers.FindWindowA(nullptr, title.c_str()) != nullptr;
}

std::unique_ptr<ChildProcess> AgentSession::SpawnMeters() const {
    return std::make_unique<ChildProcess>(std::vector<std::string>{install.file("BrevMeters")}, Environment(),
                                          install.file("meters.log"));
}

// PulseAudio's full volume is 65536, so only the first channel is read: 19661 gives lround(30.0) =
// 30. The result is -1 when no volumes can be read.
int AgentSession::SinkPercent() const {
    const auto v = pulse.SinkVolumes();
    if (!v || v->empty()) return -1;
    return static_cast<int>(std::lround(static_cast<double>(v->front()) * 100.0 / 65536.0));
}

// Sway grabs directly. On X the grab is tried up to three times; if all fail, a null QImage comes
// back. Each pixel gets full alpha ORed in, so the picture is opaque RGB32.
QImage AgentSession::ScreenRegion(int left, int top, int width, int height) const {
    if (sway) return sway->Grab(left, top, width, height);
    // A read can fail while windows are being mapped; that is no picture,
    // never an empty screen.
    std::optional<RootImage> grab;
    for (int attempt = 0; attempt < 3 && !grab; ++attempt) grab = x.Grab(left, top, width, height);
    if (!grab) return {};
    QImage image(grab->width, grab->height, QImage::Format_RGB32);
    for (int yy = 0; yy < grab->height; ++yy)
        for (int xx = 0; xx < grab->width; ++xx) image.setPixel(xx, yy, 0xFF000000u | grab->At(xx, yy));
    return image;
}

// Converted to ARGB32 so that MatchShare can test each pixel's alpha; a missing file gives a null
// image.
QImage AgentSession::SkinPicture(const std::string& relative) {
    return QImage(QString::fromStdString(std::string(BREV_INSTALL_DIR) + "/Skins/" + relative))
        .convertToFormat(QImage::Format_ARGB32);
}

// The region is enlarged threefold and made grey. Tesseract reads it with --psm 7 (one text line)
// and one thread, writes line.txt, and trailing newlines, spaces and form feeds are dropped. A
// null region, failed save or nonzero exit gives "".
std::string AgentSession::ReadText(const QImage& region) {
    if (region.isNull()) return {};
    const TempDir dir;
    const std::string file = dir.file("line.png");
    // Small light-on-dark text reads far better enlarged and inverted.
    QImage big = region.scaled(region.width() * 3, region.height() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_Grayscale8);
    if (big.isNull() || !big.save(QString::fromStdString(file))) return {};
    // Into a file: tesseract's own remarks go to the same output as its text.
    std::string log;
    if (RunProgram({"tesseract", file, dir.file("line"), "--psm", "7"}, {{"OMP_THREAD_LIMIT", "1"}}, &log) != 0) return {};
    std::string out = ReadFile(dir.file("line.txt"));
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '\f')) out.pop_back();
    return out;
}

QImage AgentSession::MeterSkinPicture(const std::string& relative) {
    return QImage(QString::fromStdString(std::string(BREV_INSTALL_DIR) + "/Meter Skins/" + relative))
        .convertToFormat(QImage::Format_ARGB32);
}

// The corner is taken from kWidth × kHeight: a 300 × 92 popup gives left 724, top 676.
QImage AgentSession::BottomRight(int width, int height) const {
    return ScreenRegion(kWidth - width, kHeight - height, width, height);
}

// Only fully opaque picture pixels count, and each channel may differ by up to 8. With 1000 opaque
// pixels and 950 within tolerance, the result is 0.95.
double AgentSession::MatchShare(const QImage& screen, const QImage& picture) {
    if (screen.size() != picture.size()) return 0.0;
    int opaque = 0;
    int matching = 0;
    for (int yy = 0; yy < picture.height(); ++yy) {
        for (int xx = 0; xx < picture.width(); ++xx) {
            const QRgb p = picture.pixel(xx, yy);
            if (qAlpha(p) != 255) continue;
            ++opaque;
            const QRgb s = screen.pixel(xx, yy);
            if (std::abs(qRed(p) - qRed(s)) <= 8 && std::abs(qGreen(p) - qGreen(s)) <= 8 &&
                std::abs(qBlue(p) - qBlue(s)) <= 8)
                ++matching;
        }
    }
    return opaque == 0 ? 0.0 : static_cast<double>(matching) / opaque;
}

}  // namespace brev::test
