#pragma once
// Starting other programs, detached, without a shell.

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace brev {

// Result codes in the old launcher's sense: above 31 means started.
inline constexpr UINT kExecStarted = 33;
inline constexpr UINT kExecFileNotFound = 2;
inline constexpr UINT kExecFailed = 0;

class IProgramLauncher {
public:
    virtual ~IProgramLauncher() = default;
    // Starts the program a command line names; returns kExecStarted when
    // the program is running, an error code below 32 otherwise.
    virtual UINT WinExec(const std::string& cmdLine, int showMode) = 0;
};

// Splits a command line into program and arguments the way a user would
// write it: blanks separate, double quotes group. A line that names an
// existing file as a whole (a path with blanks) is that file alone.
std::vector<std::string> SplitCommandLine(const std::string& cmdLine);

class ProcessLauncher final : public IProgramLauncher {
public:
    // A bare program name is looked for first in `searchFirst` (the
    // program's own folder), then along PATH.
    explicit ProcessLauncher(std::string searchFirst);
    UINT WinExec(const std::string& cmdLine, int showMode) override;

private:
    std::string m_searchFirst;
};

// Records what would have been started; answers with a set result.
class FakeProgramLauncher final : public IProgramLauncher {
public:
    UINT WinExec(const std::string& cmdLine, int showMode) override {
        started.push_back({cmdLine, showMode});
        return result;
    }
    struct Call {
        std::string cmdLine;
        int showMode;
    };
    std::vector<Call> started;
    UINT result = kExecStarted;
};

}  // namespace brev
