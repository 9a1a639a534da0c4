#include "tests/support/xserver/tray_window.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "tests/support/process/child_process.h"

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
    std::string shell;
    if (RunProgram({"xdotool", "getwindowgeometry", "--shell", id}, {{"DISPLAY", display}}, &shell) != 0) {
        return std::nullopt;
    }
    std::map<std::string, int> values;
    std::istringstream lines(shell);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    }
    if (!values.contains("X") || !values.contains("WIDTH") || values["WIDTH"] <= 1) return std::nullopt;
    return QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
}

}  // namespace brev::test
