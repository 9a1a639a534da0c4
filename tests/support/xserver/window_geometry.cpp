/*
 * Runs xdotool's getwindowgeometry with --shell on the given display and reads its KEY=value
 * output lines into a QRect, leaving any field it does not find at 0.
 */
#include "tests/support/xserver/window_geometry.h"

#include <cstdlib>
#include <sstream>

#include "tests/support/process/child_process.h"

namespace brev::test {

QRect WindowGeometry(const std::string& display, const std::string& window) {
    std::string shell;
    // A non-zero exit, such as for an unknown window id, gives the default QRect, which is empty.
    if (RunProgram({"xdotool", "getwindowgeometry", "--shell", window}, {{"DISPLAY", display}}, &shell) != 0) return {};
    int x = 0, y = 0, w = 0, h = 0;
    std::istringstream lines(shell);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        // atoi reads up to the first non-digit and gives 0 for text with no number. So "X=120"
        // sets x to 120, and keys other than the four below are skipped.
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") x = value;
        if (key == "Y") y = value;
        if (key == "WIDTH") w = value;
        if (key == "HEIGHT") h = value;
    }
    return {x, y, w, h};
}

}  // namespace brev::test
