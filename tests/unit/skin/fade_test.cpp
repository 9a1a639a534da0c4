// The display cycle on the manual clock: which alphas reach the layer, in
// which order, on which timers.

#include <gtest/gtest.h>

#include "tests/unit/skin/skin_rig.h"

namespace brev::test {
namespace {

// Each test starts from a created popup holding a rendered 20 × 10 opaque picture at alpha 0, with
// the push record emptied, so every alpha a test reads was pushed by the test itself.
class FadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(popup.Create());
        popup.LoadSkinImage(rig.WriteImage("back.png", Solid(20, 10, qRgba(200, 100, 50, 255))));
        popup.RenderImage();
        popup.SetAlpha(0);
        // Taken after Create, since the layer record exists only once the window is made, as
        // LayerLivesWithTheWindow checks.
        layer = &rig.Layer();
        layer->pushes.clear();
    }

    bool Running(UINT_PTR id) const { return rig.clock.IsRunning({popup.GetSafeHwnd(), id}); }
    UINT Interval(UINT_PTR id) const { return rig.clock.IntervalOf({popup.GetSafeHwnd(), id}); }

    // Fires timers until the popup is idle again; the alphas pushed meanwhile.
    std::vector<int> RunCycle(int limit = 1000) {
        // The helpers note how many pushes existed before the call and return only the alphas from
        // that index on.
        const std::size_t from = layer->pushes.size();
        // The limit keeps a popup that never goes idle from looping for ever; a false from
        // FireNext ends the loop early.
        for (int i = 0; i < limit && !popup.IsIdle(); ++i) {
            if (!rig.clock.FireNext()) break;
        }
        const auto all = layer->Alphas();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

    // Show, and the alphas it pushed: the cycle's first step comes at once.
    std::vector<int> ShowNow(bool withDoorAction = false) {
        const std::size_t from = layer->pushes.size();
        popup.Show(withDoorAction);
        const auto all = layer->Alphas();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

    // Fires one timer; the alphas it pushed.
    std::vector<int> Tick() {
        const std::size_t from = layer->pushes.size();
        rig.clock.FireNext();
        const auto all = layer->Alphas();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

    // Declared before popup, so the rig's context exists when the popup is built from it, and the
    // popup is destroyed before the rig.
    SkinRig rig;
    TestPopup popup{rig.context};
    FakeLayerRecord* layer = nullptr;
};

TEST_F(FadeTest, MessageNumbersAndTimerIds) {
    EXPECT_EQ(WM_OSD_NOTIFY, 0x8001u);
    EXPECT_EQ(WM_OSD_RELOAD, 0x8004u);
    EXPECT_EQ(WM_OSD_MUTE, 0x806Eu);
    EXPECT_EQ(WM_OSD_VOLUME, 0x806Fu);
    EXPECT_EQ(TIMER_FADE_IN, 16u);
    EXPECT_EQ(TIMER_STAY, 48u);
    EXPECT_EQ(TIMER_FADE_OUT, 32u);
    EXPECT_EQ(TIMER_DOOR_CLOSE, 0x208040u);
}

TEST_F(FadeTest, DefaultsBeforeTheFirstReload) {
    TestPopup fresh(rig.context);
    EXPECT_EQ(fresh.Alpha(), 255);
    EXPECT_EQ(fresh.MaxAlpha(), 240);
    EXPECT_EQ(fresh.StayCount(), 10);
    EXPECT_EQ(fresh.FadeStep(), 8);
    EXPECT_EQ(fresh.FrameCount(), 1);
    EXPECT_EQ(fresh.Mode(), AnimMode::Meter);
    EXPECT_TRUE(fresh.IsIdle());
}

// Worked cycle: Show pushes 0, thirteen ticks push 18 to 234, and the level then stands at 14 × 18
// = 252, past the maximum, which ends the fade-in.
TEST_F(FadeTest, Step18Maximum240ShowsEveryLevelAndFadesOutFrom252) {
    popup.SetFade(18, 240, 3);
    // The first step is pushed by Show itself, the others every 10 ms.
    std::vector<int> seen = ShowNow();
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_TRUE(Running(TIMER_FADE_IN));
    EXPECT_EQ(Interval(TIMER_FADE_IN), 10u);

    const std::vector<int> fadeIn = {0, 18, 36, 54, 72, 90, 108, 126, 144, 162, 180, 198, 216, 234};
    for (std::size_t i = 1; i < fadeIn.size(); ++i) {
        const auto pushed = Tick();
        seen.insert(seen.end(), pushed.begin(), pushed.end());
    }
    EXPECT_EQ(seen, fadeIn);
    EXPECT_EQ(popup.FadeLevel(), 252);
    // Handover: the fade-in timer is gone, the stay timer waits for its first tick.
    EXPECT_FALSE(Running(TIMER_FADE_IN));
    EXPECT_TRUE(Running(TIMER_STAY));
    EXPECT_EQ(Interval(TIMER_STAY), 100u);
    EXPECT_TRUE(popup.IsFadingOut());
    EXPECT_FALSE(popup.IsStaying());

    EXPECT_EQ(Tick(), std::vector<int>{240});
    EXPECT_TRUE(popup.IsStaying());
    EXPECT_EQ(Tick(), std::vector<int>{240});
    EXPECT_EQ(Tick(), std::vector<int>{240});
    EXPECT_FALSE(Running(TIMER_STAY));
    EXPECT_TRUE(Running(TIMER_FADE_OUT));
    EXPECT_EQ(Interval(TIMER_FADE_OUT), 10u);

    // The fade-out starts from the level, 252, above the maximum of 240, and falls by 18 fourteen
    // times to exactly 0.
    const std::vector<int> fadeOut = {252, 234, 216, 198, 180, 162, 144, 126, 108, 90, 72, 54, 36, 18, 0};
    EXPECT_EQ(RunCycle(), fadeOut);
    EXPECT_TRUE(popup.IsIdle());
    EXPECT_EQ(popup.FadeLevel(), 0);
    EXPECT_EQ(rig.clock.RunningCount(), 0u);
    EXPECT_EQ(rig.host.trims, 1);
    EXPECT_EQ(popup.fadeOutEnds, 1);
}

// The manual clock advances only as timers fire, so the elapsed time is the sum of the fired
// ticks' intervals; Show's own push costs nothing.
TEST_F(FadeTest, CycleTakesTheTimeOfItsTicks) {
    popup.SetFade(10, 240, 18);  // the agent's defaults
    popup.Show();
    const auto start = rig.clock.NowMs();
    RunCycle();
    // 24 fade-in steps (the first at Show, so 23 ticks), 18 stay ticks, 24
    // fade-out ticks.
    EXPECT_EQ(rig.clock.NowMs() - start, 23u * 10 + 18u * 100 + 24u * 10);
}

// With step 10 the level goes 0, 10, …, 260 and overshoots 255, yet every pushed alpha must stay
// within 0..255.
TEST_F(FadeTest, Maximum255WithUnevenStepNeverWraps) {
    popup.SetFade(10, 255, 1);
    std::vector<int> alphas = ShowNow();
    const auto rest = RunCycle();
    alphas.insert(alphas.end(), rest.begin(), rest.end());
    ASSERT_FALSE(alphas.empty());
    for (int a : alphas) {
        EXPECT_GE(a, 0);
        EXPECT_LE(a, 255);
    }
    // 26 fade-in ticks (0..250), one stay tick, then the fade-out's first
    // push: the level is 260 and the layer gets 255.
    ASSERT_GT(alphas.size(), 29u);
    EXPECT_EQ(alphas[25], 250);
    // The stay tick pushes the maximum, 255.
    EXPECT_EQ(alphas[26], 255);
    // The fade-out's first push, level 260, limited to 255.
    EXPECT_EQ(alphas[27], 255);
    EXPECT_EQ(alphas[28], 250);
}

// With fading off, Show jumps straight to the maximum and starts the stay timer with no fade-in
// timer; after one stay tick the fade-out pushes the level 240, then falls by 60: 180, 120, 60, 0.
TEST_F(FadeTest, UseFadeZeroShowsTheMaximumAtOnceButFadesOutGradually) {
    rig.host.useFade = FALSE;
    popup.SetFade(60, 240, 1);
    EXPECT_EQ(ShowNow(), std::vector<int>{240}) << "at once, not a tick later";
    EXPECT_FALSE(Running(TIMER_FADE_IN));
    EXPECT_TRUE(Running(TIMER_STAY));
    EXPECT_EQ(RunCycle(), (std::vector<int>{240, 240, 180, 120, 60, 0}));
}

// The host setting is read once per Show; ticks keep the choice made at Show, so the second tick
// still pushes 100 and not the maximum.
TEST_F(FadeTest, UseFadeIsAskedAtEachShowAndNeverOnATick) {
    popup.SetFade(50, 240, 1);
    EXPECT_EQ(ShowNow(), std::vector<int>{0});
    EXPECT_EQ(Tick(), std::vector<int>{50});
    rig.host.useFade = FALSE;  // changed by the settings program meanwhile
    EXPECT_EQ(Tick(), std::vector<int>{100});
    EXPECT_EQ(rig.host.useFadeReads, 1) << "a fade tick read the settings";
    popup.Show();  // the next notice sees the change
    EXPECT_EQ(rig.host.useFadeReads, 2);
    EXPECT_EQ(Tick(), std::vector<int>{240});
}

// Step 120 reaches 240 on the first tick, so the stay begins on the next; a Show during the stay
// sets the stay count back to zero, giving a full four stay ticks again.
TEST_F(FadeTest, ShowWhileStayingRestartsTheStay) {
    popup.SetFade(120, 240, 4);
    popup.Show();  // 0 at once
    Tick();        // fade-in done: 120
    Tick();
    Tick();
    Tick();  // three of four stay ticks
    EXPECT_TRUE(popup.IsStaying());
    const int reads = rig.host.useFadeReads;
    popup.Show();
    EXPECT_EQ(popup.m_nStayTicks, 0);
    EXPECT_EQ(rig.host.useFadeReads, reads) << "no fade-in ahead, nothing to read";
    int stayTicks = 0;
    while (!Running(TIMER_FADE_OUT) && stayTicks < 100) {
        Tick();
        ++stayTicks;
    }
    EXPECT_EQ(stayTicks, 4);
}

// Step 80 pushes 0, 80, 160 and reaches 240; the single stay tick starts the fade-out timer, whose
// first tick pushes 240.
TEST_F(FadeTest, ShowWhileFadingOutDoesNotBringItBack) {
    popup.SetFade(80, 240, 1);
    popup.Show();
    while (!Running(TIMER_FADE_OUT)) Tick();
    EXPECT_EQ(Tick(), std::vector<int>{240});
    // A Show now leaves the fade-out running: no fade-in timer comes back, and the remaining
    // pushes are 160, 80, 0.
    popup.Show();
    EXPECT_FALSE(Running(TIMER_FADE_IN));
    EXPECT_EQ(RunCycle(), (std::vector<int>{160, 80, 0}));
    EXPECT_TRUE(popup.IsIdle());
}

TEST_F(FadeTest, ShowWhileFadingInOrInHandoverChangesNothing) {
    popup.SetFade(120, 240, 2);
    popup.Show();  // 0 at once
    popup.Show();  // fading in
    Tick();        // reaches the maximum: handover
    EXPECT_TRUE(popup.IsFadingOut());
    popup.Show();
    EXPECT_EQ(popup.m_nStayTicks, 0);
    EXPECT_EQ(RunCycle(), (std::vector<int>{240, 240, 240, 120, 0}));
}

// SetFade does not reset the level: after 0 and 60 the cycle carries on at 120 and 180, reaches
// 240, stays one tick and fades out from 240.
TEST_F(FadeTest, ReloadDuringTheFadeInKeepsTheCycleGoing) {
    popup.SetFade(60, 240, 1);
    popup.Show();  // 0 at once
    Tick();        // 60
    // What a reload does: new picture, alpha 0, fade values again.
    popup.RenderImage();
    popup.SetAlpha(0);
    popup.SetFade(60, 240, 1);
    EXPECT_EQ(layer->Alphas().back(), 0);
    EXPECT_EQ(RunCycle(), (std::vector<int>{120, 180, 240, 240, 180, 120, 60, 0}));
}

// Step 240 reaches the maximum at Show itself; after six stay ticks the count is cut to 3, and the
// next tick must still end the stay, though more ticks than that have passed.
TEST_F(FadeTest, ReloadThatShortensTheStayStillEndsIt) {
    popup.SetFade(240, 240, 10);
    popup.Show();
    for (int i = 0; i < 6; ++i) Tick();  // six stay ticks: the fade-in ended at Show
    popup.SetFade(240, 240, 3);
    Tick();
    EXPECT_TRUE(Running(TIMER_FADE_OUT));
    RunCycle();
    EXPECT_TRUE(popup.IsIdle());
}

// A step or stay of zero or less is raised to 1 and a maximum above 255 lowered to 255, so the
// level can rise and the stay can end; the closing cycle checks one such run reaches idle.
TEST_F(FadeTest, ValuesThatWouldNeverEndACycleAreRaised) {
    popup.SetFade(0, 240, 0);
    EXPECT_EQ(popup.FadeStep(), 1);
    EXPECT_EQ(popup.StayCount(), 1);
    popup.SetFade(-5, 900, -2);
    EXPECT_EQ(popup.FadeStep(), 1);
    EXPECT_EQ(popup.MaxAlpha(), 255);
    EXPECT_EQ(popup.StayCount(), 1);
    popup.SetFade(64, 200, 1);
    popup.Show();
    RunCycle();
    EXPECT_TRUE(popup.IsIdle());
}

// Alpha() keeps the value as given; only the push to the layer is limited to 0..255, so -20 is
// applied as 0 and 300 as 255.
TEST_F(FadeTest, SetAlphaIsLimitedWhenApplied) {
    const std::vector<std::pair<int, int>> cases = {{-20, 0}, {0, 0}, {128, 128}, {255, 255}, {300, 255}};
    for (const auto& [given, applied] : cases) {
        popup.SetAlpha(given);
        EXPECT_EQ(popup.Alpha(), given);
        EXPECT_EQ(layer->Last()->alpha, applied) << given;
    }
}

// Fade ticks change only the alpha: every push carries the one surface RenderImage made, at the
// picture's 20 × 10 size.
TEST_F(FadeTest, TicksPushTheRenderedSurfaceWithoutRedrawing) {
    popup.SetFade(40, 240, 2);
    popup.Show();
    RunCycle();
    ASSERT_GT(layer->pushes.size(), 5u);
    const auto key = popup.Surface().cacheKey();
    for (const auto& p : layer->pushes) {
        EXPECT_EQ(p.surface.cacheKey(), key);
        EXPECT_EQ(p.width, 20);
        EXPECT_EQ(p.height, 10);
    }
}

// Only the agent variant with a maximum above 100 clears the host's volume flag: 101 clears it,
// 100 does not, and the meters variant never does. The flag survives the stay and is checked after
// the first fade-out tick, each case on its own rig.
TEST_F(FadeTest, VolumeDisplayFlagIsClearedOnlyByBrightPopups) {
    struct Case {
        int maxAlpha;
        SkinVariant variant;
        bool cleared;
    };
    const std::vector<Case> cases = {
        {240, SkinVariant::Agent(), true},
        {101, SkinVariant::Agent(), true},
        {100, SkinVariant::Agent(), false},
        {80, SkinVariant::Agent(), false},
        {240, SkinVariant::Meters(), false},
    };
    for (const auto& c : cases) {
        SkinRig r;
        TestPopup p(r.context, c.variant);
        ASSERT_TRUE(p.Create());
        p.LoadSkinImage(r.WriteImage("a.png", Solid(4, 4, 0xFF00FF00)));
        p.RenderImage();
        p.SetFade(50, c.maxAlpha, 1);
        r.host.volumeDisplayed = TRUE;
        p.Show();
        while (!r.clock.IsRunning({p.GetSafeHwnd(), TIMER_FADE_OUT})) r.clock.FireNext();
        EXPECT_EQ(r.host.volumeDisplayed, TRUE) << "still set while staying, max " << c.maxAlpha;
        r.clock.FireNext();
        EXPECT_EQ(r.host.volumeDisplayed == FALSE, c.cleared) << c.maxAlpha;
    }
}

// Step 120 reaches the maximum 240 on the first tick, which is when the door action runs and the
// 1000 ms door-close timer starts; Advance(1000) lets it tick at least once.
TEST_F(FadeTest, DoorActionRunsAtTheEndOfTheFadeIn) {
    popup.SetFade(120, 240, 20);
    popup.Show(true);  // 0 at once
    EXPECT_EQ(popup.doorActions, 0);
    Tick();  // 120: the level reaches the maximum
    EXPECT_EQ(popup.doorActions, 1);
    EXPECT_TRUE(Running(TIMER_DOOR_CLOSE));
    EXPECT_EQ(Interval(TIMER_DOOR_CLOSE), 1000u);
    rig.clock.Advance(1000);
    EXPECT_GE(popup.doorTicks, 1);

    // Without the door word, no action.
    SkinRig r;
    TestPopup plain(r.context);
    ASSERT_TRUE(plain.Create());
    // Step 240 ends the fade-in at Show itself; without the door flag the fired tick runs no
    // action and starts no door-close timer.
    plain.SetFade(240, 240, 1);
    plain.Show(false);
    r.clock.FireNext();
    EXPECT_EQ(plain.doorActions, 0);
    EXPECT_FALSE(r.clock.IsRunning({plain.GetSafeHwnd(), TIMER_DOOR_CLOSE}));
}

// The meters variant fades even with fading off: 0, 100, a stay tick at 200, then 200, 100, 0. It
// never reads the setting, runs no door action despite Show(true), trims nothing, and its layer
// takes mouse input.
TEST_F(FadeTest, MetersVariantAlwaysFadesAndSkipsAgentDuties) {
    SkinRig r;
    r.host.useFade = FALSE;
    TestPopup meter(r.context, SkinVariant::Meters());
    ASSERT_TRUE(meter.Create());
    meter.LoadSkinImage(r.WriteImage("m.png", Solid(4, 4, 0xFFFFFFFF)));
    meter.RenderImage();
    meter.SetFade(100, 200, 1);
    r.Layer().pushes.clear();
    meter.Show(true);
    for (int i = 0; i < 1000 && !(meter.IsIdle() && r.clock.RunningCount() == 0); ++i) r.clock.FireNext();
    EXPECT_EQ(r.Layer().Alphas(), (std::vector<int>{0, 100, 200, 200, 100, 0}));
    EXPECT_EQ(r.host.useFadeReads, 0);
    EXPECT_EQ(meter.doorActions, 0);
    EXPECT_EQ(r.host.trims, 0);
    EXPECT_EQ(r.Layer().options.input, LayerInput::Mouse);
}

// The slider pushes 255 at Show with no fade-in, and keepStaying of 1 repeats the two-tick stay
// once; the 255s are Show's push, four stay ticks and the fade-out's first push, after which it
// falls by 8.
TEST_F(FadeTest, SliderVariantJumpsToTheMaximumAndStaysWhileAsked) {
    SkinRig r;
    TestPopup slider(r.context, SkinVariant::Slider());
    ASSERT_TRUE(slider.Create());
    slider.LoadSkinImage(r.WriteImage("s.png", Solid(4, 4, 0xFFFFFFFF)));
    slider.RenderImage();
    slider.SetFade(8, 255, 2);
    slider.keepStaying = 1;  // the pointer is over it at the first end of the stay
    r.Layer().pushes.clear();
    slider.Show();
    for (int i = 0; i < 1000 && !slider.IsIdle(); ++i) r.clock.FireNext();
    const auto alphas = r.Layer().Alphas();
    ASSERT_GE(alphas.size(), 5u);
    EXPECT_EQ(alphas[0], 255);
    // Two stays of two ticks each, then the fade-out.
    EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 255), 1 + 4 + 1);
    EXPECT_EQ(slider.fadeOutEnds, 1);
}

// Agent modes 0, 1, 2 map to on top, normal and below; the meters variant swaps 0 and 1; other
// agent modes apply nothing, leaving the layer's z-order at -1.
TEST_F(FadeTest, ZOrderModesPerVariant) {
    struct Case {
        SkinVariant variant;
        int mode;
        int layerMode;  // -1: nothing applied
    };
    const std::vector<Case> cases = {
        {SkinVariant::Agent(), 0, kLayerOnTop},   {SkinVariant::Agent(), 1, kLayerNormal},
        {SkinVariant::Agent(), 2, kLayerBelow},   {SkinVariant::Agent(), 3, -1},
        {SkinVariant::Agent(), -1, -1},           {SkinVariant::Meters(), 0, kLayerNormal},
        {SkinVariant::Meters(), 1, kLayerOnTop},  {SkinVariant::Meters(), 2, kLayerBelow},
    };
    for (const auto& c : cases) {
        SkinRig r;
        TestPopup p(r.context, c.variant);
        ASSERT_TRUE(p.Create());
        p.ApplyZOrder(c.mode);
        EXPECT_EQ(r.Layer().zOrder, c.layerMode) << c.mode;
    }
}

// No layer exists before Create and one after, taking no input; destroying the popup mid-cycle
// destroys the layer and stops every timer. The record stays readable after reset because the rig,
// declared first, still holds it.
TEST_F(FadeTest, LayerLivesWithTheWindow) {
    SkinRig r;
    auto p = std::make_unique<TestPopup>(r.context);
    EXPECT_EQ(r.layers.Latest(), nullptr);
    ASSERT_TRUE(p->Create());
    ASSERT_EQ(r.layers.created.size(), 1u);
    auto* record = &r.Layer();
    EXPECT_EQ(record->options.input, LayerInput::ClickThrough);
    p->SetFade(10, 240, 1);
    p->Show();
    p.reset();  // destroyed mid-cycle: no timer survives the window
    EXPECT_TRUE(record->destroyed);
    EXPECT_EQ(r.clock.RunningCount(), 0u);
}

}  // namespace
}  // namespace brev::test
