// Gamma ramps on a wlroots compositor: a headless sway offers
// zwlr_gamma_control_manager_v1; the backend asks it for every output's
// gamma control, and either the output takes the ramp (no "failed" comes
// back) or its refusal is said on standard error. The protocol exchange is
// read from libwayland's own trace (WAYLAND_DEBUG), so the test sees what
// went over the socket, not what the backend believes.

#include <gtest/gtest.h>

#include <string>

#include "common/gamma/gamma_ramp.h"
#include "platform/gamma/display_gamma.h"
#include "tests/support/process/scoped_env.h"
#include "tests/support/wayland/sway_server.h"

namespace brev {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(WlrGammaOnSway, EveryOutputIsAskedForItsGammaControlAndARefusalIsSaid) {
    test::SwayServer sway;
    ASSERT_TRUE(sway.started()) << "sway did not start";
    const test::ScopedEnv trace("WAYLAND_DEBUG", "client");
    auto service = CreateWlrGamma(sway.WaylandDisplay());
    ::testing::internal::CaptureStderr();
    std::unique_ptr<IGammaDevice> device = service->Open();
    BOOL set = FALSE;
    if (device) set = device->SetRamp(BrightnessRamp(100));
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(Has(said, ".get_gamma_control(new id zwlr_gamma_control_v1@")) << said;
    const bool refused = Has(said, "zwlr_gamma_control_v1@") && Has(said, ".failed()");
    if (refused) {
        // sway 1.7's headless outputs have no gamma tables: wlroots answers
        // "failed" at once, and nothing is left to set.
        EXPECT_EQ(device, nullptr);
        EXPECT_TRUE(Has(said, "Brev: the compositor gives no gamma ramp for output 1: it refused the gamma control"))
            << said;
        std::printf("the headless output refused the gamma control (no gamma tables)\n");
    } else {
        ASSERT_NE(device, nullptr) << said;
        EXPECT_TRUE(Has(said, ".gamma_size(")) << said;
        EXPECT_TRUE(Has(said, ".set_gamma(fd ")) << said;
        EXPECT_TRUE(set) << said;
        EXPECT_FALSE(Has(said, "Brev: the compositor gives no gamma ramp")) << said;
        std::printf("the headless output took the ramp\n");
    }
    // Asked again, a refused output is not said twice.
    ::testing::internal::CaptureStderr();
    (void)service->Open();
    const std::string again = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Has(again, "Brev: the compositor gives no gamma ramp")) << again;
}

}  // namespace
}  // namespace brev
