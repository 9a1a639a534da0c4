// BrevSettings on a Wayland desktop: a window of the compositor's own
// (xdg-shell, not XWayland) whether or not XWayland runs beside it, showing
// its header picture.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <optional>
#include <string>

#include "tests/support/agent/agent_session.h"

namespace brev::test {
namespace {

constexpr int kHeaderX = 15;  // where the header picture starts, in the window

class SettingsOnSwayTest : public ::testing::TestWithParam<AgentSession::Sway> {};

TEST_P(SettingsOnSwayTest, TheSettingsWindowIsAWaylandWindowShowingItsHeader) {
    AgentSession s(GetParam());
    ASSERT_TRUE(s.Ready()) << "sway or the sound server did not start";
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    ChildProcess settings({s.install.file("BrevSettings")}, s.Environment(), s.install.file("settings.log"));
    ASSERT_TRUE(settings.started());
    std::optional<SwayServer::View> view;
    // Polls for up to 20 seconds until sway's tree lists a view for the program's pid whose
    // content rectangle is not empty; the assignment inside the condition keeps that view for the
    // shell check below.
    ASSERT_TRUE(WaitFor([&] { return (view = s.sway->ViewOf(settings.pid())) && !view->content.isEmpty(); },
                        std::chrono::seconds(20)))
        << "no window of BrevSettings in sway's tree\n" << ReadFile(s.install.file("settings.log"));
    EXPECT_EQ(view->shell, "xdg_shell") << "not a window of the compositor's own";
    // The installed header picture is converted to Format_ARGB32 before it is compared with the
    // screen.
    const QImage header =
        QImage(QString::fromStdString(std::string(BREV_INSTALL_DIR) + "/Resources/Home.png"))
            .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(header.isNull());
    double share = 0.0;
    EXPECT_TRUE(WaitFor(
        [&] {
            // The view is read again on every attempt, so the region compared follows the window's
            // latest content rectangle.
            view = s.sway->ViewOf(settings.pid());
            if (!view) return false;
            // Passes once more than 90% of the header matches; share is kept so a failure reports
            // the last value reached.
            share = AgentSession::MatchShare(
                s.ScreenRegion(view->content.x() + kHeaderX, view->content.y(), header.width(), header.height()), header);
            return share > 0.9;
        },
        std::chrono::seconds(10)))
        << "the header matched " << share;
    // The screenshot is saved whether or not the match passed, named by the sway mode.
    s.sway->Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/settings-on-sway-" +
                       (GetParam() == AgentSession::Sway::Native ? "native" : "xwayland-beside") + ".png");
    settings.Terminate();
}

// The name generator turns each sway mode into a readable test-name suffix.
INSTANTIATE_TEST_SUITE_P(Sway, SettingsOnSwayTest,
                         ::testing::Values(AgentSession::Sway::Native, AgentSession::Sway::WithXWayland),
                         [](const ::testing::TestParamInfo<AgentSession::Sway>& p) {
                             return std::string(p.param == AgentSession::Sway::Native ? "Native" : "WithXWayland");
                         });

}  // namespace
}  // namespace brev::test
