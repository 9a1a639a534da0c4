// A popup whose window is destroyed in the middle of its display cycle (a
// reload that finds the skin's picture gone) and created again later must
// start from the idle state: its timers died with the old window, so any
// phase it remembered would keep the next Show from starting a cycle.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/unit/skin/skin_rig.h"

namespace brev::test {
namespace {

struct Phase {
    const char* name;
    // True once the popup stands in the phase.
    std::function<bool(const CSkinDialog&, const ManualClock&)> reached;
};

bool Running(const CSkinDialog& p, const ManualClock& c, UINT_PTR id) { return c.IsRunning({p.GetSafeHwnd(), id}); }

const Phase kPhases[] = {
    {"fading in", [](const CSkinDialog& p, const ManualClock&) { return p.IsFadingIn() && p.FadeLevel() >= 30; }},
    {"handing over to the stay",
     [](const CSkinDialog& p, const ManualClock& c) { return p.IsFadingOut() && Running(p, c, TIMER_STAY); }},
    {"staying", [](const CSkinDialog& p, const ManualClock&) { return p.IsStaying(); }},
    {"fading out",
     [](const CSkinDialog& p, const ManualClock& c) {
         return Running(p, c, TIMER_FADE_OUT) && p.FadeLevel() < p.MaxAlpha() - 30;
     }},
};

struct Variant {
    const char* name;
    SkinVariant variant;
    bool fadesIn;  // the slider's first tick jumps to the maximum
};

const Variant kVariants[] = {
    {"agent", SkinVariant::Agent(), true},
    {"meters", SkinVariant::Meters(), true},
    {"slider", SkinVariant::Slider(), false},
};

// What every popup's reload does to a new window before it is shown.
void Prepare(TestPopup& popup, const std::string& image) {
    popup.LoadSkinImage(image);
    popup.RenderImage();
    popup.SetAlpha(0);
    popup.SetFade(10, 240, 3);
}

TEST(WindowLifeTest, ADestroyedPopupComesBackIdleAndShowsAFullCycle) {
    for (const Variant& v : kVariants) {
        for (const Phase& phase : kPhases) {
            if (!v.fadesIn && phase.name == kPhases[0].name) continue;
            SCOPED_TRACE(std::string(v.name) + ", destroyed while " + phase.name);
            SkinRig rig;
            const std::string image = rig.WriteImage("back.png", Solid(20, 10, qRgba(200, 100, 50, 255)));
            TestPopup popup(rig.context, v.variant);
            ASSERT_TRUE(popup.Create());
            Prepare(popup, image);
            popup.Show();
            for (int i = 0; i < 200 && !phase.reached(popup, rig.clock); ++i) rig.clock.FireNext();
            ASSERT_TRUE(phase.reached(popup, rig.clock));

            popup.DestroyWindow();
            EXPECT_TRUE(popup.IsIdle());
            EXPECT_EQ(popup.FadeLevel(), 0);
            EXPECT_EQ(rig.clock.RunningCount(), 0u);

            ASSERT_TRUE(popup.Create());
            Prepare(popup, image);
            FakeLayerRecord& layer = rig.Layer();
            layer.pushes.clear();
            popup.Show();
            EXPECT_TRUE(Running(popup, rig.clock, TIMER_FADE_IN) || Running(popup, rig.clock, TIMER_STAY))
                << "Show started no cycle on the new window";
            for (int i = 0; i < 200 && !popup.IsIdle(); ++i) rig.clock.FireNext();
            const std::vector<int> alphas = layer.Alphas();
            ASSERT_FALSE(alphas.empty());
            EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 240) << "the popup never reached full view";
            EXPECT_EQ(alphas.back(), 0);
            EXPECT_TRUE(popup.IsIdle());
        }
    }
}

TEST(WindowLifeTest, AFadeInCutShortDoesNotResumeFromItsOldLevel) {
    SkinRig rig;
    const std::string image = rig.WriteImage("back.png", Solid(20, 10, qRgba(200, 100, 50, 255)));
    TestPopup popup(rig.context);
    ASSERT_TRUE(popup.Create());
    Prepare(popup, image);
    popup.Show();
    for (int i = 0; i < 12; ++i) rig.clock.FireNext();
    popup.DestroyWindow();

    ASSERT_TRUE(popup.Create());
    Prepare(popup, image);
    FakeLayerRecord& layer = rig.Layer();
    layer.pushes.clear();
    popup.Show();
    rig.clock.FireNext();
    ASSERT_FALSE(layer.Alphas().empty());
    EXPECT_LE(layer.Alphas().front(), 10) << "a new cycle starts from nothing";
}

}  // namespace
}  // namespace brev::test
