// Every volume popup, and the glass over the meter, destroyed in the middle
// of a display and created again: the next notice shows it in full.

#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "agent/osd/volume/mute_dlg.h"
#include "agent/osd/volume/sound_meter.h"
#include "agent/osd/volume/sound_monitor.h"
#include "agent/osd/volume/volume_peak.h"
#include "tests/unit/osdvolume/volume_rig.h"

namespace brev::test {
namespace {

// Checks that every volume popup, and the meter's glass, recovers from being destroyed partway
// through a display. The fixture builds the mute picture, the background, the meter with its glass
// and the peak meter on one rig and one skin. The test creates each window, sends its notice and
// fires timers until a chosen phase is reached, then destroys the window. It then creates the
// window again and runs a whole display to check it. The skin's Alpha=80 on the peak meter is why
// that case expects 80 rather than 240.
constexpr char kSkin[] =
    "[Volume_Back]\nImage=Dial\\back.png\n"
    "[Volume_Text]\nTextFormat=Vol\n"
    "[Volume_Meter]\nImage=Dial\\meter.png\nAnimation=meter\nFrames=10\npos_x=10\npos_y=50\n"
    "[Volume_Peak_Meter]\nImage=Dial\\peak.png\nAnimation=meter\nFrames=10\nAlpha=80\npos_x=10\npos_y=60\n"
    "[Volume_Mute]\nImage=Dial\\mute.png\n"
    "[Glass]\nImage=Dial\\glass.png\npos_x=5\npos_y=45\n";

// The dialogs are only constructed here; each case calls Create itself, so windows exist just
// inside the loop.
struct WindowLifeTest : ::testing::Test {
    void SetUp() override {
        rig.Picture("Dial/back.png", Solid(120, 80, qRgba(20, 20, 40, 255)));
        rig.Picture("Dial/meter.png", Solid(100, 8, qRgba(0, 220, 0, 255)));
        rig.Picture("Dial/peak.png", Solid(100, 4, qRgba(220, 0, 0, 255)));
        rig.Picture("Dial/mute.png", Solid(120, 80, qRgba(90, 90, 90, 255)));
        rig.Picture("Dial/glass.png", Solid(110, 20, qRgba(255, 255, 255, 40)));
        rig.WriteSkin(kSkin);
        rig.state.volume = 60;
        rig.state.peak = 50;
    }

    VolumeRig rig;
    CSoundMonitor monitor{rig.context, rig.osd, rig.state};
    CSoundMeter meter{rig.context, rig.osd, rig.state};
    CVolumePeak peak{rig.context, rig.osd, rig.state};
    CMuteDlg mute{rig.context, rig.osd, rig.state};
};

TEST_F(WindowLifeTest, EachPopupDestroyedMidDisplayShowsAgainInFull) {
    struct Case {
        const char* name;
        CSkinDialog& window;  // the one destroyed and made again
        std::size_t layer;    // its layers in creation order: 0 its own, 1 its glass
        UINT notice;
        // The highest alpha the recreated layer must reach in a full display.
        int maxAlpha;
    };
    const Case cases[] = {
        {"volume background", monitor, 0, WM_OSD_VOLUME, 240},
        {"volume meter", meter, 0, WM_OSD_NOTIFY, 240},
        {"glass over the meter", meter, 1, WM_OSD_NOTIFY, 240},
        {"peak meter", peak, 0, WM_OSD_NOTIFY, 80},
        {"mute picture", mute, 0, WM_OSD_MUTE, 240},
    };
    // Looks up a timer by window handle and id on the fake clock.
    auto running = [&](const CSkinDialog& p, UINT_PTR id) { return rig.clock.IsRunning({p.GetSafeHwnd(), id}); };
    struct Phase {
        const char* name;
        std::function<bool(const CSkinDialog&)> reached;
    };
    // The thresholds make sure the destroy lands inside a phase: at least 30 into the fade-in, or
    // at least 30 below the maximum on the way out.
    const Phase phases[] = {
        {"fading in", [](const CSkinDialog& p) { return p.IsFadingIn() && p.FadeLevel() >= 30; }},
        {"staying", [](const CSkinDialog& p) { return p.IsStaying(); }},
        {"fading out",
         [&](const CSkinDialog& p) { return running(p, TIMER_FADE_OUT) && p.FadeLevel() < p.MaxAlpha() - 30; }},
    };
    for (const Case& c : cases) {
        for (const Phase& phase : phases) {
            SCOPED_TRACE(std::string(c.name) + ", destroyed while " + phase.name);
            std::size_t first = rig.layers.created.size();
            ASSERT_TRUE(c.window.Create());
            // For the glass case the watched dialog is the meter's glass, while the meter is what
            // gets destroyed and recreated.
            const CSkinDialog& shown = c.layer == 0 ? static_cast<const CSkinDialog&>(c.window) : meter.Glass();
            c.window.SendMessage(c.notice);
            // At most 500 timer firings, so a phase that never comes fails the ASSERT below
            // instead of looping forever.
            for (int i = 0; i < 500 && !phase.reached(shown); ++i) rig.clock.FireNext();
            ASSERT_TRUE(phase.reached(shown));
            c.window.DestroyWindow();
            // Destroying mid-display must leave the watched dialog idle; for the glass, destroying
            // the meter is enough.
            EXPECT_TRUE(shown.IsIdle());

            // Taken just before the second Create, so first + c.layer indexes the new records: the
            // window's own layer, then its glass.
            first = rig.layers.created.size();
            ASSERT_TRUE(c.window.Create());
            ASSERT_GT(rig.layers.created.size(), first + c.layer);
            FakeLayerRecord& layer = *rig.layers.created[first + c.layer];
            // Drops pushes made at creation so the alphas below come only from the new display.
            layer.pushes.clear();
            c.window.SendMessage(c.notice);
            // Running every timer to the end must show the whole fade: up to the expected maximum
            // and back down to 0.
            rig.RunTimers();
            const std::vector<int> alphas = layer.Alphas();
            ASSERT_FALSE(alphas.empty()) << "nothing was shown after the window came back";
            EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), c.maxAlpha);
            EXPECT_EQ(alphas.back(), 0);
            EXPECT_TRUE(shown.IsIdle());
            // Destroyed again so the next phase starts with a fresh Create.
            c.window.DestroyWindow();
        }
    }
}

}  // namespace
}  // namespace brev::test
