/*
 * Starts programs as detached processes without a shell. The command line is split into words, the
 * first word is resolved to an executable path, and a double fork runs it, so the launcher neither
 * waits for the program nor reaps it. A close-on-exec pipe carries the exec's errno back when exec
 * fails, and the intermediate child's exit status tells whether the second fork worked.
 */
#include "platform/process/program_launcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace brev {

namespace {

// Must be a regular file that access() lets the real user execute; a directory with the x bit does
// not count.
bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A word containing a slash is used as given and never searched. Otherwise `searchFirst` is tried
// first, then each PATH entry in order, and the first match wins.
std::string Resolve(const std::string& program, const std::string& searchFirst) {
    if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : std::string{};
    if (!searchFirst.empty() && IsExecutableFile(searchFirst + "/" + program)) return searchFirst + "/" + program;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The bound `start <= size` lets a trailing colon yield one last empty entry. For example
    // "/a::/b:" gives "/a", "", "/b" and "", and the empty entries are skipped rather than read as
    // the current folder.
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && IsExecutableFile(dir + "/" + program)) return dir + "/" + program;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& cmdLine) {
    std::vector<std::string> args;
    if (cmdLine.empty()) return args;
    // A whole line that is already an executable file is not split. For example "/opt/My Tool/run"
    // starts that file with no arguments.
    if (IsExecutableFile(cmdLine)) return {cmdLine};
    std::string cur;
    bool inQuotes = false;
    bool have = false;
    for (char c : cmdLine) {
        // A quote only toggles grouping and marks a word as begun. So `""` yields an empty
        // argument, and a"b c"d yields the single word `ab cd`.
        if (c == '"') {
            inQuotes = !inQuotes;
            have = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            // std::exchange moves the word into args and leaves cur empty for the next word.
            if (have) args.push_back(std::exchange(cur, {}));
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) args.push_back(cur);
    return args;
}

ProcessLauncher::ProcessLauncher(std::string searchFirst) : m_searchFirst(std::move(searchFirst)) {}

// The show mode is accepted for the interface but has no effect here.
UINT ProcessLauncher::WinExec(const std::string& cmdLine, int) {
    std::vector<std::string> args = SplitCommandLine(cmdLine);
    if (args.empty()) return kExecFileNotFound;
    const std::string program = Resolve(args[0], m_searchFirst);
    if (program.empty()) return kExecFileNotFound;

    // Everything the children need is prepared before fork: after it only
    // async-signal-safe calls are allowed in a threaded program.
    std::vector<char*> argv;
    // argv points into the strings of `args`. They stay unchanged until execv, which runs in the
    // grandchild's copy of this memory.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    // With O_CLOEXEC, a successful exec closes the grandchild's write end, so only a failed exec
    // sends anything down the pipe.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return kExecFailed;

    // Fork twice so the started program is not our child: nobody has to
    // reap it, and it outlives us. The pipe reports a failed exec.
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return kExecFailed;
    }
    if (child == 0) {
        ::setsid();
        // setsid comes first, so the grandchild starts in a new session with no controlling
        // terminal.
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execv(program.c_str(), argv.data());
            // errno is saved before write, which may change it.
            const int err = errno;
            [[maybe_unused]] auto n = ::write(pipeFds[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(pipeFds[1]);
    int status = 0;
    // This waits only for the intermediate child, which exits right after the second fork, not for
    // the started program. EINTR retries the wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execErr = 0;
    ssize_t n;
    // read blocks until every write end is closed: the parent's end just closed, the intermediate
    // child's at its exit, and the grandchild's on exec or _exit. A return of 0 therefore means
    // the exec succeeded.
    do {
        n = ::read(pipeFds[0], &execErr, sizeof execErr);
    } while (n < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    // A nonzero exit, 1 when the second fork failed, means nothing was started.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return kExecFailed;
    // Only ENOENT maps to file-not-found; every other exec error counts as a plain failure.
    if (n > 0) return execErr == ENOENT ? kExecFileNotFound : kExecFailed;
    return kExecStarted;
}

}  // namespace brev
