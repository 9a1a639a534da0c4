/*
 * Starts a private sway and answers questions about it for tests. The constructor writes a config
 * and a ready script into a folder owned by the test user, then starts sway as that user. It waits
 * for the script's sockets file and reads WAYLAND_DISPLAY, SWAYSOCK and DISPLAY from it. m_wayland
 * is set only as the constructor's last step, so any earlier failure leaves started() false. Later
 * calls reach sway through those values: Swaymsg talks to its IPC socket, Outputs, CreateOutput
 * and ViewOf parse its JSON replies, and Grab, Screenshot, Spawn and Run start clients with
 * ClientEnvironment. The destructor terminates sway.
 */
#include "tests/support/wayland/sway_server.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace brev::test {

namespace {

// Run by sway once it accepts clients: writes where its sockets are, and
// with XWayland first lets the tests' own user into its X server (which
// otherwise admits its own user only). Written last by a rename, so a
// reader sees all of it or nothing.
constexpr char kReadyScript[] = R"(#!/bin/sh
out="$1"
if [ -n "$DISPLAY" ] && [ -n "$2" ]; then
    xhost "+si:localuser:$2" >/dev/null 2>&1 || exit 1
fi
printf 'WAYLAND_DISPLAY=%s\nSWAYSOCK=%s\nDISPLAY=%s\n' "$WAYLAND_DISPLAY" "$SWAYSOCK" "$DISPLAY" > "$out.part"
mv "$out.part" "$out"
)";

