// The power actions against logind as python3-dbusmock's template on a
// private bus: each action becomes its one logind call, log-off ends the
// caller's own session, a refusal is written out and not reported, and an
// unreachable bus is the only failure.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/power/power_actions.h"
#include "tests/support/dbus/logind_mock.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {
namespace {

// Lets the asynchronous calls and their answers run.
bool Until(const std::function<bool()>& condition) {
    // Each poll first runs pending Qt events, since the D-Bus replies and the calls they trigger
    // are only handled there; the deadline belongs to WaitFor.
    return WaitFor([&] {
        QCoreApplication::processEvents();
        return condition();
    });
}
// Runs events for a fixed span, sleeping 5 ms between rounds, so that a late or second call has
// time to reach the mock before the calls are checked.
void RunEventsFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// GetSessionByPID is left out: it only looks up the session, so counting these calls counts only
// the actions asked for.
const std::vector<std::string> kPowerMethods = {"PowerOff", "Reboot", "Suspend", "Hibernate", "TerminateSession"};

// Calls come out grouped by method in the order of kPowerMethods, not in the order they were made,
// so callers sort before comparing.
std::vector<std::string> PowerCalls(const LogindMock& logind) {
    std::vector<std::string> calls;
    for (const std::string& method : kPowerMethods) {
        for (const std::string& call : logind.CallsOf(method)) calls.push_back(call);
    }
    return calls;
}

TEST(LogindActions, EachActionIsOneLogindCallThatAsksNobody) {
    LogindMock logind;
    ASSERT_TRUE(logind.Start());
    // Without a session for this process, LogOff would stop at the lookup and never reach
    // TerminateSession.
    ASSERT_TRUE(logind.AddOwnSession("c7"));
    auto actions = CreateSystemPowerActions(logind.Address());
    const struct {
        SystemPowerAction action;
        std::string call;
    } cases[] = {
        {SystemPowerAction::PowerOff, "PowerOff False"},
        {SystemPowerAction::Reboot, "Reboot False"},
        {SystemPowerAction::Suspend, "Suspend False"},
        {SystemPowerAction::Hibernate, "Hibernate False"},
        // The session this process belongs to, by its id.
        {SystemPowerAction::LogOff, "TerminateSession \"c7\""},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(actions->Request(c.action), TRUE);
        expected.push_back(c.call);
        // Each request must add exactly its own call before the next is made; for example, after
        // Suspend the mock should hold three calls.
        EXPECT_TRUE(Until([&] { return PowerCalls(logind).size() == expected.size(); }));
    }
    // Gives any duplicate call time to arrive before the exact comparison below.
    RunEventsFor(std::chrono::milliseconds(300));
    std::vector<std::string> calls = PowerCalls(logind);
    std::sort(calls.begin(), calls.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(calls, expected) << "exactly one call for each request";
    // Only LogOff needs the session, so the lookup happens once, with this process's id.
    EXPECT_EQ(logind.CallsOf("GetSessionByPID"),
              std::vector<std::string>{"GetSessionByPID " + std::to_string(::getpid())});
}

TEST(LogindActions, ARefusalIsWrittenOutAndNotReported) {
    LogindMock logind;
    ASSERT_TRUE(logind.Start());
    // Logind answers Reboot with this D-Bus error.
    ASSERT_TRUE(logind.Refuse("Reboot", "b", "org.freedesktop.login1.OperationInProgress"));
    auto actions = CreateSystemPowerActions(logind.Address());
    const struct {
        const char* name;
        SystemPowerAction action;
        const char* written;
    } cases[] = {
        {"polkit or an inhibitor says no", SystemPowerAction::Reboot, "org.freedesktop.login1.OperationInProgress"},
        // No session for this process (GetSessionByPID is unknown here).
        {"no session to end", SystemPowerAction::LogOff, "GetSessionByPID refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        // Request returns before logind's answer arrives, so the refusal cannot change the result
        // and is only written to stderr once events run.
        const BOOL result = actions->Request(c.action);
        RunEventsFor(std::chrono::milliseconds(500));
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, TRUE);
        EXPECT_NE(written.find(c.written), std::string::npos) << written;
    }
    // Neither case may end a session: the failed lookup stops LogOff before TerminateSession.
    EXPECT_TRUE(logind.CallsOf("TerminateSession").empty());
}

TEST(LogindActions, OnlyABusThatCannotBeReachedFails) {
    TempDir dir;
    // Nothing listens at this path in an empty directory, so the connection fails at once and
    // Request reports it.
    auto actions = CreateSystemPowerActions("unix:path=" + dir.file("no-bus"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(actions->Request(SystemPowerAction::Reboot), FALSE);
    EXPECT_EQ(actions->Request(SystemPowerAction::LogOff), FALSE);
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("cannot be reached"), std::string::npos) << written;
}

}  // namespace
}  // namespace brev::test
