// On a Wayland desktop that gives the popups no way to stand where they
// must (weston: no layer shell, and no XWayland here), each program that
// shows them says why on standard error and opens a box of the desktop's
// own, a Wayland window with its name, rather than a silent nothing or
// popups as ordinary windows. (Weston's headless desktop has no keyboard
// to close the box with; the status each program ends with once it is
// closed is the choice's, which the layer choice table checks.)

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/agent/agent_session.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {
namespace {

// Weston on its headless backend, on a runtime folder of its own.
class Weston {
public:
    Weston() {
        ::chmod(m_dir.path().c_str(), 0700);
        m_process = ChildProcess({"weston", "--backend=headless-backend.so", "--socket=wayland-test", "--idle-time=0"},
                                 {{"XDG_RUNTIME_DIR", m_dir.path()}}, m_dir.file("weston.log"));
        WaitFor([&] { return ::access(socket().c_str(), F_OK) == 0 || !m_process.IsRunning(); }, std::chrono::seconds(15));
    }
    [[nodiscard]] bool started() { return m_process.IsRunning() && ::access(socket().c_str(), F_OK) == 0; }
    [[nodiscard]] std::string socket() const { return m_dir.file("wayland-test"); }
    [[nodiscard]] std::string Log() const { return ReadFile(m_dir.file("weston.log")); }

private:
    TempDir m_dir;
    ChildProcess m_process;
};

TEST(NoWayToShowTest, EachProgramSaysWhyAndOpensABox) {
    Weston weston;
    ASSERT_TRUE(weston.started()) << weston.Log();
    AgentSession s;  // the installation and the sound server; its X server stays unused
    ASSERT_TRUE(s.Ready());
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n[Meter_Settings]\nSkinName=Classic.ini\n");
    auto env = s.Environment();
    env["DISPLAY"] = "";
    env["QT_QPA_PLATFORM"] = "";
    env["WAYLAND_DISPLAY"] = weston.socket();
    if (const auto asan = WaylandClientAsanOptions()) env["ASAN_OPTIONS"] = *asan;
    // Every request the programs send, on standard error: the box's window.
    env["WAYLAND_DEBUG"] = "client";
    for (const char* name : {"Brev", "BrevMeters", "BrevVolume"}) {
        SCOPED_TRACE(name);
        const std::string log = s.install.file(std::string(name) + ".log");
        ChildProcess program({s.install.file(name)}, env, log);
        ASSERT_TRUE(program.started());
        const std::string title = std::string("set_title(\"") + name + "\")";
        EXPECT_TRUE(WaitFor(
            [&] {
                const std::string text = ReadFile(log);
                return text.find("xdg_toplevel@") != std::string::npos && text.find(title) != std::string::npos;
            },
            std::chrono::seconds(15)))
            << "no box";
        const std::string text = ReadFile(log);
        EXPECT_NE(text.find("offers no layer shell"), std::string::npos) << text.substr(0, 4000);
        // The box is its only window: no popup became an ordinary one.
        std::size_t windows = 0;
        for (std::size_t at = text.find("get_toplevel("); at != std::string::npos; at = text.find("get_toplevel(", at + 1))
            ++windows;
        EXPECT_EQ(windows, 1u);
        EXPECT_TRUE(program.IsRunning()) << "it ended before the box was closed";
        program.Terminate();
    }
}

}  // namespace
}  // namespace brev::test
