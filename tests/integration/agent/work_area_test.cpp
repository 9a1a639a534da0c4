// The real agent on a desktop with panels, as a desktop's window manager
// announces them in _NET_WORKAREA: a top bar with a dock on the left or the
// right. The volume popup stands at the corner of the work area, on screen
// and clear of both panels.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/agent/agent_session.h"

namespace brev::test {

namespace {

constexpr int kVolumeBackWidth = 300;  // Nocturne's volume background
constexpr int kVolumeBackHeight = 92;
constexpr int kBar = 32;
constexpr int kDock = 64;

struct WorkAreaTest : ::testing::Test {
    AgentSession s;
    QImage emptyScreen;
    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "private X or sound server did not start";
        emptyScreen = s.ScreenRegion(0, 0, AgentSession::kWidth, AgentSession::kHeight);
        ASSERT_FALSE(emptyScreen.isNull());
    }

    bool SetWorkArea(int x, int y, int width, int height) const {
        const std::string value =
            std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," + std::to_string(height);
        return RunProgram({"xprop", "-display", s.x.display(), "-root", "-f", "_NET_WORKAREA", "32c", "-set",
                           "_NET_WORKAREA", value}) == 0;
    }
    bool Shows(int x, int y) const {
        return AgentSession::MatchShare(s.ScreenRegion(x, y, kVolumeBackWidth, kVolumeBackHeight),
                                        AgentSession::SkinPicture("Nocturne/volume_back.png")) > 0.6;
    }
    bool Untouched(int x, int y, int width, int height) const {
        const QImage now = s.ScreenRegion(x, y, width, height);
        return !now.isNull() && now == emptyScreen.copy(x, y, width, height);
    }
};

TEST_F(WorkAreaTest, TopLeftWithATopBarAndALeftDock) {
    ASSERT_TRUE(SetWorkArea(kDock, kBar, AgentSession::kWidth - kDock, AgentSession::kHeight - kBar));
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=TopLeft\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    // The start shows the volume once.
    ASSERT_TRUE(WaitFor([&] { return Shows(kDock, kBar); }, std::chrono::seconds(10)))
        << "the popup never stood at the work area's corner";
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/work_area_top_left.png");
    EXPECT_TRUE(Untouched(0, 0, AgentSession::kWidth, kBar)) << "over the top bar";
    EXPECT_TRUE(Untouched(0, 0, kDock, AgentSession::kHeight)) << "over the dock";
}

TEST_F(WorkAreaTest, TopRightWithATopBarAndARightDock) {
    ASSERT_TRUE(SetWorkArea(0, kBar, AgentSession::kWidth - kDock, AgentSession::kHeight - kBar));
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=TopRight\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    const int x = AgentSession::kWidth - kDock - kVolumeBackWidth;
    ASSERT_TRUE(WaitFor([&] { return Shows(x, kBar); }, std::chrono::seconds(10)))
        << "the popup never stood at the work area's corner";
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/work_area_top_right.png");
    EXPECT_TRUE(Untouched(0, 0, AgentSession::kWidth, kBar)) << "over the top bar";
    EXPECT_TRUE(Untouched(AgentSession::kWidth - kDock, 0, kDock, AgentSession::kHeight)) << "over the dock";
}

}  // namespace
}  // namespace brev::test
