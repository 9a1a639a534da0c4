// Eight programs writing distinct keys into one settings file at once, each
// reading the file back after every write: how long it takes, and whether
// any key went missing or any read found a damaged file.

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/ini/ini.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"

using namespace brev;

// Exits 0 only when every writer succeeded, every key reads back with its own value, and the key
// count is exact.
int main() {
    constexpr int kWriters = 8;
    constexpr int kKeysEach = 1000;
    const test::TempDir folder;
    const std::string file = folder.file("shared.ini");
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<test::ChildProcess> writers;
    // Each writer gets the shared file, its own key prefix such as "w3_", the key count and its
    // own log file. All eight are started before any is waited on, so their writes overlap.
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back(std::vector<std::string>{INI_WRITER, "--check", file, "w" + std::to_string(w) + "_",
                                                      std::to_string(kKeysEach)},
                             std::map<std::string, std::string>{}, folder.file("writer" + std::to_string(w) + ".log"));
    }
    int failedWriters = 0;
    for (int w = 0; w < kWriters; ++w) {
        // A nonzero exit counts as a failure and prints that writer's log to stderr. The loop
        // still waits on every remaining writer.
        if (writers[static_cast<std::size_t>(w)].Wait(std::chrono::minutes(10)) != 0) {
            ++failedWriters;
            std::fprintf(stderr, "%s", test::ReadFile(folder.file("writer" + std::to_string(w) + ".log")).c_str());
        }
    }
    // The time runs from before the first spawn to the last writer's exit; the final read-back is
    // not included.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    const CIni ini(file.c_str());
    int missing = 0;
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kKeysEach; ++i) {
            const std::string prefix = "w" + std::to_string(w) + "_";
            const std::string key = prefix + std::to_string(i);
            // Each key must hold its prefix, "value" and its index, e.g. w2_17 must read
            // "w2_value17". The "<missing>" default never matches, so an absent key counts as
            // missing.
            if (ini.ReadString("Keys", key.c_str(), "<missing>") != prefix + "value" + std::to_string(i)) ++missing;
        }
    }
    std::vector<std::string> keys;
    // The listed count must equal 8000 exactly; a higher count means the section holds keys the
    // per-key reads never look up.
    const DWORD listed = ini.ListKeyNames("Keys", keys);
    std::printf("settings file stress: %d writers x %d keys with a read-back after each write in %.1f s; "
                "%d writers failed a write or a read-back, %d of %d keys missing, %u keys listed (goal: 0, 0, %d)\n",
                kWriters, kKeysEach, seconds, failedWriters, missing, kWriters * kKeysEach, static_cast<unsigned>(listed),
                kWriters * kKeysEach);
    return failedWriters == 0 && missing == 0 && listed == static_cast<DWORD>(kWriters * kKeysEach) ? 0 : 1;
}
