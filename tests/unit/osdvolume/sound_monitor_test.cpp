// The volume background: where its reload puts it, the anchor it leaves,
// the text it draws for a volume, and the cycle a volume notice starts.

#include <gtest/gtest.h>

#include <QFontDatabase>

#include "agent/osd/volume/sound_monitor.h"
#include "tests/unit/osdvolume/volume_rig.h"

namespace brev::test {
namespace {

// Opens the text fields for inspection.
class ProbeMonitor : public CSoundMonitor {
public:
    using CSoundMonitor::CSoundMonitor;
    using CSkinDialog::m_bText;
    using CSkinDialog::m_clrText;
    using CSkinDialog::m_nFontSize;
    using CSkinDialog::m_nFontStyle;
    using CSkinDialog::m_nTextX;
    using CSkinDialog::m_nTextY;
    using CSkinDialog::m_strFontName;
    using CSkinDialog::m_strText;
};

// The background alone, with no text section, so text only appears when a test appends one.
constexpr char kBackOnly[] =
    "[Volume_Back]\n"
    "Image=Blue\\back.png\n";

class SoundMonitorTest : public ::testing::Test {
protected:
    // A black background, so any pixel with red above 128 can only be the white text.
    void SetUp() override { rig.Picture("Blue/back.png", Solid(100, 40, qRgba(0, 0, 0, 255))); }

    // Creates the window as the agent does; the record of its layer.
    FakeLayerRecord& Create() {
        EXPECT_TRUE(monitor.Create());
        return NewestLayer(rig);
    }

    // Pixels of the surface bright enough to be the white test text.
    int BrightPixels() const {
        const QImage& s = monitor.Surface();
        int n = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (qRed(s.pixel(x, y)) > 128) ++n;
        return n;
    }

    VolumeRig rig;
    ProbeMonitor monitor{rig.context, rig.osd, rig.state};
};

struct PlaceCase {
    const char* position;
    LONG x;
    LONG y;
};

// The cases use a 100 × 40 picture on a 1024 × 768 screen. Center uses the full height: (1024 −
// 100) / 2 = 462 and (768 − 40) / 2 = 364. The bottom placements subtract the 40-pixel panel: 768
// − 40 − 40 = 688. The lowercase word is matched too.
TEST_F(SoundMonitorTest, ReloadPlacesTheBackgroundByPositionAndAnchorsOnIt) {
    // 100 × 40 picture, 1024 × 768 screen, 40 pixel panel along the bottom.
    const PlaceCase cases[] = {
        {"", 0, 0},
        {"Center", 462, 364},
        {"TopRight", 924, 0},
        {"BottomRight", 924, 688},
        {"bottomleft", 0, 688},
        {"BOTTOMRIGHT", 0, 0},  // two T: not a word the agent knows
    };
    rig.WriteSkin(kBackOnly);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        rig.WriteSettings(std::string("[Settings]\nPosition=") + c.position + "\n");
        // The anchor is cleared and the window destroyed in each case, so the check proves that
        // this reload set the anchor.
        rig.host.anchor = {};
        monitor.DestroyWindow();
        FakeLayerRecord& layer = Create();
        EXPECT_EQ(layer.position.x, c.x);
        EXPECT_EQ(layer.position.y, c.y);
        ASSERT_NE(layer.Last(), nullptr);
        EXPECT_EQ(layer.Last()->width, 100);
        EXPECT_EQ(layer.Last()->height, 40);
        EXPECT_EQ(layer.Last()->alpha, 0);
        const RECT expected{c.x, c.y, c.x + 100, c.y + 40};
        EXPECT_EQ(rig.host.anchor, expected);
    }
}

TEST_F(SoundMonitorTest, ReloadTakesTheAgentsFadeValuesAndStackingMode) {
    rig.WriteSkin(kBackOnly);
    rig.osd.fade = {18, 200, 7};
    rig.osd.setWinPos = 2;
    FakeLayerRecord& layer = Create();
    EXPECT_EQ(monitor.FadeStep(), 18);
    EXPECT_EQ(monitor.MaxAlpha(), 200);
    EXPECT_EQ(monitor.StayCount(), 7);
    // setWinPos 2 stacks the layer below. The reload below, with 0, puts it on top.
    EXPECT_EQ(layer.zOrder, kLayerBelow);
    EXPECT_TRUE(monitor.IsIdle());
    EXPECT_EQ(monitor.Alpha(), 0);

    // A later reload follows the values the agent holds then.
    rig.osd.fade = {6, 120, 12};
    rig.osd.setWinPos = 0;
    monitor.SendMessage(WM_OSD_RELOAD);
    EXPECT_EQ(monitor.FadeStep(), 6);
    EXPECT_EQ(monitor.MaxAlpha(), 120);
    EXPECT_EQ(monitor.StayCount(), 12);
    EXPECT_EQ(layer.zOrder, kLayerOnTop);
}

TEST_F(SoundMonitorTest, ReloadAppliesTheFlipWord) {
    // Red on the left half and blue on the right, so after FlipHorizontal pixel 0 turns blue and
    // pixel 99 turns red.
    QImage twoTone = Solid(100, 40, qRgba(255, 0, 0, 255));
    for (int y = 0; y < 40; ++y)
        for (int x = 50; x < 100; ++x) twoTone.setPixel(x, y, qRgba(0, 0, 255, 255));
    rig.Picture("Blue/back.png", twoTone);
    rig.WriteSkin(std::string(kBackOnly) + "Flip=FlipHorizontal\n");
    Create();
    EXPECT_EQ(qBlue(monitor.Surface().pixel(0, 0)), 255);
    EXPECT_EQ(qRed(monitor.Surface().pixel(99, 0)), 255);
}

struct TextCase {
    const char* label;
    int volume;
    const char* text;
};

TEST_F(SoundMonitorTest, VolumeTextIsTheLabelABlankAndTheNumberInTwoColumns) {
    // After the label comes a blank, then the volume padded to two columns. So 5 becomes "Vol  5",
    // while 100 takes three columns as "Vol 100".
    const TextCase cases[] = {
        {"Vol", 5, "Vol  5"},
        {"Volume", 7, "Volume  7"},
        {"Vol", 100, "Vol 100"},
        {"Vol", 42, "Vol 42"},
        {"", 0, "  0"},
    };
    Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        rig.WriteSkin(std::string(kBackOnly) + "[Volume_Text]\nTextFormat=" + c.label + "\n");
        rig.state.volume = c.volume;
        monitor.SendMessage(WM_OSD_VOLUME);
        EXPECT_EQ(monitor.m_strText, c.text);
        EXPECT_TRUE(monitor.m_bText);
    }
}

