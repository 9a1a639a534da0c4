#pragma once
// How a benchmark on a private desktop starts: Qt in its own process, which
// only reads pictures of the screen, and an agent session beside it. A step
// that fails says on standard error what did not start; the benchmark then
// ends with 1.

#include <QGuiApplication>

#include <string>

#include "tests/support/agent/agent_session.h"

namespace brev::test {

class BenchDesktop {
    // First: Qt exists before the session and outlives it.
    QGuiApplication m_app;

public:
    // Qt draws offscreen unless QT_QPA_PLATFORM names a platform already.
    BenchDesktop(int& argc, char** argv);

    // Whether the private X server and sound server started.
    [[nodiscard]] bool Ready() const;
    // Writes `settings` and starts the agent in the ready session.
    [[nodiscard]] bool StartAgent(const std::string& settings);

    AgentSession session;
};

}  // namespace brev::test
