#pragma once
// Commands run under umockdev's emulated device tree.

#include <string>
#include <vector>

namespace brev::test {

// `command` run under umockdev-wrapper. In a sanitized run the address
// checker writes its reports to standard error there instead of a file of
// its own: opening that file at start-up goes through umockdev's preloaded
// open() before either library is ready, and the process dies at once.
// A report still fails the run through the exit status.
std::vector<std::string> UnderDeviceEmulator(const std::vector<std::string>& command);

// `options` (an ASAN_OPTIONS value) without its log_path setting.
std::string WithoutLogPath(const std::string& options);

}  // namespace brev::test
