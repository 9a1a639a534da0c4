/*
 * Starts programs in a process group of their own with a merged environment, follows them until
 * they are reaped, and stops them together with their group. ChildProcess keeps the pid, the
 * waitpid status and whether the child has been reaped. IsRunning is the one place that reaps, and
 * Wait, Terminate and the destructor all go through it. RunProgram pairs a ChildProcess with a
 * temporary log file to run a program to completion and collect its output, and WaitFor is the
 * polling loop that Wait uses.
 */
#include "tests/support/process/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>

#include "tests/support/process/temp_dir.h"

extern char** environ;

namespace brev::test {

namespace {

// Copies environ into a sorted map, then applies `extra`: with PWD=/x in environ and extra
// {PWD:"", LANG:"C"}, PWD is dropped and LANG=C is added. Entries without '=' are skipped.
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& extra) {
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
        std::string kv(*e);
        const auto eq = kv.find('=');
        if (eq != std::string::npos) all[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : extra) {
        if (v.empty()) all.erase(k);  // an empty value removes the variable
        else all[k] = v;
    }
    std::vector<std::string> out;
    for (const auto& [k, v] : all) out.push_back(k + "=" + v);
    return out;
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
                           const std::string& logFile) {
    std::vector<std::string> envStrings = MergedEnvironment(env);
    std::vector<char*> cargv;
    // These char* arrays point into argv and envStrings, which must outlive the spawn call below.
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    std::vector<char*> cenv;
    for (auto& e : envStrings) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!logFile.empty()) {
        // Opened with O_APPEND, so several processes may log to one file; dup2 then sends standard
        // error to the same descriptor.
        posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A group of its own, so stopping it stops whatever it started too.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group id 0 makes the child lead a group numbered by its own pid, which is what lets Kill
    // signal -m_pid.
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    // On failure m_pid stays -1, so started() is false and the other methods do nothing.
    if (::posix_spawnp(&pid, cargv[0], &actions, &attr, cargv.data(), cenv.data()) == 0) m_pid = pid;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() { Terminate(); }

// The moved-from object is left with pid -1, so its destructor leaves the process alone.
ChildProcess::ChildProcess(ChildProcess&& o) noexcept
    : m_pid(std::exchange(o.m_pid, -1)), m_status(o.m_status), m_reaped(o.m_reaped) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& o) noexcept {
    if (this != &o) {
        Terminate();
        m_pid = std::exchange(o.m_pid, -1);
        m_status = o.m_status;
        m_reaped = o.m_reaped;
    }
    return *this;
}

bool ChildProcess::IsRunning() {
    if (m_pid <= 0 || m_reaped) return false;
    int status = 0;
    // With WNOHANG, 0 means still running; an error, such as a pid that is not our child, gives -1
    // and counts as not running.
    const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
        m_reaped = true;
        m_status = status;
        return false;
    }
    return r == 0;
}

int ChildProcess::Wait(std::chrono::milliseconds timeout) {
    if (m_pid <= 0) return -1;
    WaitFor([this] { return !IsRunning(); }, timeout);
    // Still unreaped when the timeout ends, or ended by a signal rather than an exit: -1.
    if (!m_reaped) return -1;
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

void ChildProcess::Kill(int signal) {
    // Signals the whole group and then the child itself; once the child is reaped, nothing is
    // sent.
    if (m_pid > 0 && !m_reaped) {
        ::kill(-m_pid, signal);
        ::kill(m_pid, signal);
    }
}

void ChildProcess::Terminate() {
    if (m_pid <= 0) return;
    if (IsRunning()) {
        Kill(SIGTERM);
        // Escalates to SIGKILL only when the 3 second grace period ends with the child still
        // running.
        if (Wait(std::chrono::seconds(3)) < 0 && IsRunning()) {
            Kill(SIGKILL);
            Wait(std::chrono::seconds(3));
        }
    }
    if (!m_reaped) ::kill(-m_pid, SIGKILL);  // leftovers of the group
    m_pid = -1;
}

int RunProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               std::string* output, std::chrono::milliseconds timeout) {
    TempDir dir;
    const std::string log = dir.file("output");
    // Output and errors share the log file. The file is read before returning; p is then
    // destroyed, stopping the process if it still runs, and the folder is removed after that.
    ChildProcess p(argv, env, log);
    if (!p.started()) return -1;
    const int status = p.Wait(timeout);
    if (output) *output = ReadFile(log);
    return status;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Polls every 5 ms. The condition is tested before the deadline, so a zero timeout still
        // checks it once.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace brev::test
