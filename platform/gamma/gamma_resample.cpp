/*
 * Resizes gamma tables by linear interpolation between neighbouring entries, and builds identity
 * tables.
 */
#include "platform/gamma/gamma_resample.h"

#include <algorithm>
#include <cmath>

namespace brev {

std::vector<WORD> ResampleGammaTable(std::span<const WORD> table, std::size_t entries) {
    std::vector<WORD> out(entries, 0);
    if (table.empty() || entries == 0) return out;
    // A one-entry table or output has nothing to interpolate: every output takes the first value.
    if (table.size() == 1 || entries == 1) {
        for (WORD& v : out) v = table.front();
        return out;
    }
    if (table.size() == entries) {
        out.assign(table.begin(), table.end());
        return out;
    }
    const std::size_t last = table.size() - 1;
    for (std::size_t j = 0; j < entries; ++j) {
        // Integer position first, so the ends land exactly on the table's ends.
        const std::size_t scaled = j * last;
        // Example: 256 entries to 1024, j=4 gives scaled 1020, lo 0 and rest 1020 of 1023, so
        // nearly table[1].
        const std::size_t lo = scaled / (entries - 1);
        const std::size_t rest = scaled % (entries - 1);
        if (rest == 0 || lo >= last) {
            out[j] = table[std::min(lo, last)];
            continue;
        }
        const double frac = static_cast<double>(rest) / static_cast<double>(entries - 1);
        const double a = table[lo];
        const double b = table[lo + 1];
        out[j] = static_cast<WORD>(std::lround(a + (b - a) * frac));
    }
    return out;
}

std::vector<WORD> IdentityGammaTable(std::size_t entries) {
    std::vector<WORD> out(entries, 0);
    // Entry i is i·65536/entries, so 256 entries step by 256 and the last is 65280, not 65535.
    for (std::size_t i = 0; i < entries; ++i) out[i] = static_cast<WORD>(i * 65536 / entries);
    return out;
}

}  // namespace brev
