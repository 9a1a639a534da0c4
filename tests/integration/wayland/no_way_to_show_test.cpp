// On a Wayland desktop that gives the popups no way to stand where they
// must (no XWayland here), each program that shows them says why, on
// standard error and in a box of the desktop's own, and ends with a
// status other than 0 once the box is closed: never a silent nothing, never
// popups as ordinary windows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/agent/agent_session.h"

namespace brev::test {
namespace {

struct Program {
    const char* name;
    int status;  // its exit status then
};

TEST(NoWayToShowTest, EachProgramSaysWhyInABoxAndEnds) {
    AgentSession s(AgentSession::Sway::Native);
    ASSERT_TRUE(s.Ready()) << "sway or the sound server did not start";
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n[Meter_Settings]\nSkinName=Classic.ini\n");
    for (const Program& p : std::vector<Program>{{"Brev", 1}, {"BrevMeters", 1}, {"BrevVolume", 4}}) {
        SCOPED_TRACE(p.name);
        const std::string log = s.install.file(std::string(p.name) + ".log");
        ChildProcess program({s.install.file(p.name)}, s.Environment(), log);
        ASSERT_TRUE(program.started());
        std::optional<SwayServer::View> box;
        ASSERT_TRUE(WaitFor([&] { return (box = s.sway->ViewOf(program.pid())).has_value(); }, std::chrono::seconds(15)))
            << "no box\n" << ReadFile(log);
        EXPECT_EQ(box->shell, "xdg_shell");
        EXPECT_EQ(box->title, p.name);
        EXPECT_NE(ReadFile(log).find("no X server (XWayland)"), std::string::npos) << ReadFile(log);
        // The box has the keyboard: Return presses its OK. A keyboard made
        // by wtype reaches the box only once it has heard of it, so Return
        // goes again until the program has ended.
        EXPECT_TRUE(WaitFor([&] {
            s.sway->Run({"wtype", "-s", "200", "-k", "Return"});
            return program.Wait(std::chrono::milliseconds(500)) != -1 || !program.IsRunning();
        })) << "the box stayed";
        EXPECT_EQ(program.Wait(std::chrono::seconds(1)), p.status);
    }
}

}  // namespace
}  // namespace brev::test
