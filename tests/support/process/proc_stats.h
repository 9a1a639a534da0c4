#pragma once
// What a running process costs, read from /proc: for benchmarks.

#include <sys/types.h>

#include <map>
#include <string>

namespace brev::test {

// User + system time the process has used so far, in seconds; -1 when
// unreadable.
double CpuSeconds(pid_t pid);
// Its resident memory in KiB; -1 when unreadable.
long ResidentKiB(pid_t pid);
// Its proportional share of memory in KiB (each page shared by n processes
// counts 1/n), as smem reports it; -1 when unreadable.
long ProportionalKiB(pid_t pid);
// Its memory no other process shares (USS), in KiB; -1 when unreadable.
long PrivateKiB(pid_t pid);
// Voluntary context switches so far (the times each thread went to sleep and
// was woken again), summed per thread name.
std::map<std::string, long long> WakeupsByThread(pid_t pid);
// The wake-ups a second of each thread name between two readings `seconds`
// apart, as "name 12.3, other 4.5".
std::string WakeupRates(const std::map<std::string, long long>& before, const std::map<std::string, long long>& after,
                        double seconds);

}  // namespace brev::test
