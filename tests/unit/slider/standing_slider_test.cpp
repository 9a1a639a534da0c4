// The slider the agent keeps standing between clicks on its tray icon, on
// fakes and the manual clock: built and hidden without a timer until a
// click, shown as BrevVolume shows it, back into standby after its fade,
// built anew for a changed skin, and out of the way of a BrevVolume that
// runs.

#include <gtest/gtest.h>

#include <optional>

#include "common/messages/program_messages.h"
#include "common/volume_slider/standing_slider.h"
#include "tests/unit/slider/volume_rig.h"

namespace brev::test {
namespace {

// The volume rig's desktop, with the agent's standing slider in place of
// BrevVolume's application object.
struct StandingRig {
    VolumeRig rig;
    std::unique_ptr<CStandingSlider> standing;

    void Make() {
        const SliderServices& s = *rig.services;
        standing = std::make_unique<CStandingSlider>(
            SliderParts{s.timers, s.messageBox, s.layers, s.screen, s.makeAudio, "Brev"}, rig.peers, s.paths);
        standing->Ready();
        PumpPostedMessages();
    }
    ~StandingRig() {
        ReleaseCapture();
        SetFocus(nullptr);
        standing.reset();
    }
    BOOL Open(std::optional<POINT> clickPoint = std::nullopt) {
        const BOOL opened = standing->Open(clickPoint);
        PumpPostedMessages();
        return opened;
    }
    // Runs the clock until the showing is over (at most `limitMs`).
    int RunToStandby(int limitMs = 3000) {
        int ms = 0;
        while (standing->IsOpen() && ms < limitMs) {
            rig.Tick(10);
            ms += 10;
        }
        return ms;
    }
    [[nodiscard]] CBrevVolumeDlg& Back() const { return *standing->Window(); }
    [[nodiscard]] CVolumeSliderDlg& Slider() const { return *standing->Window()->SliderWindow(); }
    [[nodiscard]] QImage BackPicture() const {
        const auto* push = rig.BackLayer().Last();
        return push ? ApplyConstantAlpha(push->surface, push->alpha) : QImage();
    }
    [[nodiscard]] static int MostOpaque(const FakeLayerRecord& layer) {
        int most = 0;
        for (const int a : layer.Alphas()) most = std::max(most, a);
        return most;
    }
};

TEST(StandingSlider, StandsBuiltAndHiddenWithoutATimerUntilAClick) {
    StandingRig s;
    s.rig.WriteSkin(false);
    s.Make();
    // Both windows made and the volume control connected, nothing shown,
    // nothing to wake for.
    ASSERT_EQ(s.rig.layers.created.size(), 2u);
    ASSERT_NE(s.rig.endpoint, nullptr);
    EXPECT_EQ(StandingRig::MostOpaque(s.rig.BackLayer()), 0);
    EXPECT_EQ(StandingRig::MostOpaque(s.rig.SliderLayer()), 0);
    EXPECT_EQ(s.rig.clock.RunningCount(), 0u);
    EXPECT_FALSE(s.standing->IsOpen());
    // No title while it stands: a BrevVolume started by hand runs as ever.
    EXPECT_EQ(s.Back().GetWindowText(), "");
    EXPECT_FALSE(s.Back().IsReachableByTitle());

    ASSERT_TRUE(s.Open());
    EXPECT_TRUE(s.standing->IsOpen());
    EXPECT_EQ(s.Back().GetWindowText(), "Brev_Volume");
    EXPECT_TRUE(s.Back().IsReachableByTitle());
    EXPECT_EQ(s.rig.BackAlpha(), 255);
    EXPECT_EQ(s.rig.SliderAlpha(), 255);
    // Beside the pointer, as BrevVolume opens.
    EXPECT_EQ(s.rig.BackLayer().position, (POINT{940, 710}));
    EXPECT_EQ(s.rig.SliderLayer().position, (POINT{970, 730}));

    // One hold cycle and the fade, then standby again: hidden, no timer,
    // the title given up.
    EXPECT_EQ(s.RunToStandby(), 1320);
    EXPECT_EQ(s.rig.BackAlpha(), 0);
    EXPECT_EQ(s.rig.SliderAlpha(), 0);
    EXPECT_EQ(s.rig.clock.RunningCount(), 0u);
    EXPECT_EQ(s.Back().GetWindowText(), "");
    EXPECT_FALSE(s.Back().IsReachableByTitle());

    // The next click shows what stands, built once.
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(s.rig.BackAlpha(), 255);
    EXPECT_EQ(s.rig.SliderAlpha(), 255);
    EXPECT_EQ(s.standing->Builds(), 1);
    EXPECT_EQ(s.rig.layers.created.size(), 2u);
    EXPECT_EQ(s.RunToStandby(), 1320);
}

// The standing slider's first frame is BrevVolume's, pixel for pixel and
// place for place, also when it opens for the second time at another
// volume and place.
TEST(StandingSlider, ShowsWhatBrevVolumeShows) {
    struct Case {
        const char* what;
        bool vertical;
        float volume;
        POINT pointer;
    };
    for (const Case& c : {Case{"horizontal, bottom", false, 0.35f, {1200, 790}},
                          Case{"horizontal, top third", false, 0.9f, {700, 12}},
                          Case{"vertical, silent", true, 0.0f, {1000, 700}},
                          Case{"vertical, full", true, 1.0f, {300, 200}}}) {
        SCOPED_TRACE(c.what);
        // BrevVolume's first frame, and it ends before the agent's shows
        // (one slider holds the title at a time).
        POINT backAt{};
        POINT sliderAt{};
        QImage backPicture;
        QImage sliderPicture;
        int position = -1;
        {
            VolumeRig byHand;
            byHand.WriteSkin(c.vertical);
            byHand.initialScalar = c.volume;
            byHand.screen.SetPointer(c.pointer);
            ASSERT_TRUE(byHand.Start());
            backAt = byHand.BackLayer().position;
            sliderAt = byHand.SliderLayer().position;
            ASSERT_EQ(byHand.BackAlpha(), 255);
            backPicture = ApplyConstantAlpha(byHand.BackLayer().Last()->surface, 255);
            sliderPicture = byHand.SliderPicture();
            position = byHand.Control().GetPosition();
        }

        StandingRig s;
        s.rig.WriteSkin(c.vertical);
        s.rig.initialScalar = 0.5f;
        s.Make();
        // A first showing elsewhere, at another volume.
        ASSERT_TRUE(s.Open());
        s.RunToStandby();
        s.rig.endpoint->scalar = c.volume;
        s.rig.endpoint->Notify(FALSE, c.volume);
        s.rig.screen.SetPointer(c.pointer);
        PumpPostedMessages();
        ASSERT_TRUE(s.Open());

        EXPECT_EQ(s.rig.BackLayer().position, backAt);
        EXPECT_EQ(s.rig.SliderLayer().position, sliderAt);
        EXPECT_EQ(s.rig.BackAlpha(), 255);
        EXPECT_EQ(s.BackPicture(), backPicture);
        EXPECT_EQ(s.rig.SliderPicture(), sliderPicture);
        EXPECT_EQ(s.Slider().Slider().GetPosition(), position);
    }
}

// What the device does while the slider stands costs no picture; the
// next opening shows the volume of that moment.
TEST(StandingSlider, DrawsNothingWhileItStandsAndOpensAtTheVolumeOfTheMoment) {
    StandingRig s;
    s.rig.WriteSkin(false);
    s.rig.initialScalar = 0.2f;
    s.Make();
    const std::size_t pushes = s.rig.SliderLayer().pushes.size();
    for (const float v : {0.4f, 0.6f, 0.8f}) {
        s.rig.endpoint->scalar = v;
        s.rig.endpoint->Notify(FALSE, v);
        PumpPostedMessages();
    }
    EXPECT_EQ(s.rig.SliderLayer().pushes.size(), pushes);
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(s.Slider().Slider().GetPosition(), 80);
    // The thumb follows the device while it shows, as BrevVolume's does.
    s.rig.endpoint->scalar = 0.3f;
    s.rig.endpoint->Notify(FALSE, 0.3f);
    PumpPostedMessages();
    EXPECT_EQ(s.Slider().Slider().GetPosition(), 30);
}

// A newly started slider reads Settings.ini's skin, the skin file and its
// pictures: when any of them changed, the standing one is built anew
// before it shows; otherwise what stands is shown.
TEST(StandingSlider, IsBuiltAnewWhenTheSkinOrItsPicturesChanged) {
    constexpr QRgb kOtherBack = 0xFF804020u;
    struct Case {
        const char* what;
        std::function<void(VolumeRig&)> change;
        int builds;
        QRgb backColour;
        QSize trackSize;
    };
    const Case cases[] = {
        {"nothing changed", [](VolumeRig&) {}, 1, kBackColour, {kTrackWidth, kTrackHeight}},
        {"another skin chosen",
         [&](VolumeRig& r) {
             std::string text = ReadFile(r.dir.file("Skins/Test.ini"));
             text.replace(text.find("Test/back.png"), 13, "Test/other_back.png");
             WriteFile(r.dir.file("Skins/Other.ini"), text);
             QImage back(kBackWidth, kBackHeight, QImage::Format_ARGB32);
             back.fill(kOtherBack);
             back.save(QString::fromStdString(r.dir.file("Skins/Test/other_back.png")), "PNG");
             WriteFile(r.dir.file("Settings.ini"), "[Settings]\nSkinName=Other.ini\n");
         },
         2, kOtherBack, {kTrackWidth, kTrackHeight}},
        {"its background repainted",
         [&](VolumeRig& r) {
             QImage back(kBackWidth, kBackHeight, QImage::Format_ARGB32);
             back.fill(kOtherBack);
             back.save(QString::fromStdString(r.dir.file("Skins/Test/back.png")), "PNG");
         },
         2, kOtherBack, {kTrackWidth, kTrackHeight}},
        {"the skin file turned vertical", [](VolumeRig& r) { r.WriteSkin(true); }, 2, kBackColour,
         {kTrackHeight, kTrackWidth}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandingRig s;
        s.rig.WriteSkin(false);
        s.Make();
        ASSERT_TRUE(s.Open());
        s.RunToStandby();
        c.change(s.rig);
        ASSERT_TRUE(s.Open());
        EXPECT_EQ(s.standing->Builds(), c.builds);
        EXPECT_EQ(s.rig.layers.created.back()->Last()->alpha, 255);
        // The newest pair of layers is the one showing.
        const FakeLayerRecord& back = *s.rig.layers.created[s.rig.layers.created.size() - 2];
        EXPECT_EQ(ApplyConstantAlpha(back.Last()->surface, 255).pixel(50, 50), c.backColour);
        EXPECT_EQ(s.rig.layers.created.back()->Last()->surface.size(), c.trackSize);
        EXPECT_EQ(s.RunToStandby(), 1320);
    }
}

// A reload asks for the slider of the skin then in force: built at once,
// so the next click finds it standing.
TEST(StandingSlider, ReadyBuildsForTheSkinInForceAndLeavesAShowingAlone) {
    StandingRig s;
    s.rig.WriteSkin(false);
    s.Make();
    s.standing->Ready();
    EXPECT_EQ(s.standing->Builds(), 1);
    ASSERT_TRUE(s.Open());
    s.rig.WriteSkin(true);
    s.standing->Ready();
    EXPECT_EQ(s.standing->Builds(), 1) << "not while it shows";
    EXPECT_TRUE(s.standing->IsOpen());
    s.RunToStandby();
    s.standing->Ready();
    EXPECT_EQ(s.standing->Builds(), 2);
    const std::size_t layers = s.rig.layers.created.size();
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(s.rig.layers.created.size(), layers) << "the click builds nothing";
}

TEST(StandingSlider, ASliderAlreadyShownComesForwardInstead) {
    // A BrevVolume started by hand shows: it is asked forward, and the
    // standing one stays hidden.
    StandingRig s;
    s.rig.WriteSkin(false);
    s.Make();
    s.rig.peers.AddWindow("Brev_Volume");
    EXPECT_FALSE(s.Open());
    ASSERT_EQ(s.rig.peers.posts.size(), 1u);
    EXPECT_EQ(s.rig.peers.posts[0].message, WM_VOLUME_SLIDER_RAISE);
    EXPECT_FALSE(s.standing->IsOpen());
    EXPECT_EQ(StandingRig::MostOpaque(s.rig.BackLayer()), 0);
    s.rig.peers.RemoveWindow("Brev_Volume");

    // The standing one shows: a second click neither moves nor restarts it.
    ASSERT_TRUE(s.Open());
    s.rig.Tick(500);
    s.rig.screen.SetPointer(POINT{300, 300});
    EXPECT_FALSE(s.Open());
    EXPECT_EQ(s.rig.BackLayer().position, (POINT{940, 710}));
    EXPECT_EQ(s.RunToStandby(), 820);
}

// Where the pointer cannot be read (Wayland), the slider opens where the
// desktop said the tray icon was clicked, else at the work area's corner.
TEST(StandingSlider, OpensAtTheTraysClickPointWhereThePointerCannotBeRead) {
    StandingRig s;
    s.rig.WriteSkin(false);
    s.rig.screen.SetPointer(std::nullopt);
    s.Make();
    ASSERT_TRUE(s.Open(POINT{700, 12}));
    EXPECT_EQ(s.rig.BackLayer().position, (POINT{440, 12}));
    s.RunToStandby();
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(s.rig.BackLayer().position, (POINT{1020, 680}));
}

TEST(StandingSlider, WithoutASkinItSaysSoAtTheClickAndShowsOnceThereIsOne) {
    StandingRig s;
    s.Make();
    EXPECT_EQ(s.standing->Window(), nullptr);
    EXPECT_FALSE(s.Open());
    ASSERT_EQ(s.rig.boxes.shown.size(), 1u);
    EXPECT_NE(s.rig.boxes.shown[0].text.find("Test.ini"), std::string::npos) << s.rig.boxes.shown[0].text;
    EXPECT_TRUE(s.rig.layers.created.empty());
    s.rig.WriteSkin(false);
    EXPECT_TRUE(s.Open());
}

// A skin whose slider background cannot be shown: nothing shows at the
// click, which says so as a newly started slider would (on standard error,
// and in a box where the skin names no picture at all), never the build
// ahead of it; once the picture is there the click shows it.
TEST(StandingSlider, APictureMissingIsSaidAtTheClickAndShowsOnceItIsThere) {
    struct Case {
        const char* what;
        std::function<void(VolumeRig&)> breakIt;
        const char* said;
        bool box;
    };
    const Case cases[] = {
        {"its file gone", [](VolumeRig& r) { std::filesystem::remove(r.dir.file("Skins/Test/back.png")); },
         "back.png\" cannot be shown", false},
        {"no picture named",
         [](VolumeRig& r) {
             std::string text = ReadFile(r.dir.file("Skins/Test.ini"));
             text.replace(text.find("Image=Test/back.png"), 19, "Image=");
             WriteFile(r.dir.file("Skins/Test.ini"), text);
         },
         "background \"\" cannot be shown", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandingRig s;
        s.rig.WriteSkin(false);
        c.breakIt(s.rig);
        s.Make();
        EXPECT_NE(s.standing->HeldProblem().find(c.said), std::string::npos) << s.standing->HeldProblem();
        EXPECT_TRUE(s.rig.boxes.shown.empty()) << "a box before any click";
        for (int click = 1; click <= 2; ++click) {
            EXPECT_FALSE(s.Open());
            EXPECT_EQ(s.rig.boxes.shown.size(), c.box ? static_cast<std::size_t>(click) : 0u) << "at each click";
        }
        if (c.box) {
            EXPECT_EQ(s.rig.boxes.shown[0].text, kFileNotFoundText);
        }
        EXPECT_FALSE(s.standing->IsOpen());
        EXPECT_EQ(s.rig.clock.RunningCount(), 0u);
        s.rig.WriteSkin(false);
        EXPECT_TRUE(s.Open());
        // Built anew: the newest pair of layers shows.
        const std::size_t n = s.rig.layers.created.size();
        ASSERT_GE(n, 3u);
        EXPECT_EQ(s.rig.layers.created[n - 2]->Last()->alpha, 255);
        EXPECT_EQ(s.rig.layers.created[n - 1]->Last()->alpha, 255);
    }
}

}  // namespace
}  // namespace brev::test
