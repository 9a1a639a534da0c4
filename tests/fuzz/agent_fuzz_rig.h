#pragma once
// One agent on fakes kept across fuzz inputs (starting one per input would
// spend the time on set-up), made again whenever an input ended it.

#include <cstdint>
#include <memory>
#include <string>

#include "tests/unit/agent/agent_rig.h"

namespace brev::fuzz {

class AgentFuzzRig {
public:
    // The running agent, started on first use and after an input ended it.
    test::AgentRig& Agent();
    // Runs what is posted and lets the popups' timers run for `ms`.
    void Run(std::uint64_t ms);
    // The socket the agent listens on for other programs.
    std::string SocketPath() const;

private:
    void ForgetLayerHistory();

    std::unique_ptr<test::AgentRig> m_rig;
};

// Needed once per process before any window: an offscreen Qt application.
void EnsureApplication();
// The one rig of the process.
AgentFuzzRig& SharedRig();

}  // namespace brev::fuzz