TEST_F(SoundMonitorTest, TextStyleColourAndPlaceComeFromTheSkinOnEveryNotice) {
    Create();
    rig.WriteSkin(std::string(kBackOnly) +
                  "[Volume_Text]\nTextFormat=Vol\nFont=DejaVu Sans\nSize=14\nStyle=BoldItalic\n"
                  "TextColor=255, 128,0\nAlpha=200\npos_x=6\npos_y=3\n");
    monitor.SendMessage(WM_OSD_VOLUME);
    EXPECT_EQ(monitor.m_strFontName, "DejaVu Sans");
    EXPECT_EQ(monitor.m_nFontSize, 14);
    EXPECT_EQ(monitor.m_nFontStyle, kFontStyleBoldItalic);
    // Alpha 200 (0xC8) takes the top byte, followed by the red, green and blue of "255, 128,0".
    // The space in the colour text is accepted.
    EXPECT_EQ(monitor.m_clrText, 0xC8FF8000u);
    EXPECT_EQ(monitor.m_nTextX, 6);
    EXPECT_EQ(monitor.m_nTextY, 3);

    // No cache: the edited file counts at the next notice, defaults included.
    rig.WriteSkin(std::string(kBackOnly) + "[Volume_Text]\nTextFormat=Vol\nStyle=Heavy\n");
    monitor.SendMessage(WM_OSD_VOLUME);
    EXPECT_EQ(monitor.m_strFontName, "");
    EXPECT_EQ(monitor.m_nFontSize, 10);
    EXPECT_EQ(monitor.m_nFontStyle, kFontStyleRegular);
    EXPECT_EQ(monitor.m_clrText, 0xFF000000u);
    EXPECT_EQ(monitor.m_nTextX, 0);
    EXPECT_EQ(monitor.m_nTextY, 0);
}

