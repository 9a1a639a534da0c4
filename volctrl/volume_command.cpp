#include "volctrl/volume_command.h"

#include <cstdio>
#include <vector>

namespace brev {

VolumeCommand ParseVolumeCommand(const std::string& commandLine) {
    std::string line = commandLine;
    for (char& c : line) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    VolumeCommand cmd;
    // The word buffer holds the whole line, so a long word is read whole.
    std::vector<char> word(line.size() + 1, '\0');
    int value = -1;
    if (std::sscanf(line.c_str(), "%s %d", word.data(), &value) >= 1) cmd.switchWord = word.data();
    cmd.value = value;
    return cmd;
}

}  // namespace brev
