/*
 * Asks xdotool for visible windows whose class name is exactly "brevilune" on the given display
 * and returns the first one's geometry. There is no result when the search fails or finds nothing.
 */
#include "tests/support/xserver/tray_window.h"

#include <sstream>

#include "tests/support/process/child_process.h"
#include "tests/support/xserver/window_geometry.h"

namespace brev::test {

std::optional<QRect> FindIconWindow(const std::string& display) {
    std::string ids;
    if (RunProgram({"xdotool", "search", "--onlyvisible", "--classname", "^brevilune$"}, {{"DISPLAY", display}},
                   &ids) != 0) {
        return std::nullopt;
    }
    std::istringstream idStream(ids);
    std::string id;
    if (!(idStream >> id)) return std::nullopt;
    const QRect icon = WindowGeometry(display, id);
    // A width of 1 or less counts as no usable icon.
    if (icon.width() <= 1) return std::nullopt;
    return icon;
}

}  // namespace brev::test