TEST_F(SoundMonitorTest, TextIsDrawnOnTheBackgroundAndGoesWhenTheSkinDropsIt) {
    // The drawing checks need a known font installed, so the test is skipped without it.
    if (!QFontDatabase::hasFamily("DejaVu Sans")) GTEST_SKIP() << "DejaVu Sans is not installed";
    rig.WriteSkin(std::string(kBackOnly) +
                  "[Volume_Text]\nTextFormat=Vol\nFont=DejaVu Sans\nSize=20\nTextColor=255,255,255\n"
                  "pos_x=30\npos_y=8\n");
    FakeLayerRecord& layer = Create();
    EXPECT_EQ(BrightPixels(), 0);

    rig.state.volume = 88;
    const std::size_t before = layer.pushes.size();
    monitor.SendMessage(WM_OSD_VOLUME);
    EXPECT_GT(layer.pushes.size(), before);  // the new text reached the layer
    EXPECT_GT(BrightPixels(), 20);
    const QImage& s = monitor.Surface();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (qRed(s.pixel(x, y)) > 128) {
                EXPECT_GE(x, 30);
                EXPECT_GE(y, 8);
            }

    // Without the section the bare background is redrawn.
    rig.WriteSkin(kBackOnly);
    monitor.SendMessage(WM_OSD_VOLUME);
    EXPECT_EQ(BrightPixels(), 0);
    EXPECT_EQ(monitor.m_clrText, 0u);
    EXPECT_EQ(monitor.m_strText, "");
    EXPECT_EQ(monitor.Surface().size(), QSize(100, 40));
}

TEST_F(SoundMonitorTest, VolumeNoticeStoresTheAnchorAndStartsTheCycle) {
    rig.WriteSkin(kBackOnly);
    rig.WriteSettings("[Settings]\nPosition=BottomRight\n");
    Create();
    // Another window's anchor, which the notice below must replace.
    rig.host.anchor = {1, 2, 3, 4};  // some other background anchored since
    EXPECT_FALSE(rig.clock.IsRunning({monitor.GetSafeHwnd(), TIMER_FADE_IN}));
    monitor.SendMessage(WM_OSD_VOLUME);
    // BottomRight for a 100 × 40 picture: 1024 − 100 = 924 and 768 − 40 − 40 = 688.
    const RECT expected{924, 688, 1024, 728};
    EXPECT_EQ(rig.host.anchor, expected);
    EXPECT_TRUE(monitor.IsFadingIn());
    EXPECT_TRUE(rig.clock.IsRunning({monitor.GetSafeHwnd(), TIMER_FADE_IN}));
}

TEST_F(SoundMonitorTest, FadingOutEndsTheVolumeDisplay) {
    rig.WriteSkin(kBackOnly);
    rig.osd.fade = {10, 240, 3};
    Create();
    rig.host.volumeDisplayed = TRUE;
    monitor.SendMessage(WM_OSD_VOLUME);
    // Timers fire one by one until the fade-out has begun and the stay timer has stopped. The
    // volume flag must stay set the whole time.
    while (!monitor.IsFadingOut() || rig.clock.IsRunning({monitor.GetSafeHwnd(), TIMER_STAY})) {
        ASSERT_TRUE(rig.clock.FireNext());
        ASSERT_TRUE(rig.host.volumeDisplayed) << "cleared before the fade-out";
    }
    rig.clock.FireNext();  // first fade-out tick
    // The first fade-out tick clears the flag.
    EXPECT_FALSE(rig.host.volumeDisplayed);
    rig.RunTimers();
    EXPECT_TRUE(monitor.IsIdle());
    EXPECT_EQ(monitor.Alpha(), 0);
    // The host is trimmed once, when the cycle ends.
    EXPECT_EQ(rig.host.trims, 1);
}

TEST_F(SoundMonitorTest, MissingPictureGivesAnEmptyPopupWithoutAMessage) {
    rig.WriteSkin("[Volume_Back]\nImage=Blue\\gone.png\n[Volume_Text]\nTextFormat=Vol\nFont=DejaVu Sans\n");
    rig.host.anchor = {9, 9, 19, 19};
    Create();
    EXPECT_EQ(monitor.ImageWidth(), 0);
    EXPECT_EQ(monitor.ImageHeight(), 0);
    EXPECT_TRUE(rig.host.messages.empty());
    // With the picture missing, the anchor becomes an empty rectangle instead of the earlier 9, 9,
    // 19, 19.
    const RECT empty{0, 0, 0, 0};
    EXPECT_EQ(rig.host.anchor, empty);
    rig.state.volume = 50;
    monitor.SendMessage(WM_OSD_VOLUME);
    // The text is still formatted, but there is no surface to draw it on, and the fade-in still
    // starts.
    EXPECT_EQ(monitor.m_strText, "Vol 50");
    EXPECT_TRUE(monitor.Surface().isNull());
    EXPECT_TRUE(monitor.IsFadingIn());
}

}  // namespace
}  // namespace brev::test
