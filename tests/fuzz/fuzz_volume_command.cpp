// The tool's command line as a script or a careless user may type it.

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "volctrl/volume_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const brev::VolumeCommand c = brev::ParseVolumeCommand(line);
    // A number that did not fit leaves no level behind it.
    if (c.valueOutOfRange && c.value != -1) std::abort();
    // The switch word is one word: no blanks inside.
    for (char ch : c.switchWord) {
        if (ch == ' ' || ch == '\t' || ch == '\n') std::abort();
    }
    // Parsing is a pure function of the line.
    const brev::VolumeCommand again = brev::ParseVolumeCommand(line);
    if (again.switchWord != c.switchWord || again.value != c.value || again.valueOutOfRange != c.valueOutOfRange)
        std::abort();
    return 0;
}
