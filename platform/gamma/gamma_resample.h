#pragma once
// Bringing a gamma table to another number of entries. Screens take ramps of
// 256, 1024 or 4096 entries (or others); the suite's ramp has 256.

#include <span>
#include <vector>

#include "platform/win/types.h"

namespace brev {

// `entries` values spread evenly over `table`, linearly interpolated between
// its entries and rounded to the nearest unit: the first and last entries
// are kept exactly, a rising table stays rising (never falling), and a
// table resampled to its own size is unchanged. An empty table gives zeros.
std::vector<WORD> ResampleGammaTable(std::span<const WORD> table, std::size_t entries);

// The ramp a screen of `entries` entries starts with: entry i = i × 65536 /
// entries, as X servers set it (i × 256 for 256 entries).
std::vector<WORD> IdentityGammaTable(std::size_t entries);

}  // namespace brev