// X servers keep their sockets in /tmp/.X11-unix, which must be root's and
// open to all (sticky), or XWayland made by another user leaves it theirs.
void PrepareXSocketFolder() {
    // Only root can create or repair a folder that root owns; any other user leaves the folder as
    // it is.
    if (::geteuid() != 0) return;
    ::mkdir("/tmp/.X11-unix", 01777);
    // lstat does not follow a symlink at that path. chmod runs only on a real directory owned by
    // root, because mkdir's mode is reduced by the umask and mkdir changes nothing when the folder
    // already exists.
    struct stat st {};
    if (::lstat("/tmp/.X11-unix", &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == 0) ::chmod("/tmp/.X11-unix", 01777);
}

// Splits each line at its first '=', so a value may itself contain '='. Lines without '=' are
// skipped, and a repeated key keeps its last value; "DISPLAY=:1" gives DISPLAY → ":1".
std::map<std::string, std::string> ReadVariables(const std::string& text) {
    std::map<std::string, std::string> vars;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) vars[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return vars;
}

// Empty when id fails; otherwise trailing newlines and spaces are stripped, so "tester\n" becomes
// "tester".
std::string NameOfThisUser() {
    std::string out;
    if (RunProgram({"id", "-un"}, {}, &out) != 0) return {};
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace

// Each early return below leaves m_wayland empty, which is what started() reports.
SwayServer::SwayServer(SwayOptions options) : m_options(options), m_user(UnprivilegedTestUser()) {
    if (!m_user) return;
    m_dir.emplace(*m_user);
    if (m_dir->path().empty()) return;
    if (m_options.xwayland) PrepareXSocketFolder();
    // The exec line hands the ready script the sockets path as $1 and, when the user was switched,
    // this process's user name as $2 for xhost. An empty $2 makes the script skip xhost.
    const std::string config = "output HEADLESS-1 resolution " + std::to_string(m_options.width) + "x" +
                               std::to_string(m_options.height) + " position 0 0\n" +
                               (m_options.xwayland ? "xwayland enable\n" : "xwayland disable\n") +
                               "exec sh " + m_dir->file("ready.sh") + " " + m_dir->file("sockets") + " " +
                               (m_user->switched ? NameOfThisUser() : std::string()) + "\n";
    if (!m_dir->Write("config", config) || !m_dir->Write("ready.sh", kReadyScript)) return;
    // XDG_RUNTIME_DIR points at the private folder, so sway's sockets are created there and not in
    // a shared runtime folder.
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + m_dir->path(), "WLR_BACKENDS=headless",
                                          "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"};
    m_process = ChildProcess(m_user->Command({"sway", "-c", m_dir->file("config")}, env), {},
                             m_logs.file("sway.log"));
    if (!m_process.started()) return;
    const std::string sockets = m_dir->file("sockets");
    // The wait also ends if sway exits. The IsRunning check after it separates a dead sway from a
    // sockets file that appeared. Because the script writes the file by rename, a readable file is
    // a complete one.
    if (!WaitFor([&] { return ::access(sockets.c_str(), R_OK) == 0 || !m_process.IsRunning(); },
                 std::chrono::seconds(20)) ||
        !m_process.IsRunning()) {
        return;
    }
    const auto vars = ReadVariables(ReadFile(sockets));
    // A key missing from the file reads as an empty string.
    const auto at = [&](const char* name) {
        const auto it = vars.find(name);
        return it == vars.end() ? std::string() : it->second;
    };
    m_sock = at("SWAYSOCK");
    // DISPLAY is kept only when XWayland was asked for.
    m_x = m_options.xwayland ? at("DISPLAY") : std::string();
    const std::string wayland = at("WAYLAND_DISPLAY");
    // Without a Wayland socket, or without an X display when XWayland was asked for, the server
    // counts as not started.
    if (wayland.empty() || (m_options.xwayland && m_x.empty())) return;
    // A relative socket name is joined to the runtime folder, so "wayland-1" becomes
    // <dir>/wayland-1. Clients run without that XDG_RUNTIME_DIR and need the full path.
    m_wayland = wayland.front() == '/' ? wayland : m_dir->file(wayland);
}

// Stops sway when the server object goes away.
SwayServer::~SwayServer() { m_process.Terminate(); }

std::map<std::string, std::string> SwayServer::ClientEnvironment() const {
    std::map<std::string, std::string> env{{"WAYLAND_DISPLAY", m_wayland}, {"SWAYSOCK", m_sock}, {"DISPLAY", m_x}};
    if (const auto asan = WaylandClientAsanOptions()) env["ASAN_OPTIONS"] = *asan;
    return env;
}

// Nothing when ASAN_OPTIONS is unset or empty. Otherwise the option is appended, so
// "detect_leaks=1" becomes "detect_leaks=1:fast_unwind_on_malloc=0".
std::optional<std::string> WaylandClientAsanOptions() {
    // Qt's Wayland plugin never destroys the compositor globals it binds,
    // which the leak checker's suppressions name by Qt's library. Its fast
    // unwinder stops inside libwayland-client (built without frame
    // pointers) and never sees Qt, so programs on a test compositor unwind
    // fully: a Wayland object of our own left behind still fails the run.
    const char* asan = std::getenv("ASAN_OPTIONS");
    if (asan == nullptr || *asan == '\0') return std::nullopt;
    return std::string(asan) + ":fast_unwind_on_malloc=0";
}

// -s aims swaymsg at this sway's IPC socket. The call runs with an empty environment map and a
// 10-second limit.
int SwayServer::Swaymsg(const std::vector<std::string>& args, std::string* output) const {
    std::vector<std::string> argv{"swaymsg", "-s", m_sock};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, {}, output, std::chrono::seconds(10));
}

// -r asks for raw JSON. A failed call gives no outputs, and so does a reply that is not a JSON
// array, since array() of it is empty.
std::vector<SwayServer::Output> SwayServer::Outputs() const {
    std::string out;
    std::vector<Output> outputs;
    if (Swaymsg({"-r", "-t", "get_outputs"}, &out) != 0) return outputs;
    const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(out)).array();
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        const QJsonObject rect = o.value("rect").toObject();
        outputs.push_back({o.value("name").toString().toStdString(), rect.value("x").toInt(), rect.value("y").toInt(),
                           rect.value("width").toInt(), rect.value("height").toInt(), o.value("focused").toBool()});
    }
    return outputs;
}

