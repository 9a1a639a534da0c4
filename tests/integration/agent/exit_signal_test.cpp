// The real programs asked to end by a signal, as a logout, a kill or
// Ctrl+C does: the agent ends as its exit command ends it, with status 0,
// and no program waits for a click on a box or dialog it has open.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <string>

#include "common/messages/program_messages.h"
#include "tests/support/agent/agent_session.h"

namespace brev::test {
namespace {

TEST(AgentExitSignalTest, EachEndingSignalRunsTheExitCommand) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        AgentSession s;
        ASSERT_TRUE(s.Ready()) << "private X or sound server did not start";
        // No stored brightness: the exit command writes the agent's own, 128.
        s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nSyncMeters=1\n");
        // The meters program, synced with the agent: it is told to close.
        const std::string metersLog = s.install.file("meters.log");
        const std::string metersOut = s.install.file("meters.out");
        ChildProcess meters({BREV_RECEIVER, "--title", kMetersTitle, "--log", metersLog}, s.Environment(), metersOut);
        ASSERT_TRUE(WaitFor([&] { return ReadFile(metersOut).find("ready") != std::string::npos; }));
        ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));

        s.agent->Kill(sig);
        EXPECT_EQ(s.agent->Wait(std::chrono::seconds(10)), 0) << "ended by the signal, not by its exit command";
        EXPECT_NE(ReadFile(s.install.file("Settings.ini")).find("RecentBrightness=128"), std::string::npos)
            << ReadFile(s.install.file("Settings.ini"));
        EXPECT_FALSE(s.AgentListening()) << "its socket was left behind";
        EXPECT_TRUE(WaitFor([&] { return ReadFile(metersLog).find("8470 ") == 0; }))
            << "the synced meters were not closed: " << ReadFile(metersLog);
    }
}

// Whether a window whose title matches `name` (a regular expression) is
// mapped on the session's screen.
bool WindowShows(const AgentSession& s, const std::string& name) {
    std::string out;
    return RunProgram({"xdotool", "search", "--onlyvisible", "--name", name}, {{"DISPLAY", s.x.display()}}, &out) ==
               0 &&
           !out.empty();
}

struct OpenWindowCase {
    const char* what;
    // Starts the program so that the window `shows` opens.
    std::function<std::unique_ptr<ChildProcess>(AgentSession&)> start;
    const char* shows;  // its title, as a regular expression
};

std::unique_ptr<ChildProcess> Program(const AgentSession& s, const std::string& name,
                                      const std::vector<std::string>& args = {},
                                      std::map<std::string, std::string> env = {}) {
    std::vector<std::string> argv{s.install.file(name)};
    argv.insert(argv.end(), args.begin(), args.end());
    auto all = s.Environment();
    for (auto& [key, value] : env) all[key] = value;
    return std::make_unique<ChildProcess>(argv, all, s.install.file(name + ".log"));
}

TEST(ExitSignalTest, EveryProgramEndsWhateverBoxOrDialogItHasOpen) {
    const OpenWindowCase cases[] = {
        {"the agent's box saying it cannot receive messages",
         [](AgentSession& s) {
             // A socket folder others may enter: the agent says so and waits
             // for OK before it ends with 1.
             const std::string open = s.install.file("open-runtime");
             ::mkdir(open.c_str(), 0700);
             ::mkdir((open + "/brevilune").c_str(), 0777);
             ::chmod((open + "/brevilune").c_str(), 0777);
             return Program(s, "Brev", {}, {{"XDG_RUNTIME_DIR", open}});
         },
         "^Brev$"},
        {"the meters' box saying their skin is not found",
         [](AgentSession& s) {
             s.WriteSettings("[Meter_Settings]\nSkinName=Missing.ini\n");
             return Program(s, "BrevMeters");
         },
         "^BrevMeters$"},
        {"the meters' skin chooser",
         [](AgentSession& s) {
             s.WriteSettings("[Meter_Settings]\nSkinName=Nocturne.ini\n");
             auto meters = Program(s, "BrevMeters");
             if (WaitFor([&] { return s.FindsWindow(kMetersTitle); })) {
                 s.PostToWindow(kMetersTitle, WM_COMMAND, 32773);  // Change Skin...
             }
             return meters;
         },
         "^Change Skin$"},
        {"the settings window", [](AgentSession& s) { return Program(s, "BrevSettings"); }, "^Brevilune Settings$"},
        {"the command-line tool's box, shown by its helper while the agent is away",
         [](AgentSession& s) { return Program(s, "BrevVolCtrl", {"-VU", "10"}); }, "^BrevVolCtrl$"},
    };
    for (const OpenWindowCase& c : cases) {
        for (const int sig : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(c.what) + ", signal " + std::to_string(sig));
            AgentSession s;
            ASSERT_TRUE(s.Ready()) << "private X or sound server did not start";
            s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
            auto program = c.start(s);
            ASSERT_TRUE(program->started());
            ASSERT_TRUE(WaitFor([&] { return WindowShows(s, c.shows); }, std::chrono::seconds(15)))
                << "the window did not open";
            const std::string settings = ReadFile(s.install.file("Settings.ini"));

            // To the program alone, as `kill -TERM <pid>` sends it: not to
            // the helper that shows the command-line tool's box.
            ASSERT_EQ(::kill(program->pid(), sig), 0);
            // Asked to end, a program is gone in well under a second; the
            // bound only tells that apart from waiting for a click for ever.
            EXPECT_TRUE(WaitFor([&] { return !program->IsRunning(); }, std::chrono::seconds(5)))
                << "still running with its window open";
            EXPECT_TRUE(WaitFor([&] { return !WindowShows(s, c.shows); }, std::chrono::seconds(5)))
                << "its window stayed on screen";
            EXPECT_EQ(ReadFile(s.install.file("Settings.ini")), settings);
        }
    }
}

}  // namespace
}  // namespace brev::test
