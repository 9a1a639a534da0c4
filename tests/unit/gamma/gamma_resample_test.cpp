// Bringing a gamma table to the size a screen takes, and back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gamma/gamma_resample.h"

namespace brev {
namespace {

std::vector<WORD> Rising(std::size_t n, WORD step, WORD cap) {
    std::vector<WORD> t(n);
    for (std::size_t i = 0; i < n; ++i) t[i] = static_cast<WORD>(std::min<std::size_t>(i * step, cap));
    return t;
}

TEST(GammaResample, EndsAndOrderSurviveEverySize) {
    const std::vector<WORD> ramp = Rising(256, 300, 65535);  // clipped from entry 219 on
    for (const std::size_t n : {2u, 17u, 255u, 256u, 257u, 1024u, 4096u}) {
        const std::vector<WORD> t = ResampleGammaTable(ramp, n);
        ASSERT_EQ(t.size(), n);
        EXPECT_EQ(t.front(), ramp.front()) << n;
        EXPECT_EQ(t.back(), ramp.back()) << n;
        EXPECT_TRUE(std::is_sorted(t.begin(), t.end())) << n;
    }
}

TEST(GammaResample, OwnSizeIsUnchanged) {
    const std::vector<WORD> ramp = Rising(256, 129, 65535);
    EXPECT_EQ(ResampleGammaTable(ramp, 256), ramp);
}

TEST(GammaResample, StraightLineStaysOnTheLine) {
    // 0, 256, ... 65280 over 256 entries: at 1024 entries every value lies on
    // the same line, within the rounding of one unit.
    const std::vector<WORD> ramp = Rising(256, 256, 65535);
    const std::vector<WORD> t = ResampleGammaTable(ramp, 1024);
    for (std::size_t j = 0; j < t.size(); ++j) {
        const double want = static_cast<double>(j) * 255.0 / 1023.0 * 256.0;
        ASSERT_LE(std::abs(t[j] - want), 0.5 + 1e-9) << j;
    }
    // And back to 256: the table it came from.
    const std::vector<WORD> back = ResampleGammaTable(t, 256);
    for (std::size_t i = 0; i < 256; ++i) ASSERT_LE(std::abs(back[i] - ramp[i]), 1) << i;
}

TEST(GammaResample, DegenerateTables) {
    EXPECT_EQ(ResampleGammaTable({}, 4), std::vector<WORD>(4, 0));
    EXPECT_TRUE(ResampleGammaTable(Rising(256, 1, 255), 0).empty());
    EXPECT_EQ(ResampleGammaTable(std::vector<WORD>{700}, 3), std::vector<WORD>(3, 700));
}

TEST(GammaResample, IdentityIsWhatServersStartWith) {
    const std::vector<WORD> small = IdentityGammaTable(256);
    EXPECT_EQ(small[1], 256);
    EXPECT_EQ(small[255], 65280);
    const std::vector<WORD> large = IdentityGammaTable(1024);
    EXPECT_EQ(large[1], 64);
    EXPECT_EQ(large[1023], 65472);
}

}  // namespace
}  // namespace brev
