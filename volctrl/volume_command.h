#pragma once
// The tool's command line: a switch word and an optional number.

#include <string>

namespace brev {

struct VolumeCommand {
    std::string switchWord;  // upper-cased; empty for an empty line
    int value = -1;          // -1 when no number follows the switch
    // A number follows but does not fit an int: no level at all, rather
    // than one that wrapped around (4294967336 is not 40).
    bool valueOutOfRange = false;
    // The second word as written (letter case kept, for messages); empty
    // when the switch stands alone. -KEY reads its name from it.
    std::string argument;
};

// Upper-cases the line (letters only, so multibyte text stays whole) and
// reads it as "%s %d" would: the first blank-delimited word, then a decimal
// number (optional sign, digits) if the next word starts with one.
// The second word is also kept whole, as written.
VolumeCommand ParseVolumeCommand(const std::string& commandLine);

}  // namespace brev
