// The real agent asked to end by a signal, as a logout, a kill or Ctrl+C
// does: it ends as its exit command ends it, with status 0.

#include <gtest/gtest.h>

#include <csignal>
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

}  // namespace
}  // namespace brev::test
