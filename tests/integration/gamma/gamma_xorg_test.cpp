// Brightness on a real X server: the ramp every active CRTC holds afterwards,
// read back through RandR by the test itself.

#include <gtest/gtest.h>

#include "common/gamma/gamma_ramp.h"
#include "platform/gamma/display_gamma.h"
#include "platform/gamma/gamma_resample.h"
#include "tests/support/process/scoped_env.h"
#include "tests/support/xserver/randr_gamma.h"
#include "tests/support/xserver/xvfb_server.h"

namespace brev {
namespace {

class GammaOnXorg : public ::testing::Test {
protected:
    // One Xorg server with the dummy driver, at 1280×800, is started once and shared by every test
    // in the suite; TearDownTestSuite deletes it and nulls the pointer.
    static void SetUpTestSuite() { server = new test::XvfbServer(1280, 800, test::XServerKind::DummyXorg); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    // Each test fails at once if that server never started or its CRTC gammas could not be reset.
    void SetUp() override {
        ASSERT_TRUE(server->started()) << "Xorg with the dummy driver did not start";
        ASSERT_TRUE(test::ResetCrtcGammas(server->display()));
    }
    static test::XvfbServer* server;
};

test::XvfbServer* GammaOnXorg::server = nullptr;

TEST_F(GammaOnXorg, EveryActiveCrtcHoldsTheRampOfTheBrightness) {
    auto service = CreateX11Gamma(server->display());
    CGammaRamp gamma(*service);
    ASSERT_TRUE(gamma.IsGammaAvailable());
    for (const WORD b : {WORD{0}, WORD{60}, WORD{128}, WORD{255}, WORD{260}}) {
        ASSERT_TRUE(gamma.SetBrightness(b)) << b;
        const auto crtcs = test::ReadActiveCrtcGammas(server->display());
        ASSERT_TRUE(crtcs && !crtcs->empty());
        const GammaRamp want = BrightnessRamp(b);
        for (const test::CrtcGamma& crtc : *crtcs) {
            ASSERT_FALSE(crtc.red.empty());
            // A CRTC's gamma table need not have the ramp's length, so the expected red table is
            // resampled to that CRTC's own size before the comparison.
            EXPECT_EQ(crtc.red, ResampleGammaTable(want.red, crtc.red.size())) << "brightness " << b;
            EXPECT_EQ(crtc.green, crtc.red);
            EXPECT_EQ(crtc.blue, crtc.red);
            // The ends, worked out by hand: 0 and 255 × (b + 128), clipped.
            EXPECT_EQ(crtc.red.front(), 0);
            EXPECT_EQ(crtc.red.back(), std::min(255 * (b + 128), 65535));
        }
        // The ramp read back through the service is checked only at its two ends, index 0 and
        // index 255.
        GammaRamp read;
        ASSERT_TRUE(gamma.GetRamp(read));
        EXPECT_EQ(read.red[255], want.red[255]);
        EXPECT_EQ(read.red[0], 0);
    }
}

TEST_F(GammaOnXorg, ServerStartsWithTheIdentityAndKeepsWhatWasSet) {
    const auto before = test::ReadActiveCrtcGammas(server->display());
    ASSERT_TRUE(before && !before->empty());
    EXPECT_EQ(before->front().red, IdentityGammaTable(before->front().red.size()));
    {
        auto service = CreateX11Gamma(server->display());
        CGammaRamp gamma(*service);
        ASSERT_TRUE(gamma.SetBrightness(30));
    }
    // The connection is gone; the ramp stays on the screen.
    const auto after = test::ReadActiveCrtcGammas(server->display());
    ASSERT_TRUE(after && !after->empty());
    // Brightness 30 gives a top end of 255 × (30 + 128) = 40290, read after the service and its
    // ramp object were destroyed.
    EXPECT_EQ(after->front().red.back(), 255 * 158);
}

TEST(GammaWithoutDisplay, EveryOperationFails) {
    // This display name belongs to no server the test starts, so nothing can be reached.
    auto service = CreateX11Gamma(":4093");
    CGammaRamp gamma(*service);
    GammaRamp read;
    EXPECT_FALSE(gamma.IsGammaAvailable());
    EXPECT_FALSE(gamma.GetRamp(read));
    EXPECT_FALSE(gamma.SetBrightness(128));
}

TEST_F(GammaOnXorg, WaylandSessionLeavesTheRampsToTheCompositor) {
    // Even with an X server at hand, an X client's ramp would not reach a
    // Wayland compositor's screens.
    const test::ScopedEnv display("DISPLAY", server->display().c_str());
    const test::ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
    // WAYLAND_DISPLAY is set, so the system backend refuses the brightness even though DISPLAY
    // names a working X server, and the CRTC keeps the identity table.
    auto service = CreateSystemGamma();
    CGammaRamp gamma(*service);
    EXPECT_FALSE(gamma.SetBrightness(0));
    const auto crtcs = test::ReadActiveCrtcGammas(server->display());
    ASSERT_TRUE(crtcs && !crtcs->empty());
    EXPECT_EQ(crtcs->front().red, IdentityGammaTable(crtcs->front().red.size()));
}

}  // namespace
}  // namespace brev
