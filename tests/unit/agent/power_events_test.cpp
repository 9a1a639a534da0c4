// The power line and the battery in the agent: which battery picture a
// power event or a reload shows, and the battery check every 4 s on line
// power.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "common/messages/program_messages.h"
#include "common/skin/skin_keys.h"
#include "tests/support/images/test_images.h"
#include "tests/unit/agent/agent_rig.h"

namespace brev::test {
namespace {

// Each battery picture in a red of its own, so the surface tells which one
// the user sees.
constexpr struct {
    const char* key;
    const char* file;
    int red;
} kPictures[] = {
    {skin::kImageAC, "ac.png", 10},          {skin::kImageOnline, "online.png", 60},
    {skin::kImageOffline, "offline.png", 110}, {skin::kImageEmpty, "empty.png", 160},
    {skin::kImageFull, "full.png", 210},
};

SYSTEM_POWER_STATUS Status(BYTE ac, BYTE flag, BYTE percent) {
    SYSTEM_POWER_STATUS s;
    s.ACLineStatus = ac;
    s.BatteryFlag = flag;
    s.BatteryLifePercent = percent;
    return s;
}
const SYSTEM_POWER_STATUS kDesktop = Status(AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, 255);

struct PowerEventsTest : ::testing::Test {
    AgentRig rig;
    void SetUp() override {
        rig.WriteSkin();
        std::string skin = ReadFile(rig.dir.file("Skins/Test.ini"));
        // Inserts the plug-in and unplug sound keys right after the [Sound] header; 8 is the
        // length of "[Sound]\n", so the header is replaced by itself followed by the two keys.
        skin.replace(skin.find("[Sound]\n"), 8, "[Sound]\nBatteryPluged-In=Test/in.wav\nBatteryPluged-Out=Test/out.wav\n");
        // [Battery] is appended last, so the loop below can add its keys at the end of the file.
        skin += "[Battery]\n";
        QDir().mkpath(QString::fromStdString(rig.dir.file("Skins/Bat")));
        for (const auto& p : kPictures) {
            skin += std::string(p.key) + "=Bat/" + p.file + "\n";
            // Each picture is an 80x40 solid image in its own red, saved where its key points.
            Solid(80, 40, qRgba(p.red, 0, 0, 255)).save(QString::fromStdString(rig.dir.file("Skins/Bat/") + p.file));
        }
        WriteFile(rig.dir.file("Skins/Test.ini"), skin);
        // The two sound files only need to exist for the plug-in and unplug sounds to be played.
        WriteFile(rig.SkinFolder() + "/in.wav", "RIFF");
        WriteFile(rig.SkinFolder() + "/out.wav", "RIFF");
    }
    void StartWith(const SYSTEM_POWER_STATUS& status) {
        // The fake power source must hold the status before Start, because the first reload
        // already reads it.
        rig.power.status = status;
        rig.WriteSettings("[Settings]\nSkinName=Test.ini\nPlaySounds=1\n");
        ASSERT_TRUE(rig.Start());
    }
    CBatteryMonitor& battery() { return rig.app->m_popups.batteryMonitor; }
    // The key of the picture on the battery popup's surface, or "".
    std::string Shown() {
        // Reads the pixel at (5, 5) and maps its red back through kPictures; an empty surface or
        // an unknown red gives "".
        if (battery().Surface().isNull()) return "";
        const int red = qRed(battery().Surface().pixel(5, 5));
        for (const auto& p : kPictures)
            if (p.red == red) return p.key;
        return "";
    }
    // True while the battery check timer is set on the agent dialog's window.
    bool BatteryTimer() const { return rig.clock.IsRunning({rig.dlg->GetSafeHwnd(), TIMER_BATTERY}); }
    void Change(const SYSTEM_POWER_STATUS& s) {
        ASSERT_TRUE(rig.power.Change(s));
        // The power change is delivered as a posted message, so it is pumped before the test looks
        // at the popup.
        PumpPostedMessages();
    }
    bool LastSoundIs(const std::string& name) const {
        // Only the most recent sound counts; an empty play list gives false.
        return !rig.sounds.Played().empty() && rig.sounds.Played().back().ends_with(name);
    }
};

TEST_F(PowerEventsTest, WithoutABatteryEveryEventAndEveryReloadShowsTheAcPicture) {
    StartWith(kDesktop);
    EXPECT_EQ(Shown(), skin::kImageAC);
    EXPECT_TRUE(battery().IsFadingIn()) << "the reload at start shows it";
    EXPECT_FALSE(BatteryTimer());
    // 10 s lets the fade-in and its stay finish, so the popup is idle before the next event.
    rig.Tick(10000);
    ASSERT_TRUE(battery().IsIdle());
    Change(kDesktop);
    EXPECT_TRUE(battery().IsFadingIn());
    EXPECT_EQ(Shown(), skin::kImageAC);
    rig.Tick(10000);
    // A reload, like a power event, shows the AC picture again.
    rig.dlg->PostMessage(WM_AGENT_RELOAD);
    PumpPostedMessages();
    EXPECT_TRUE(battery().IsFadingIn());
    EXPECT_EQ(Shown(), skin::kImageAC);
}

TEST_F(PowerEventsTest, PluggedInAtAHundredShowsOnlineThenFullFourSecondsLater) {
    StartWith(Status(AC_LINE_OFFLINE, BATTERY_FLAG_HIGH, 100));
    EXPECT_EQ(Shown(), skin::kImageOffline) << "the first reload shows the present state";
    rig.Tick(10000);
    // Ends the sound still playing from the start, so the plug-in sound can play and be the last
    // one.
    rig.sounds.FinishPlaying();
    Change(Status(AC_LINE_ONLINE, BATTERY_FLAG_HIGH, 100));
    EXPECT_EQ(Shown(), skin::kImageOnline);
    EXPECT_TRUE(LastSoundIs("in.wav"));
    EXPECT_TRUE(BatteryTimer());
    // The check runs 4000 ms after plugging in: at 3999 ms the online picture stays, at 4000 it
    // turns to full and, at 100 %, the timer stops.
    rig.Tick(3999);
    EXPECT_EQ(Shown(), skin::kImageOnline);
    rig.Tick(1);
    EXPECT_EQ(Shown(), skin::kImageFull);
    EXPECT_FALSE(BatteryTimer());
    // The same line state again shows nothing new.
    rig.Tick(10000);
    // Only the charging flag changes while the line stays online, so the popup stays idle.
    Change(Status(AC_LINE_ONLINE, BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING, 100));
    EXPECT_TRUE(battery().IsIdle());
}

TEST_F(PowerEventsTest, UnpluggingShowsOfflineAndStopsTheCheck) {
    StartWith(Status(AC_LINE_ONLINE, BATTERY_FLAG_CHARGING, 50));
    EXPECT_EQ(Shown(), skin::kImageOnline);
    ASSERT_TRUE(BatteryTimer());
    // Two checks (8000 ms) pass at 50 %, and each keeps the online picture with the timer still
    // set.
    rig.Tick(8000);
    rig.sounds.FinishPlaying();
    EXPECT_EQ(Shown(), skin::kImageOnline) << "50 % is neither full nor empty";
    EXPECT_TRUE(BatteryTimer());
    Change(Status(AC_LINE_OFFLINE, 0, 50));
    EXPECT_EQ(Shown(), skin::kImageOffline);
    EXPECT_TRUE(LastSoundIs("out.wav"));
    EXPECT_FALSE(BatteryTimer());
    // Down to 10 % off line: the check does not run, so no picture.
    rig.Tick(10000);
    // At 10 % off line the popup stays idle because no timer runs; only the on-line check shows
    // the empty picture.
    Change(Status(AC_LINE_OFFLINE, BATTERY_FLAG_LOW, 10));
    EXPECT_TRUE(battery().IsIdle());
}

TEST_F(PowerEventsTest, TenPercentOrLessOnLineShowsEmpty) {
    // 10 and 3 are both at or below 10 %, so the first check after 4000 ms shows empty and stops
    // the timer; 11 % below keeps online with the timer running.
    for (BYTE percent : {BYTE{10}, BYTE{3}}) {
        SCOPED_TRACE(int(percent));
        StartWith(Status(AC_LINE_ONLINE, BATTERY_FLAG_LOW | BATTERY_FLAG_CHARGING, percent));
        rig.Tick(4000);
        EXPECT_EQ(Shown(), skin::kImageEmpty);
        EXPECT_FALSE(BatteryTimer());
        rig.Stop();
    }
    StartWith(Status(AC_LINE_ONLINE, BATTERY_FLAG_LOW | BATTERY_FLAG_CHARGING, 11));
    rig.Tick(4000);
    EXPECT_EQ(Shown(), skin::kImageOnline);
    EXPECT_TRUE(BatteryTimer());
}

TEST_F(PowerEventsTest, AnUnknownLineStateShowsNothingUntilItIsKnown) {
    // Every field is zero here; the popup stays idle until a change reports the line online.
    StartWith(SYSTEM_POWER_STATUS{});
    EXPECT_TRUE(battery().IsIdle());
    Change(Status(AC_LINE_ONLINE, BATTERY_FLAG_HIGH, 80));
    EXPECT_TRUE(battery().IsFadingIn());
    EXPECT_EQ(Shown(), skin::kImageOnline);
}

TEST_F(PowerEventsTest, WithNotifyBatteryOffThePictureIsChosenButNotShown) {
    rig.power.status = Status(AC_LINE_OFFLINE, 0, 40);
    // NotifyBattery=0 keeps the popup idle, yet Shown still finds the offline picture on its
    // surface.
    rig.WriteSettings("[Settings]\nSkinName=Test.ini\nNotifyBattery=0\n");
    ASSERT_TRUE(rig.Start());
    EXPECT_TRUE(battery().IsIdle());
    EXPECT_EQ(Shown(), skin::kImageOffline);
}

}  // namespace
}  // namespace brev::test
