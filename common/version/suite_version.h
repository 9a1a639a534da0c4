#pragma once
// The suite's own version: the one number in the top CMakeLists.txt, shown
// by every program's --version.

#include <string>
#include <string_view>

namespace brev {

// "3.0", say.
const char* SuiteVersion();

// "<program> (Brevilune) <version>", the line --version prints.
std::string VersionLine(std::string_view program);

// When the whole command line is "--version": prints VersionLine and a line
// break to standard output and returns true, so the program can end before
// it opens a display or looks for other programs.
bool AnswerVersionRequest(int argc, const char* const* argv, std::string_view program);

}  // namespace brev
