/*
 * Derives the running program's folder and bare name from the /proc/self/exe link, and joins argv
 * back into one line.
 */
#include "platform/process/program_path.h"

#include <unistd.h>

#include <climits>

namespace brev {

namespace {
std::string ExecutablePath() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    // When the link cannot be read, both ProgramFolder and ProgramName return empty strings.
    if (n <= 0) return {};
    return std::string(buf, static_cast<std::size_t>(n));
}
}  // namespace

std::string ProgramFolder() {
    const std::string exe = ExecutablePath();
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string{} : exe.substr(0, slash);
}

std::string ProgramName() {
    std::string name = ExecutablePath();
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    // The check `dot > 0` keeps a leading-dot name such as ".tool" whole, while "tool.bin" becomes
    // "tool".
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

std::string CommandLineAfterProgram(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        // Arguments are not quoted, so the single argument "a b" gives the same line as the two
        // arguments "a" and "b".
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

}  // namespace brev
