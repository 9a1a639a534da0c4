// Where BrevVolCtrl's messages go: to a terminal when one reads its standard
// error, so a script never waits on a box; in a message box otherwise, as
// when a desktop key binding starts it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "tests/integration/ipc/receiver_fixture.h"
#include "tests/support/xserver/xvfb_server.h"

extern char** environ;

namespace brev::test {
namespace {

struct TerminalRun {
    bool ended = false;  // false: still waiting when the test gave up on it
    int status = -1;
    std::string text;    // what the terminal showed
};

// Runs a program with its standard output and error on a new terminal.
TerminalRun RunOnTerminal(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                          std::chrono::seconds limit = std::chrono::seconds(20)) {
    TerminalRun run;
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return run;
    // Everything the child needs is made before the fork.
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
        const std::string kv(*e);
        const auto eq = kv.find('=');
        if (eq != std::string::npos) all[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : env) {
        if (v.empty()) all.erase(k);
        else all[k] = v;
    }
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : all) envStrings.push_back(k + "=" + v);
    std::vector<char*> cenv;
    for (auto& e : envStrings) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> cargv;
    for (auto& a : args) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        ::dup2(devNull, 0);
        ::dup2(slave, 1);
        ::dup2(slave, 2);
        ::execve(cargv[0], cargv.data(), cenv.data());
        ::_exit(127);
    }
    ::close(slave);
    ::close(devNull);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0) {
            char buf[4096];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) run.text.append(buf, static_cast<std::size_t>(n));
        }
        int status = 0;
        if (!run.ended && ::waitpid(pid, &status, WNOHANG) == pid) {
            run.ended = true;
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (run.ended) {
            // What is still buffered in the terminal, up to its hang-up.
            char buf[4096];
            ssize_t n = 0;
            while ((n = ::read(master, buf, sizeof buf)) > 0) run.text.append(buf, static_cast<std::size_t>(n));
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            break;
        }
    }
    ::close(master);
    return run;
}

struct VolCtrlTerminalTest : ReceiverFixture {
    XvfbServer x{640, 480};
    void SetUp() override {
        ReceiverFixture::SetUp();
        ASSERT_TRUE(x.started());
    }
    // The tool's environment on a desktop: a display a box could open on.
    std::map<std::string, std::string> Desktop() const {
        auto e = env;
        e["DISPLAY"] = x.display();
        e["QT_QPA_PLATFORM"] = "xcb";
        return e;
    }
    bool BoxOnScreen() const {
        std::string out;
        return RunProgram({"xdotool", "search", "--name", "^BrevVolCtrl$"}, {{"DISPLAY", x.display()}}, &out) == 0 &&
               !out.empty();
    }
};

TEST_F(VolCtrlTerminalTest, OnATerminalTheMessagesGoThereAndNoBoxWaits) {
    {
        SCOPED_TRACE("no agent");
        const TerminalRun run = RunOnTerminal({BREV_VOLCTRL, "-VM"}, Desktop());
        ASSERT_TRUE(run.ended) << "it waited on a box nobody sees";
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.text.find("Couldn't find Brevilune Running in Background!"), std::string::npos) << run.text;
    }
    auto receiver = StartReceiver();
    struct Case {
        const char* arg;
        int status;
    };
    for (const Case c : {Case{"-HELP", 0}, Case{"", 1}}) {
        SCOPED_TRACE(c.arg);
        std::vector<std::string> argv{BREV_VOLCTRL};
        if (*c.arg) argv.emplace_back(c.arg);
        const TerminalRun run = RunOnTerminal(argv, Desktop());
        ASSERT_TRUE(run.ended) << "it waited on a box nobody sees";
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.text.find("Syntax for Using Brev Volume Control"), std::string::npos) << run.text;
    }
    EXPECT_FALSE(BoxOnScreen());
}

TEST_F(VolCtrlTerminalTest, WithoutATerminalTheBoxShowsAndTheToolWaitsForIt) {
    auto receiver = StartReceiver();
    // Standard error into a file, as for a program a desktop key binding starts.
    ChildProcess tool({BREV_VOLCTRL, "-HELP"}, Desktop(), dir.file("tool.log"));
    ASSERT_TRUE(tool.started());
    EXPECT_TRUE(WaitFor([&] { return BoxOnScreen(); }, std::chrono::seconds(15))) << ReadFile(dir.file("tool.log"));
    EXPECT_TRUE(tool.IsRunning()) << "the tool waits until the box is closed";
    EXPECT_EQ(ReadFile(dir.file("tool.log")).find("Syntax"), std::string::npos) << "the text is in the box only";
}

}  // namespace
}  // namespace brev::test
