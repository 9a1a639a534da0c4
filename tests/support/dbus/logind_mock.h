#pragma once
// systemd-logind as python3-dbusmock's template, on a private bus of its
// own that a program under test takes for its system bus. Every method call
// the mock receives is written to its log, so a test can see exactly which
// power actions were asked for, and none of them does anything.

#include <memory>
#include <string>
#include <vector>

#include "tests/support/dbus/session_bus.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

class LogindMock {
public:
    LogindMock() = default;
    ~LogindMock();
    LogindMock(const LogindMock&) = delete;
    LogindMock& operator=(const LogindMock&) = delete;

    // Starts the mock and waits until it answers.
    bool Start();
    // The bus to hand to the program as DBUS_SYSTEM_BUS_ADDRESS.
    [[nodiscard]] const std::string& Address() const { return m_bus.address(); }

    // A session `id` of the current user, which GetSessionByPID names for
    // every process.
    bool AddOwnSession(const std::string& id);
    // The session `id` (AddOwnSession) takes SetBrightness(subsystem, name,
    // level) and records it, as every call is: CallsOf("SetBrightness").
    bool RecordBrightness(const std::string& id);
    // `method` of the manager (taking `inSignature`) answers with the D-Bus
    // error `errorName`, as logind does when polkit or an inhibitor says no.
    bool Refuse(const std::string& method, const std::string& inSignature, const std::string& errorName);

    // The calls received so far, as "Method args" (dbusmock's spelling:
    // booleans True / False, strings in double quotes), oldest first.
    [[nodiscard]] std::vector<std::string> Calls() const;
    // Those of `method` only.
    [[nodiscard]] std::vector<std::string> CallsOf(const std::string& method) const;

private:
    bool Send(const std::vector<std::string>& args) const;

    SessionBus m_bus;
    TempDir m_dir;
    std::unique_ptr<ChildProcess> m_mock;
};

}  // namespace brev::test
