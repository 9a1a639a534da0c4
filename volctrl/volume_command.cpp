#include "volctrl/volume_command.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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
    int wordEnd = 0;
    if (std::sscanf(line.c_str(), "%s%n", word.data(), &wordEnd) < 1) return cmd;
    cmd.switchWord = word.data();
    // The number is read with a range check: scanf's %d gives no defined
    // result for a number that does not fit.
    const char* rest = line.c_str() + wordEnd;
    while (std::isspace(static_cast<unsigned char>(*rest))) ++rest;
    // Upper-casing changed no byte count, so the word stands at the same
    // place in the line as written.
    const auto at = static_cast<std::size_t>(rest - line.c_str());
    std::size_t length = 0;
    while (at + length < line.size() && !std::isspace(static_cast<unsigned char>(line[at + length]))) ++length;
    cmd.argument = commandLine.substr(at, length);
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(rest, &end, 10);
    if (end == rest) return cmd;  // no number: the value stays -1
    if (errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        cmd.valueOutOfRange = true;
        return cmd;
    }
    cmd.value = static_cast<int>(number);
    return cmd;
}

}  // namespace brev
