#pragma once
// A private Wayland desktop for integration tests: sway on its headless
// backend with the pixman renderer, optionally with XWayland, on a runtime
// folder of its own. sway refuses to run as root, so when the tests run as
// root it runs as an unprivileged user of their own (created when missing);
// the programs under test stay the tests' own processes and reach it
// through the socket's full path (and, with XWayland, an X access entry
// for the tests' user). The screen is read with grim.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>

#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/process/test_user.h"

namespace brev::test {

struct SwayOptions {
    int width = 1024;  // the first output, HEADLESS-1, at 0,0
    int height = 768;
    bool xwayland = false;
};

class SwayServer {
public:
    // Starts sway and waits until it accepts clients (and, with XWayland,
    // until its X server answers); started() tells whether that worked.
    explicit SwayServer(SwayOptions options = {});
    ~SwayServer();
    SwayServer(const SwayServer&) = delete;
    SwayServer& operator=(const SwayServer&) = delete;

    [[nodiscard]] bool started() const { return !m_wayland.empty(); }
    // The compositor's socket as a full path, for WAYLAND_DISPLAY.
    [[nodiscard]] const std::string& WaylandDisplay() const { return m_wayland; }
    // XWayland's ":N"; empty without XWayland.
    [[nodiscard]] const std::string& XDisplay() const { return m_x; }
    // What a client needs to reach it: WAYLAND_DISPLAY, SWAYSOCK and
    // DISPLAY (empty without XWayland: removed).
    [[nodiscard]] std::map<std::string, std::string> ClientEnvironment() const;

    // swaymsg against this sway; its exit status, its output into `output`.
    int Swaymsg(const std::vector<std::string>& args, std::string* output = nullptr) const;
    // Adds a headless output of width × height to the right of the others;
    // its name ("HEADLESS-2"), or empty when that failed.
    std::string CreateOutput(int width, int height);
    // The outputs by name with their places in the layout.
    struct Output {
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;
        bool focused = false;
    };
    [[nodiscard]] std::vector<Output> Outputs() const;

    // The window of process `pid` as sway's tree shows it: its shell
    // ("xdg_shell", "xwayland"), its title and where its own pixels stand.
    struct View {
        std::string shell;
        std::string title;
        QRect content;
    };
    [[nodiscard]] std::optional<View> ViewOf(int pid) const;

    // The screen as the compositor shows it, in layout coordinates; null
    // when grim could not read it.
    [[nodiscard]] QImage Grab(int x, int y, int width, int height) const;
    // The whole layout into a PNG file; TRUE on success.
    bool Screenshot(const std::string& pngPath) const;

    // Runs `argv` as a client of this compositor (wtype, wob, ...) with
    // its environment plus `env`.
    [[nodiscard]] ChildProcess Spawn(const std::vector<std::string>& argv,
                                     const std::map<std::string, std::string>& env = {},
                                     const std::string& logFile = {}) const;
    int Run(const std::vector<std::string>& argv, std::string* output = nullptr) const;

    [[nodiscard]] std::string Log() const;

private:
    SwayOptions m_options;
    std::optional<TestUser> m_user;
    std::optional<UserOwnedDir> m_dir;  // its XDG_RUNTIME_DIR and config
    TempDir m_logs;
    ChildProcess m_process;
    std::string m_wayland;
    std::string m_sock;
    std::string m_x;
    int m_outputsMade = 0;
};

// ASAN_OPTIONS for a program the tests run on a Wayland compositor under
// the sanitizers (see ClientEnvironment); nothing outside them.
[[nodiscard]] std::optional<std::string> WaylandClientAsanOptions();

}  // namespace brev::test
