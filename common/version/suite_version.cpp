/*
 * Gives the suite's version string, fixed at build time by BREV_VERSION, and formats and prints
 * the --version line.
 */
#include "common/version/suite_version.h"

#include <cstdio>
#include <cstring>

#ifndef BREV_VERSION
#error "BREV_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace brev {

const char* SuiteVersion() { return BREV_VERSION; }

std::string VersionLine(std::string_view program) {
    std::string line(program);
    line += " (Brevilune) ";
    line += SuiteVersion();
    return line;
}

bool AnswerVersionRequest(int argc, const char* const* argv, std::string_view program) {
    // The argument must equal "--version" exactly and be the only one. Any extra argument or
    // different spelling gives false, and nothing is printed.
    if (argc != 2 || argv == nullptr || argv[1] == nullptr || std::strcmp(argv[1], "--version") != 0) return false;
    const std::string line = VersionLine(program) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    return true;
}

}  // namespace brev
