/*
 * Reads a process's CPU time, memory figures and per-thread wake-ups from its /proc files. Each
 * reader opens its file afresh, so two readings taken some time apart give the change between
 * them. WakeupRates turns two such wake-up readings into rates per second.
 */
#include "tests/support/process/proc_stats.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>

#include <fstream>
#include <sstream>
#include <string>

namespace brev::test {

double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(in, text);
    // The command name may hold blanks and parentheses: fields follow the last ')'.
    const auto close = text.rfind(')');
    // An unreadable file leaves text empty and ends here.
    if (close == std::string::npos) return -1;
    // Skipping ") " lands on field 3, the state. Counting on from there, fields 14 and 15 are
    // utime and stime in clock ticks; for example, 150 + 100 ticks at 100 per second give 2.5 s.
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoll(f);
        if (i == 15) stime = std::stoll(f);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long ResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        // From "VmRSS:     5120 kB", stol skips the blanks and stops at " kB", giving 5120.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

namespace {

// The sum of the smaps_rollup fields whose names start with `prefix`.
long RollupKiB(pid_t pid, const std::string& prefix) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    // A missing file gives -1, and a file with no matching line gives 0.
    if (!in) return -1;
    long total = 0;
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        // "Private_" sums every line starting with it, such as Private_Clean and Private_Dirty,
        // while "Pss:" with its colon matches only that one line.
        if (colon != std::string::npos && line.rfind(prefix, 0) == 0) total += std::stol(line.substr(colon + 1));
    }
    return total;
}

}  // namespace

long ProportionalKiB(pid_t pid) { return RollupKiB(pid, "Pss:"); }

long PrivateKiB(pid_t pid) { return RollupKiB(pid, "Private_"); }

std::map<std::string, long long> WakeupsByThread(pid_t pid) {
    std::map<std::string, long long> out;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return out;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = tasks + "/" + e->d_name;
        std::string name;
        // The >> read stops at the first blank, so a thread name with spaces is cut there; threads
        // that share a name add up.
        std::ifstream(task + "/comm") >> name;
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line)) {
            // The prefix test at position 0 leaves out nonvoluntary_ctxt_switches; 24 is the
            // length of the label.
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) out[name] += std::stoll(line.substr(24));
        }
    }
    ::closedir(dir);
    return out;
}

std::string WakeupRates(const std::map<std::string, long long>& before, const std::map<std::string, long long>& after,
                        double seconds) {
    std::string text;
    // Only names in `after` are listed, in map order. A name absent from `before` counts from 0;
    // for example, 160 after 100 over 2 seconds prints 30.0.
    for (const auto& [name, count] : after) {
        const auto was = before.find(name);
        const long long woken = count - (was == before.end() ? 0 : was->second);
        char figure[32];
        // A non-positive `seconds` prints 0.0 instead of dividing.
        std::snprintf(figure, sizeof figure, "%.1f", seconds > 0 ? static_cast<double>(woken) / seconds : 0.0);
        text += (text.empty() ? "" : ", ") + name + " " + figure;
    }
    return text;
}

}  // namespace brev::test
