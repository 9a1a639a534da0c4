#pragma once
// What a running process costs, read from /proc: for benchmarks.

#include <sys/types.h>

namespace brev::test {

// User + system time the process has used so far, in seconds; -1 when
// unreadable.
double CpuSeconds(pid_t pid);
// Its resident memory in KiB; -1 when unreadable.
long ResidentKiB(pid_t pid);

}  // namespace brev::test
