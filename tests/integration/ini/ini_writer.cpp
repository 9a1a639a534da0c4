// A program that writes keys into one INI file through CIni, for tests that
// run several writers at once or kill one in the middle of a write.
//
//   ini_writer <file> <prefix> <count>
//       writes [Keys] <prefix><i> = <prefix>value<i> for i = 0 .. count-1;
//       exit status 0 when every write succeeded, 1 otherwise.
//   ini_writer --check <file> <prefix> <count>
//       the same, and after each write reads the file again as another
//       program would and finds every key this writer has written so far;
//       exit status 0 when every write and every check succeeded.
//   ini_writer --loop <file> <prefix>
//       writes [Loop] <prefix><i> = <i> for i = 0, 1, ... until killed,
//       printing i on standard output after each successful write.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/ini/ini.h"

namespace {

int WriteCount(const char* file, const std::string& prefix, long count) {
    brev::CIni ini(file);
    int status = 0;
    for (long i = 0; i < count; ++i) {
        const std::string key = prefix + std::to_string(i);
        const std::string value = prefix + "value" + std::to_string(i);
        if (ini.WriteString("Keys", key.c_str(), value.c_str()) == brev::FALSE) {
            std::fprintf(stderr, "write of %s failed\n", key.c_str());
            status = 1;
        }
    }
    return status;
}

int WriteAndCheck(const char* file, const std::string& prefix, long count) {
    brev::CIni ini(file);
    for (long i = 0; i < count; ++i) {
        const std::string key = prefix + std::to_string(i);
        if (ini.WriteString("Keys", key.c_str(), (prefix + "value" + std::to_string(i)).c_str()) == brev::FALSE) {
            std::fprintf(stderr, "write of %s failed\n", key.c_str());
            return 1;
        }
        const brev::CIni reader(file);
        for (long j = 0; j <= i; ++j) {
            const std::string k = prefix + std::to_string(j);
            const std::string want = prefix + "value" + std::to_string(j);
            if (reader.ReadString("Keys", k.c_str(), "<missing>") != want) {
                std::fprintf(stderr, "after writing %s: %s reads wrong\n", key.c_str(), k.c_str());
                return 1;
            }
        }
    }
    return 0;
}

int WriteForever(const char* file, const std::string& prefix) {
    brev::CIni ini(file);
    for (long i = 0;; ++i) {
        const std::string key = prefix + std::to_string(i);
        if (ini.WriteInt("Loop", key.c_str(), static_cast<int>(i)) == brev::FALSE) {
            std::fprintf(stderr, "write of %s failed\n", key.c_str());
            return 1;
        }
        // One unbuffered write per report, so a kill never leaves half a line.
        const std::string report = std::to_string(i) + "\n";
        if (::write(STDOUT_FILENO, report.data(), report.size()) != static_cast<ssize_t>(report.size())) {
            return 1;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--loop") == 0) {
        return WriteForever(argv[2], argv[3]);
    }
    if (argc == 5 && std::strcmp(argv[1], "--check") == 0) {
        return WriteAndCheck(argv[2], argv[3], std::strtol(argv[4], nullptr, 10));
    }
    if (argc == 4) {
        return WriteCount(argv[1], argv[2], std::strtol(argv[3], nullptr, 10));
    }
    std::fprintf(stderr, "usage: ini_writer [--check] <file> <prefix> <count> | --loop <file> <prefix>\n");
    return 2;
}
