// The real agent on a private desktop with an emulated device tree
// (umockdev): a USB stick shows the hardware popup and a network adapter
// does not, and the optical drive lands in the drive table at start. (The
// emulator's event socket holds ten events, so a storm is sent to the
// monitor in-process instead: udev_storm_test.cpp.)

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/agent/agent_session.h"

namespace brev::test {
namespace {

constexpr int kBackWidth = 300;  // Nocturne's popup backgrounds
constexpr int kBackHeight = 92;

struct DevicesIntegrationTest : ::testing::Test {
    AgentSession s;
    TempDir control;
    int next = 0;

    QImage emptyCorner;  // the corner before any popup

    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "private X or sound server did not start";
        emptyCorner = Corner();
        ASSERT_FALSE(emptyCorner.isNull());
    }

    void StartUnderTestbed(const std::string& settings, bool cdrom = false) {
        s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\n" + settings);
        s.agentWrapper = {"umockdev-wrapper", "/usr/bin/python3", BREV_UDEV_TESTBED, control.path()};
        if (cdrom) s.agentWrapper.push_back("--cdrom");
        ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    }

    // Has the testbed carry out one command and waits until it has.
    bool Testbed(const std::string& word) {
        const std::string name = control.file(std::to_string(next));
        ++next;
        WriteFile(name + ".cmd", word);
        return WaitFor([&] { return !ReadFile(name + ".done").empty(); }, std::chrono::seconds(20));
    }

    QImage Corner() const {
        return s.ScreenRegion(AgentSession::kWidth - kBackWidth, AgentSession::kHeight - kBackHeight, kBackWidth,
                              kBackHeight);
    }
    double Share(const std::string& picture) const {
        const QImage corner = Corner();
        return corner.isNull() ? 0.0 : AgentSession::MatchShare(corner, AgentSession::SkinPicture(picture));
    }
    // The hardware picture rather than the volume one: both are the same
    // dark tile, so the device picture must match clearly better.
    bool ShowsDevice() const {
        const double device = Share("Nocturne/device_back.png");
        return device > 0.6 && device > Share("Nocturne/volume_back.png") + 0.02;
    }
    // Exactly as before any popup: a fading popup still leaves pixels, and
    // an event during a fade-out is not shown again.
    bool CornerEmpty() const {
        const QImage now = Corner();
        return !now.isNull() && now == emptyCorner;
    }
    // The start shows the volume once; it must be gone before a test looks.
    bool GreetingPassed() const {
        return WaitFor([&] { return Share("Nocturne/volume_back.png") > 0.6; }, std::chrono::seconds(10)) &&
               WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(10));
    }
};

TEST_F(DevicesIntegrationTest, AStickShowsTheHardwarePopupAndANetworkAdapterDoesNot) {
    StartUnderTestbed("Hardware_Media=1\n");
    ASSERT_TRUE(GreetingPassed());

    ASSERT_TRUE(Testbed("net-add"));
    // Nothing may come for the adapter: give it the time a stick needs.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(CornerEmpty()) << "a network adapter showed the hardware popup";

    ASSERT_TRUE(Testbed("stick-add"));
    EXPECT_TRUE(WaitFor([&] { return ShowsDevice(); }, std::chrono::seconds(5)))
        << "the stick did not show the hardware popup";
    const QImage shot = Corner();
    shot.save(QString::fromStdString(std::string(BREV_TEST_OUTPUT_FOLDER) + "/hardware-popup.png"));
    ASSERT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(15)));

    ASSERT_TRUE(Testbed("stick-remove"));
    EXPECT_TRUE(WaitFor([&] { return ShowsDevice(); }, std::chrono::seconds(5)))
        << "the stick's removal did not show the popup; device " << Share("Nocturne/device_back.png") << " volume "
        << Share("Nocturne/volume_back.png") << "\n" << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(15)));
    ASSERT_TRUE(Testbed("net-remove"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(CornerEmpty()) << "the adapter's removal showed the hardware popup";
}

TEST_F(DevicesIntegrationTest, TheOpticalDriveIsWrittenIntoTheDriveTableAtStart) {
    StartUnderTestbed("", true);
    const std::string profile = s.install.file("config/brevilune/Brev.INI");
    EXPECT_TRUE(WaitFor([&] { return ReadFile(profile).find("CD Drive 0=/dev/sr0") != std::string::npos; }))
        << ReadFile(profile);
    EXPECT_NE(ReadFile(profile).find("[CD_Drives]"), std::string::npos);
}

}  // namespace
}  // namespace brev::test
