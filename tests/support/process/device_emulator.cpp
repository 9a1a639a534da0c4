/*
 * Builds command lines that run a program under umockdev-wrapper through env, with ASAN_OPTIONS
 * rewritten so that it has no log_path setting.
 */
#include "tests/support/process/device_emulator.h"

#include <cstdlib>
#include <sstream>

namespace brev::test {

std::string WithoutLogPath(const std::string& options) {
    std::istringstream parts(options);
    std::string kept;
    for (std::string part; std::getline(parts, part, ':');) {
        // For "detect_leaks=1:log_path=/tmp/a::halt_on_error=1" the result is
        // "detect_leaks=1:halt_on_error=1"; empty parts are dropped too.
        if (part.empty() || part.rfind("log_path=", 0) == 0) continue;
        kept += (kept.empty() ? "" : ":") + part;
    }
    return kept;
}

std::vector<std::string> UnderDeviceEmulator(const std::vector<std::string>& command) {
    const char* options = std::getenv("ASAN_OPTIONS");
    // An unset ASAN_OPTIONS becomes an empty value.
    std::vector<std::string> argv = {"env", "ASAN_OPTIONS=" + WithoutLogPath(options ? options : ""),
                                     "umockdev-wrapper"};
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

}  // namespace brev::test
