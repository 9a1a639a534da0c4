#pragma once
// Real programs started by integration tests, and stopped by them.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace brev::test {

class ChildProcess {
public:
    ChildProcess() = default;
    // Starts argv[0] (looked up along PATH) with the current environment
    // plus `env`; standard output and error go to `logFile` when given.
    ChildProcess(std::vector<std::string> argv, const std::map<std::string, std::string>& env = {},
                 const std::string& logFile = {});
    ~ChildProcess();  // terminates the process (and its group) if still running
    ChildProcess(ChildProcess&& o) noexcept;
    ChildProcess& operator=(ChildProcess&& o) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] pid_t pid() const { return m_pid; }
    [[nodiscard]] bool started() const { return m_pid > 0; }
    bool IsRunning();
    // Waits for the exit; the exit status, or -1 on a timeout or a signal.
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void Kill(int signal);
    void Terminate();  // SIGTERM, then SIGKILL after a grace period

private:
    pid_t m_pid = -1;
    int m_status = -1;
    bool m_reaped = false;
};

// Runs a program to completion; its exit status, or -1. Output into `output`.
int RunProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
               std::string* output = nullptr, std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Polls `condition` until it holds or `timeout` passes. For waiting on real
// servers in integration tests; never for judging speed.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace brev::test
