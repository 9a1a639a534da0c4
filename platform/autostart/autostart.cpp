#include "platform/autostart/autostart.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/autostart/agent_desktop_entry.h"

namespace brev {

namespace {

// The entry format's string escapes (\s \n \t \r \\).
std::string UnescapeValue(const std::string& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\' || i + 1 >= v.size()) {
            out += v[i];
            continue;
        }
        const char c = v[++i];
        out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return out;
}

std::string EscapeValue(const std::string& v) {
    std::string out;
    for (const char c : v) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// The file name entries had before they took the desktop entry's.
constexpr char kOldEntryName[] = "brevilune.desktop";

// The Exec program named in the [Desktop Entry] group of the file at `path`;
// empty when there is no such file or line.
std::string ReadExecProgram(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {};
    std::string line;
    bool inEntry = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry || line.rfind("Exec", 0) != 0) continue;
        const auto eq = line.find('=');
        std::string key = line.substr(0, eq);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        if (eq == std::string::npos || key != "Exec") continue;
        std::string value = line.substr(eq + 1);
        while (!value.empty() && value.front() == ' ') value.erase(value.begin());
        return ExecProgram(UnescapeValue(value));
    }
    return {};
}

// The agent's desktop entry with `program` in its Exec line and the keys
// that ask session managers to start it.
std::string AutostartEntryText(const std::string& program) {
    std::istringstream in(kAgentDesktopEntry);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Exec=", 0) == 0) line = "Exec=" + EscapeValue(QuoteExecProgram(program));
        out << line << '\n';
    }
    out << "X-GNOME-Autostart-enabled=true\n";
    return out.str();
}

}  // namespace

std::string AutostartFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/autostart";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/autostart";
    return {};
}

std::string QuoteExecProgram(const std::string& program) {
    // Quoted always, so blanks and other reserved characters stay part of
    // the path; inside quotes, " ` $ \ take a backslash; % is doubled.
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string ExecProgram(const std::string& execValue) {
    std::string out;
    std::size_t i = 0;
    while (i < execValue.size() && execValue[i] == ' ') ++i;
    if (i < execValue.size() && execValue[i] == '"') {
        for (++i; i < execValue.size() && execValue[i] != '"'; ++i) {
            if (execValue[i] == '\\' && i + 1 < execValue.size()) ++i;
            else if (execValue[i] == '%' && i + 1 < execValue.size() && execValue[i + 1] == '%') ++i;
            out += execValue[i];
        }
        return out;
    }
    for (; i < execValue.size() && execValue[i] != ' '; ++i) {
        if (execValue[i] == '%' && i + 1 < execValue.size() && execValue[i + 1] == '%') ++i;
        out += execValue[i];
    }
    return out;
}

XdgAutoStart::XdgAutoStart(std::string folder) : m_folder(std::move(folder)) {}

std::string XdgAutoStart::EntryPath() const {
    return m_folder.empty() ? std::string() : m_folder + "/" + kAgentDesktopFile;
}

std::string XdgAutoStart::OldEntryPath() const {
    return m_folder.empty() || std::string_view(kAgentDesktopFile) == kOldEntryName ? std::string()
                                                                                    : m_folder + "/" + kOldEntryName;
}

std::string XdgAutoStart::ReadRunValue() const {
    std::error_code ec;
    if (std::filesystem::exists(EntryPath(), ec)) return ReadExecProgram(EntryPath());
    return OldEntryPath().empty() ? std::string() : ReadExecProgram(OldEntryPath());
}

BOOL XdgAutoStart::WriteRunValue(const std::string& program) {
    const std::string path = EntryPath();
    if (path.empty()) return FALSE;
    std::error_code ec;
    const std::string oldPath = OldEntryPath();
    if (program.empty()) {
        std::filesystem::remove(path, ec);
        if (ec) return FALSE;
        if (!oldPath.empty()) std::filesystem::remove(oldPath, ec);
        return ec ? FALSE : TRUE;
    }
    std::filesystem::create_directories(m_folder, ec);
    if (ec) return FALSE;
    const std::string text = AutostartEntryText(program);
    // A new file renamed over the old one: a crash leaves one or the other.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return FALSE;
        out << text;
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return FALSE;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return FALSE;
    }
    // Only now, so a failed write leaves the old entry starting the agent.
    if (!oldPath.empty()) std::filesystem::remove(oldPath, ec);
    return TRUE;
}

}  // namespace brev
