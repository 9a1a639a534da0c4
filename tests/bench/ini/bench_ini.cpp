// Cost of one CIni::ReadInt and one CIni::WriteInt on a 200-key settings file.
// Every call goes to the file (open, read, scan; or lock, re-read, write,
// flush, rename), so these are the figures a program pays per setting.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/ini/ini.h"
#include "tests/support/process/temp_dir.h"

namespace {

double MedianMicroseconds(std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double PercentileMicroseconds(std::vector<double>& samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1))];
}

template <typename Call>
std::vector<double> Measure(int runs, Call&& call) {
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        call(i);
        const auto stop = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    return samples;
}

}  // namespace

int main() {
    const brev::test::TempDir folder;
    if (folder.path().empty()) {
        std::fprintf(stderr, "bench_ini: no temporary folder\n");
        return 1;
    }
    const std::string path = folder.file("Settings.ini");

    // Four sections of 50 keys, shaped like the real file's entries.
    std::string text;
    for (int s = 0; s < 4; ++s) {
        text += "[Section" + std::to_string(s) + "]\n";
        for (int k = 0; k < 50; ++k) {
            text += "Some Key " + std::to_string(k) + "=" + std::to_string(s * 1000 + k) + "\n";
        }
        text += "\n";
    }
    brev::test::WriteFile(path, text);

    brev::CIni ini(path.c_str());
    // The last key of the last section: the reader scans the whole file.
    if (ini.ReadInt("Section3", "Some Key 49", -1) != 3049) {
        std::fprintf(stderr, "bench_ini: the file does not read back\n");
        return 1;
    }

    volatile int sink = 0;
    Measure(200, [&](int) { sink = sink + ini.ReadInt("Section3", "Some Key 49", 0); });  // warm-up
    std::vector<double> reads =
        Measure(5000, [&](int) { sink = sink + ini.ReadInt("Section3", "Some Key 49", 0); });
    std::vector<double> writes =
        Measure(300, [&](int i) { sink = sink + ini.WriteInt("Section1", "Some Key 25", i); });

    const double readMedian = MedianMicroseconds(reads);
    std::printf("ini ReadInt 200-key file: median %.1f us, p90 %.1f us (goal < 20 us)\n", readMedian,
                PercentileMicroseconds(reads, 0.9));
    std::printf("ini WriteInt 200-key file: median %.1f us, p90 %.1f us (locked, flushed to disk, renamed)\n",
                MedianMicroseconds(writes), PercentileMicroseconds(writes, 0.9));
    return 0;
}