// New outputs go right of the rightmost edge: one output at x 0 with width 1024 gives right =
// 1024, so the new one sits at 1024,0. The name is found by polling for an output absent from the
// `before` list.
std::string SwayServer::CreateOutput(int width, int height) {
    const auto before = Outputs();
    int right = 0;
    for (const Output& o : before) right = std::max(right, o.x + o.width);
    if (Swaymsg({"create_output"}) != 0) return {};
    std::string name;
    WaitFor([&] {
        for (const Output& o : Outputs()) {
            bool known = false;
            for (const Output& b : before) known = known || b.name == o.name;
            if (!known) name = o.name;
        }
        return !name.empty();
    });
    if (name.empty()) return {};
    const std::string mode = std::to_string(width) + "x" + std::to_string(height);
    if (Swaymsg({"output", name, "resolution", mode, "position", std::to_string(right), "0"}) != 0) return {};
    // Polls until sway reports the new output at right,0 with the asked width and height.
    WaitFor([&] {
        for (const Output& o : Outputs())
            if (o.name == name) return o.x == right && o.width == width && o.height == height;
        return false;
    });
    ++m_outputsMade;
    return name;
}

// Walks the whole tree through "nodes" and "floating_nodes". A node matches when its pid is `pid`
// and it has a "shell" key; a later match overwrites an earlier one.
std::optional<SwayServer::View> SwayServer::ViewOf(int pid) const {
    std::string out;
    if (Swaymsg({"-r", "-t", "get_tree"}, &out) != 0) return std::nullopt;
    std::optional<View> found;
    // std::function lets the lambda call itself for the children.
    const std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
        if (node.value("pid").toInt() == pid && node.contains("shell")) {
            const QJsonObject rect = node.value("rect").toObject();
            const QJsonObject inside = node.value("window_rect").toObject();
            // The content's origin is the container's rect plus window_rect's offset, and its size
            // is window_rect's. For rect 100,50 and window_rect 2,30 640x480 this gives QRect(102,
            // 80, 640, 480).
            found = View{node.value("shell").toString().toStdString(), node.value("name").toString().toStdString(),
                         QRect(rect.value("x").toInt() + inside.value("x").toInt(),
                               rect.value("y").toInt() + inside.value("y").toInt(), inside.value("width").toInt(),
                               inside.value("height").toInt())};
        }
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue& child : node.value(children).toArray()) walk(child.toObject());
    };
    walk(QJsonDocument::fromJson(QByteArray::fromStdString(out)).object());
    return found;
}

QImage SwayServer::Grab(int x, int y, int width, int height) const {
    if (!started()) return {};
    // Each grab writes into a fresh temporary folder.
    const TempDir dir;
    const std::string file = dir.file("grab.ppm");
    // grim's geometry form is "x,y wxh", for example "0,0 200x100".
    const std::string region =
        std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height);
    // Run passes the client environment, so grim reads this compositor's screen.
    if (Run({"grim", "-g", region, "-t", "ppm", file}) != 0) return {};
    QImage image(QString::fromStdString(file), "PPM");
    // An image of any other size than asked counts as a failure.
    if (image.size() != QSize(width, height)) return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

bool SwayServer::Screenshot(const std::string& pngPath) const {
    return started() && Run({"grim", "-t", "png", pngPath}) == 0;
}

ChildProcess SwayServer::Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                               const std::string& logFile) const {
    auto all = ClientEnvironment();
    for (const auto& [k, v] : env) all[k] = v;
    return ChildProcess(argv, all, logFile.empty() ? m_logs.file("clients.log") : logFile);
}

int SwayServer::Run(const std::vector<std::string>& argv, std::string* output) const {
    return RunProgram(argv, ClientEnvironment(), output, std::chrono::seconds(10));
}

// The contents of sway's own log, as written so far.
std::string SwayServer::Log() const { return ReadFile(m_logs.file("sway.log")); }

}  // namespace brev::test
