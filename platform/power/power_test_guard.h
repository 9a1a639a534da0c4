#pragma once
// Tests must never shut down, restart or suspend the machine that runs
// them. Every test run carries the marker BREVILUNE_TEST_RUN in its
// environment (CTest, the test mains and the test desktop set it); the power
// actions then refuse the machine's own system bus and act only on a private
// bus the test started. Outside a test run this changes nothing.

namespace brev::power {

inline constexpr char kTestRunMarker[] = "BREVILUNE_TEST_RUN";

// TRUE when a run with this marker (nullptr: none) may not send power
// actions to the system bus at `systemBusAddress` (nullptr or empty: the
// machine's own, as D-Bus takes it then).
[[nodiscard]] bool MachineBusForbidden(const char* testMarker, const char* systemBusAddress);

}  // namespace brev::power
