#pragma once

#include <string>

namespace brev {

// Folder of the running program file, without a trailing slash: the folder
// the suite's programs, skins and settings file live in.
std::string ProgramFolder();
// The running program's file name without folder and extension.
std::string ProgramName();
// The command line after the program name, as one string: the arguments
// joined by single blanks.
std::string CommandLineAfterProgram(int argc, const char* const* argv);

}  // namespace brev
