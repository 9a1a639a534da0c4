// BrevVolume on fakes and the manual clock: start-up checks, placement at
// the pointer, the two audio paths, the display cycle with the hover flag,
// the exit, and the mended behaviours (keys, wheel, outside changes, broken
// skins, an audio control that does not start).

#include <gtest/gtest.h>

#include <filesystem>

#include "common/messages/program_messages.h"
#include "common/skin/skin_dialog.h"
#include "tests/unit/slider/volume_rig.h"

namespace brev::test {
namespace {

// Horizontal skin: the track window at (30, 20) of the background; the
// thumb's travel from 30 to 170 of the track.
constexpr int kTrackX = 30;
constexpr int kTrackY = 20;

// ------------------------------------------------------------ start-up

TEST(BrevVolumeStart, PlacesTheBackgroundBesideThePointer) {
    struct Case {
        const char* what;
        POINT cursor;
        std::vector<RECT> others;  // monitors beside the primary one
        POINT expected;
    };
    const Case cases[] = {
        {"bottom: bottom-right corner at the pointer", {1200, 790}, {}, {940, 710}},
        {"middle of the screen", {700, 400}, {}, {440, 320}},
        {"top third: top-right corner at the pointer", {1200, 12}, {}, {940, 12}},
        {"exactly a third down still counts as the top", {900, 266}, {}, {640, 266}},
        {"just below the top third", {900, 267}, {}, {640, 187}},
        {"right and bottom edges are on the screen", {1280, 800}, {}, {1020, 720}},
        // Beyond what the plain rule covers: kept whole on the pointer's screen.
        {"near the left edge", {100, 700}, {}, {0, 620}},
        {"second screen on the left", {-300, 500}, {{-1280, 0, 0, 1024}}, {-560, 420}},
        {"second screen below, in its top third", {600, 900}, {{0, 800, 1280, 1600}}, {340, 900}},
        {"second screen right, at its corner", {2559, 799}, {{1280, 0, 2560, 800}}, {2299, 719}},
        {"off every screen", {5000, 5000}, {}, {1020, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VolumeRig rig;
        rig.WriteSkin(false);
        std::vector<ScreenArea> monitors{FakeScreen::Monitor({0, 0, 1280, 800}, {{0, 760, 1280, 800}}, true)};
        for (const RECT& r : c.others) monitors.push_back(FakeScreen::Monitor(r));
        rig.screen.SetScreens(monitors);
        rig.screen.SetPointer(c.cursor);
        ASSERT_TRUE(rig.Start());
        EXPECT_EQ(rig.BackLayer().position, c.expected);
        EXPECT_EQ(rig.app->m_windowPos, c.expected);
        // The slider window lies at the track's offset from the background.
        EXPECT_EQ(rig.SliderLayer().position, (POINT{c.expected.x + kTrackX, c.expected.y + kTrackY}));
    }
    // A pointer that cannot be read: the corner of the work area, where a
    // bottom panel's tray usually is.
    VolumeRig rig;
    rig.WriteSkin(false);
    rig.screen.SetPointer(std::nullopt);
    ASSERT_TRUE(rig.Start());
    EXPECT_EQ(rig.BackLayer().position, (POINT{1020, 680}));
}

// Where the pointer cannot be read (Wayland) but the desktop said where the
// tray icon was clicked, the slider opens there as at the pointer; a
// pointer that can be read still wins.
TEST(BrevVolumeStart, OpensAtTheTraysClickPointWhereThePointerCannotBeRead) {
    struct Case {
        const char* what;
        std::optional<POINT> pointer;
        POINT expected;
    };
    for (const Case& c : {Case{"pointer unread", std::nullopt, {440, 12}}, Case{"pointer read", POINT{1200, 790}, {940, 710}}}) {
        SCOPED_TRACE(c.what);
        VolumeRig rig;
        rig.WriteSkin(false);
        rig.screen.SetPointer(c.pointer);
        rig.services->clickPoint = POINT{700, 12};  // a top panel's tray
        ASSERT_TRUE(rig.Start());
        EXPECT_EQ(rig.BackLayer().position, c.expected);
    }
}

TEST(BrevVolumeStart, TheClickPointOfItsCommandLine) {
    const auto point = [](std::initializer_list<const char*> args) {
        std::vector<const char*> argv{"BrevVolume"};
        argv.insert(argv.end(), args);
        return ClickPointOf(static_cast<int>(argv.size()), argv.data());
    };
    EXPECT_EQ(point({"700", "12"}), (POINT{700, 12}));
    EXPECT_EQ(point({"-1280", "40"}), (POINT{-1280, 40}));
    EXPECT_EQ(point({}), std::nullopt);
    EXPECT_EQ(point({"700"}), std::nullopt);
    EXPECT_EQ(point({"700", "12", "3"}), std::nullopt);
    EXPECT_EQ(point({"7x", "12"}), std::nullopt);
    EXPECT_EQ(point({"", "12"}), std::nullopt);
}

TEST(BrevVolumeStart, TitleLayersAndFirstFrame) {
    VolumeRig rig;
    rig.WriteSkin(false);
    ASSERT_TRUE(rig.Start());
    EXPECT_EQ(rig.dlg->GetWindowText(), "Brev_Volume");
    EXPECT_TRUE(rig.dlg->IsReachableByTitle());
    // The background shows its picture with its own alpha, the slider window
    // belongs to it; both stay on top and take the mouse on drawn pixels only.
    ASSERT_EQ(rig.layers.created.size(), 2u);
    EXPECT_EQ(rig.SliderLayer().options.owner != nullptr, true);
    EXPECT_EQ(rig.BackLayer().zOrder, kLayerOnTop);
    EXPECT_EQ(rig.SliderLayer().zOrder, kLayerOnTop);
    EXPECT_EQ(rig.BackLayer().options.input, LayerInput::Controls);
    EXPECT_EQ(rig.SliderLayer().options.input, LayerInput::Controls);
    // Fully opaque at once: the first frame is the whole picture.
    EXPECT_EQ(rig.BackAlpha(), 255);
    EXPECT_EQ(rig.SliderAlpha(), 255);
    const QImage back = ApplyConstantAlpha(rig.BackLayer().Last()->surface, 255);
    EXPECT_EQ(back.size(), QSize(kBackWidth, kBackHeight));
    EXPECT_EQ(back.pixel(100, 40), kBackColour);
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
    EXPECT_EQ(rig.SliderPicture().size(), QSize(kTrackWidth, kTrackHeight));
}

TEST(BrevVolumeStart, ASecondStartBringsTheFirstForwardAndEnds) {
    VolumeRig rig;
    rig.WriteSkin(false);
    rig.peers.AddWindow("Brev_Volume");
    EXPECT_FALSE(rig.Start());
    EXPECT_EQ(rig.app->ExitCode(), slider::kExitRefused);
    ASSERT_EQ(rig.peers.posts.size(), 1u);
    EXPECT_EQ(rig.peers.posts[0].title, "Brev_Volume");
    EXPECT_EQ(rig.peers.posts[0].message, WM_VOLUME_SLIDER_RAISE);
    EXPECT_TRUE(rig.layers.created.empty());
    EXPECT_TRUE(rig.boxes.shown.empty());
}

TEST(BrevVolumeStart, TheRunningCopyComesForwardWithoutRestarting) {
    VolumeRig rig;
    rig.WriteSkin(false);
    ASSERT_TRUE(rig.Start());
    rig.Tick(500);
    const POINT where = rig.BackLayer().position;
    rig.BackLayer().zOrders.clear();
    rig.SliderLayer().zOrders.clear();
    rig.dlg->PostMessage(WM_VOLUME_SLIDER_RAISE);
    PumpPostedMessages();
    EXPECT_EQ(rig.BackLayer().zOrders, std::vector<int>{kLayerOnTop});
    EXPECT_EQ(rig.SliderLayer().zOrders, std::vector<int>{kLayerOnTop});
    EXPECT_EQ(rig.BackLayer().position, where);
    // The hold cycle carries on where it was: the fade still starts at 1 s.
    rig.Tick(490);
    EXPECT_FALSE(rig.clock.IsRunning({rig.dlg->GetSafeHwnd(), TIMER_FADE_OUT}));
    rig.Tick(10);
    EXPECT_TRUE(rig.clock.IsRunning({rig.dlg->GetSafeHwnd(), TIMER_FADE_OUT}));
}

TEST(BrevVolumeStart, RefusedSystemGetsItsMessage) {
    VolumeRig rig;
    rig.WriteSkin(false);
    const ScopedEnv ver("BREVILUNE_WINVER", "1:4.10");
    EXPECT_FALSE(rig.Start());
    ASSERT_EQ(rig.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.boxes.shown[0].text,
              "This version of Brevilune is only for Windows XP/Vista and above.\n\nNow Exiting.");
    EXPECT_EQ(rig.app->ExitCode(), slider::kExitRefused);
}

TEST(BrevVolumeStart, SkinPathsAreRelativeToTheSkinFile) {
    VolumeRig rig;
    rig.WriteSkin(false, "[Extra]\nDeep=Sub\\Folder\\x.bmp\nEmpty=\n");
    ASSERT_TRUE(rig.Start());
    EXPECT_EQ(rig.app->BuildSkinPath("Volumebar_back", "Image"), rig.dir.file("Skins/Test/back.png"));
    EXPECT_EQ(rig.app->BuildSkinPath("Extra", "Deep"), rig.dir.file("Skins/Sub/Folder/x.bmp"));
    EXPECT_EQ(rig.app->BuildSkinPath("Extra", "Empty"), "");
    EXPECT_EQ(rig.app->BuildSkinPath("Extra", "Absent"), "");
}

TEST(BrevVolumeStart, MissingPicturesEndTheProgramWithAFailure) {
    struct Case {
        const char* what;
        std::string from, to;
        bool messageBox;  // an empty value gets the missing-image message
    };
    const Case cases[] = {
        {"empty background", "Image=Test/back.png", "Image=", true},
        {"background file missing", "Image=Test/back.png", "Image=Test/gone.png", false},
        {"empty track", "ImageActive=Test/active.bmp", "ImageActive=", true},
        {"track file missing", "ImageActive=Test/active.bmp", "ImageActive=Test/gone.bmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VolumeRig rig;
        rig.WriteSkin(false);
        std::string text = ReadFile(rig.dir.file("Skins/Test.ini"));
        text.replace(text.find(c.from), c.from.size(), c.to);
        WriteFile(rig.dir.file("Skins/Test.ini"), text);

        EXPECT_FALSE(rig.Start());
        EXPECT_TRUE(rig.app->HasEnded());
        EXPECT_EQ(rig.app->ExitCode(), slider::kExitNoImage);
        if (c.messageBox) {
            ASSERT_EQ(rig.boxes.shown.size(), 1u);
            EXPECT_EQ(rig.boxes.shown[0].text, "ERROR: File not Found ...\nor invalid path name..");
        } else {
            EXPECT_TRUE(rig.boxes.shown.empty());
        }
    }
}

// Started from the menu before the agent ever ran: no Settings.ini, or one
// naming no skin. The slider is the first agent skin's, as the agent's
// popups will be.
TEST(BrevVolumeStart, WithNoSkinChosenTheFirstSkinsSliderShows) {
    for (const char* settings : {"", "[Settings]\nAlpha=200\n", "[Settings]\nSkinName=\n"}) {
        SCOPED_TRACE(settings);
        VolumeRig rig;
        rig.WriteSkin(false);
        std::filesystem::rename(rig.dir.file("Skins/Test.ini"), rig.dir.file("Skins/A first.ini"));
        WriteFile(rig.dir.file("Skins/Zulu.ini"), "[Volumebar_back]\nImage=Zulu/none.png\n");
        if (*settings) WriteFile(rig.dir.file("Settings.ini"), settings);
        else std::filesystem::remove(rig.dir.file("Settings.ini"));
        ASSERT_TRUE(rig.Start());
        EXPECT_TRUE(rig.boxes.shown.empty());
        EXPECT_EQ(rig.app->BuildSkinPath("Volumebar_back", "Image"), rig.dir.file("Skins/Test/back.png"));
        EXPECT_EQ(rig.BackLayer().Last()->width, kBackWidth);
        EXPECT_EQ(std::filesystem::exists(rig.dir.file("Settings.ini")), *settings != '\0') << "nothing written";
    }
}

TEST(BrevVolumeStart, WithoutTheSkinFileItNamesItAndTheFoldersAndEnds) {
    const struct {
        const char* settings;
        bool anySkin;
        const char* says;
    } cases[] = {
        {"[Settings]\nSkinName=Gone.ini\n", true, "The skin file \"Gone.ini\" was not found. [Settings] SkinName in "},
        {"", false, "No skin file (*.ini) was found. [Settings] SkinName in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        VolumeRig rig;
        if (c.anySkin) rig.WriteSkin(false);
        if (*c.settings) WriteFile(rig.dir.file("Settings.ini"), c.settings);
        else std::filesystem::remove(rig.dir.file("Settings.ini"));
        EXPECT_FALSE(rig.Start());
        EXPECT_EQ(rig.app->ExitCode(), slider::kExitNoImage);
        ASSERT_EQ(rig.boxes.shown.size(), 1u);
        const std::string& text = rig.boxes.shown[0].text;
        EXPECT_EQ(text.rfind(c.says, 0), 0u) << text;
        EXPECT_NE(text.find(rig.dir.file("Settings.ini")), std::string::npos) << text;
        EXPECT_NE(text.find(rig.dir.file("Skins") + "\n"), std::string::npos) << text;
        EXPECT_TRUE(rig.layers.created.empty());
    }
}

// ------------------------------------------------------------ the two audio paths

TEST(BrevVolumeAudio, VerticalOnTheNewerPathAtSeventy) {
    VolumeRig rig;
    rig.WriteSkin(true);
    rig.initialScalar = 0.7001f;  // 70 however the points are cut
    ASSERT_TRUE(rig.Start());
    rig.Tick(10);
    EXPECT_EQ(rig.Control().GetRangeMin(), 0);
    EXPECT_EQ(rig.Control().GetRangeMax(), 100);
    EXPECT_EQ(rig.Control().GetPosition(), 30);
    // 30 % of the 140-pixel travel below the top margin of 20 (thumb 20 high).
    EXPECT_EQ(rig.Control().PositionToPixel(30), 20 + 42 + 10);
    // The user sees the lower 70 % filled, the thumb at 72.
    const QImage picture = rig.SliderPicture();
    EXPECT_EQ(picture.pixel(20, 150), kActiveColour);
    EXPECT_EQ(picture.pixel(20, 60), kNormalColour);
    EXPECT_EQ(picture.pixel(20, 72), kThumbColour);

    // Dragging the thumb to the top sets 100.
    rig.SliderMouse(LayerMouseEvent::Press, 20, 72, 1);
    rig.SliderMouse(LayerMouseEvent::Move, 20, -40);
    rig.SliderMouse(LayerMouseEvent::Release, 20, -40, 1);
    EXPECT_EQ(rig.Control().GetPosition(), 0);
    ASSERT_FALSE(rig.endpoint->setScalarCalls.empty());
    EXPECT_FLOAT_EQ(rig.endpoint->setScalarCalls.back(), 1.0f);
    EXPECT_FLOAT_EQ(rig.endpoint->scalar, 1.0f);
}

TEST(BrevVolumeAudio, HorizontalDragSetsTheVolumeContinuously) {
    VolumeRig rig;
    rig.WriteSkin(false);
    rig.initialScalar = 0.2f;
    ASSERT_TRUE(rig.Start());
    EXPECT_EQ(rig.Control().GetPosition(), 20);
    // A press on the track jumps there and sets the volume at once.
    rig.SliderMouse(LayerMouseEvent::Press, 100, 20, 1);
    EXPECT_FLOAT_EQ(rig.endpoint->scalar, 0.5f);
    rig.SliderMouse(LayerMouseEvent::Move, 128, 20);
    EXPECT_FLOAT_EQ(rig.endpoint->scalar, 0.7f);
    rig.SliderMouse(LayerMouseEvent::Move, 400, 20);
    EXPECT_FLOAT_EQ(rig.endpoint->scalar, 1.0f);
    rig.SliderMouse(LayerMouseEvent::Move, -400, 20);
    EXPECT_FLOAT_EQ(rig.endpoint->scalar, 0.0f);
    const auto writes = rig.endpoint->setScalarCalls.size();
    rig.SliderMouse(LayerMouseEvent::Release, -400, 20, 1);
    // Letting go where the thumb is changes nothing more.
    EXPECT_EQ(rig.endpoint->setScalarCalls.size(), writes);
}

TEST(BrevVolumeAudio, MixerPathWorksInRawUnits) {
    const ScopedEnv ver("BREVILUNE_WINVER", "5.1");
    VolumeRig rig;
    rig.WriteSkin(false);
    rig.mixerVolume = 32767;
    ASSERT_TRUE(rig.Start());
    EXPECT_EQ(rig.Control().GetRangeMin(), 0);
    EXPECT_EQ(rig.Control().GetRangeMax(), 65535);
    EXPECT_EQ(rig.Control().GetPosition(), 32767);
    // The mixer's notices come to the slider window.
    EXPECT_EQ(rig.mixer->openedWith, rig.Slider().GetSafeHwnd());

    // A key after a click: 32768, and the raw value follows.
    rig.SliderMouse(LayerMouseEvent::Press, rig.Control().PositionToPixel(32767), 20, 1);
    rig.SliderMouse(LayerMouseEvent::Release, rig.Control().PositionToPixel(32767), 20, 1);
    rig.Key(VK_RIGHT);
    EXPECT_EQ(rig.Control().GetPosition(), 32768);
    EXPECT_EQ(rig.mixer->volume, 32768u);
    // Dragging sets raw values.
    rig.SliderMouse(LayerMouseEvent::Press, 170, 20, 1);
    EXPECT_EQ(rig.mixer->volume, 65535u);
    rig.SliderMouse(LayerMouseEvent::Move, 30, 20);
    EXPECT_EQ(rig.mixer->volume, 0u);
    rig.SliderMouse(LayerMouseEvent::Release, 30, 20, 1);
}

TEST(BrevVolumeAudio, VerticalMixerWithARangeNotFromZero) {
    const ScopedEnv ver("BREVILUNE_WINVER", "5.1");
    VolumeRig rig;
    rig.WriteSkin(true);
    rig.mixerMinimum = 100;
    rig.mixerMaximum = 1100;
    rig.mixerVolume = 700;
    ASSERT_TRUE(rig.Start());
    // 60 % of the way up, as 700 is of 100..1100.
    EXPECT_EQ(rig.Control().GetPosition(), 500);
    // The loudest sits at the top...
    rig.mixer->volume = 1100;
    SendMessage(rig.Slider().GetSafeHwnd(), MM_MIXM_CONTROL_CHANGE, rig.mixer->Handle(), audio::kMixerVolumeControlId);
    EXPECT_EQ(rig.Control().GetPosition(), 100);
    // ...and dragging to the top or the bottom reaches both ends of the range.
    rig.SliderMouse(LayerMouseEvent::Press, 20, 190, 1);
    EXPECT_EQ(rig.mixer->volume, 100u);
    rig.SliderMouse(LayerMouseEvent::Move, 20, 0);
    EXPECT_EQ(rig.mixer->volume, 1100u);
    rig.SliderMouse(LayerMouseEvent::Release, 20, 0, 1);
}

TEST(BrevVolumeAudio, MixerChangesMoveTheThumbExceptToZero) {
    const ScopedEnv ver("BREVILUNE_WINVER", "5.1");
    VolumeRig rig;
    rig.WriteSkin(false);
    rig.mixerVolume = 20000;
    ASSERT_TRUE(rig.Start());
    const HWND slider = rig.Slider().GetSafeHwnd();
    const auto notice = [&](WPARAM handle, LPARAM control) {
        SendMessage(slider, MM_MIXM_CONTROL_CHANGE, handle, control);
        PumpPostedMessages();
    };
    rig.mixer->volume = 0;
    notice(rig.mixer->Handle(), audio::kMixerVolumeControlId);
    EXPECT_EQ(rig.Control().GetPosition(), 20000);
    rig.mixer->volume = 50000;
    notice(rig.mixer->Handle() + 1, audio::kMixerVolumeControlId);  // another mixer
    notice(rig.mixer->Handle(), audio::kMixerMuteControlId);         // the mute switch
    EXPECT_EQ(rig.Control().GetPosition(), 20000);
    notice(rig.mixer->Handle(), audio::kMixerVolumeControlId);
    EXPECT_EQ(rig.Control().GetPosition(), 50000);
    // What the user sees moved with it.
    rig.Tick(10);
    const int pixel = rig.Control().PositionToPixel(50000);
    EXPECT_EQ(rig.SliderPicture().pixel(pixel, 20), kThumbColour);
    EXPECT_EQ(rig.SliderPicture().pixel(pixel - 12, 20), kActiveColour);
    EXPECT_EQ(rig.SliderPicture().pixel(pixel + 12, 20), kNormalColour);
}

TEST(BrevVolumeAudio, MixerWithoutADeviceGivesAnEmptyRange) {
    const ScopedEnv ver("BREVILUNE_WINVER", "5.1");
    VolumeRig rig;
    rig.WriteSkin(false);
    rig.services->makeAudio = [&rig] {
        audio::AudioBackends b;
        auto m = std::make_unique<audio::FakeMixer>();
        m->openResult = audio::MixerOpenResult::NoDevice;
        rig.mixer = m.get();
        b.endpoint = std::make_unique<audio::FakeEndpoint>();
        b.mixer = std::move(m);
        return b;
    };
    ASSERT_TRUE(rig.Start());
    EXPECT_EQ(rig.Control().GetRangeMin(), 0);
    EXPECT_EQ(rig.Control().GetRangeMax(), 0);
    rig.SliderMouse(LayerMouseEvent::Press, 150, 20, 1);
    rig.SliderMouse(LayerMouseEvent::Move, 60, 20);
    rig.SliderMouse(LayerMouseEvent::Release, 60, 20, 1);
    EXPECT_EQ(rig.Control().GetPosition(), 0);
    // The thumb rests at the start of its travel.
    rig.Tick(10);
    EXPECT_EQ(rig.SliderPicture().pixel(30, 20), kThumbColour);
}

// ------------------------------------------------------------ mended and added behaviour

TEST(BrevVolumeInput, KeysAfterAClickMoveTheThumbAndTheVolume) {
    VolumeRig rig;
    rig.WriteSkin(false);
    rig.initialScalar = 0.4f;
    ASSERT_TRUE(rig.Start());
    // Before a click the keyboard is not the slider's.
    rig.Key(VK_RIGHT);
    EXPECT_EQ(rig.Control().GetPosition(), 40);
    const int thumb = rig.Control().PositionToPixel(40);
    rig.SliderMouse(LayerMouseEvent::Press, thumb, 20, 1);
    rig.SliderMouse(LayerMouseEvent::Release, thumb, 20, 1);
    EXPECT_TRUE(rig.endpoint->setScalarCalls.empty());  // a click on the thumb changes nothing
    struct Step {
        UINT vk;
        int position;
    };
    for (const Step& s : {Step{VK_RIGHT, 41}, Step{VK_UP, 40}, Step{VK_NEXT, 60}, Step{VK_END, 100},
                          Step{VK_HOME, 0}, Step{VK_PRIOR, 0}}) {
        rig.Key(s.vk);
        EXPECT_EQ(rig.Control().GetPosition(), s.position);
        EXPECT_FLOAT_EQ(rig.endpoint->scalar, static_cast<float>(s.position / 100.0));
    }
    // Home at the minimum asks nothing more of the device.
    EXPECT_EQ(rig.endpoint->setScalarCalls.size(), 5u);
}

TEST(BrevVolumeInput, TheWheelStepsTheVolume) {
    struct Case {
        bool vertical;
        std::vector<int> wheel;
        float volume;
    };
    const Case cases[] = {
        {false, {120}, 0.52f},
        {false, {-120, -120}, 0.46f},
        {true, {120}, 0.52f},
        {true, {-240}, 0.46f},
        {false, {60, 60}, 0.52f},  // half notches add up
        {false, {30}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical" : "horizontal") << ", expected " << c.volume);
        VolumeRig rig;
        rig.WriteSkin(c.vertical);
        rig.initialScalar = 0.5f;
        ASSERT_TRUE(rig.Start());
        for (int delta : c.wheel) rig.SliderMouse(LayerMouseEvent::Wheel, 20, 20, 0, delta);
        EXPECT_FLOAT_EQ(rig.endpoint->scalar, c.volume);
        const int points = static_cast<int>(c.volume * 100.0f + 0.5f);
        EXPECT_EQ(rig.Control().GetPosition(), c.vertical ? 100 - points : points);
    }
}

TEST(BrevVolumeInput, TheThumbFollowsChangesMadeElsewhere) {
    VolumeRig rig;
    rig.WriteSkin(false);
    rig.initialScalar = 0.3f;
    ASSERT_TRUE(rig.Start());
    const auto elsewhere = [&](float v) {
        rig.endpoint->scalar = v;
        rig.endpoint->Notify(FALSE, v);
        PumpPostedMessages();
    };
    elsewhere(0.75f);
    EXPECT_EQ(rig.Control().GetPosition(), 75);
    // A drag's own changes come back late: the thumb does not jump back.
    rig.SliderMouse(LayerMouseEvent::Press, 100, 20, 1);
    rig.SliderMouse(LayerMouseEvent::Move, 128, 20);
    rig.SliderMouse(LayerMouseEvent::Release, 128, 20, 1);
    EXPECT_EQ(rig.Control().GetPosition(), 70);
    rig.endpoint->scalar = 0.5f;  // the echo of the press arrives after the release
    rig.endpoint->Notify(FALSE, 0.5f);
    PumpPostedMessages();
    EXPECT_EQ(rig.Control().GetPosition(), 70);
    elsewhere(0.7f);  // the last change arrives
    EXPECT_EQ(rig.Control().GetPosition(), 70);
    elsewhere(0.1f);  // and then someone else turns it down
    EXPECT_EQ(rig.Control().GetPosition(), 10);
    // While the button is held the thumb is the user's.
    rig.SliderMouse(LayerMouseEvent::Press, rig.Control().PositionToPixel(10), 20, 1);
    elsewhere(0.9f);
    EXPECT_EQ(rig.Control().GetPosition(), 10);
}

TEST(BrevVolumeInput, AudioThatDoesNotStartShowsTheSliderDisabled) {
    VolumeRig rig;
    rig.WriteSkin(false);
    rig.audioStarts = FALSE;
    ASSERT_TRUE(rig.Start());
    rig.Tick(10);
    // Greyed at half strength, and deaf to the mouse.
    const QImage picture = rig.SliderPicture();
    EXPECT_EQ(qAlpha(picture.pixel(100, 20)), 127);
    EXPECT_EQ(qRed(picture.pixel(100, 20)), qGreen(picture.pixel(100, 20)));
    EXPECT_FALSE(static_cast<bool>(rig.SliderLayer().mouse));
    EXPECT_EQ(rig.endpoint->setScalarCalls.size(), 0u);
    // It ends after one hold cycle even with the pointer over it.
    rig.BackMouse(LayerMouseEvent::Move, 5, 5);
    EXPECT_TRUE(rig.app->m_bHover);
    rig.Tick(1010);
    EXPECT_TRUE(rig.dlg->IsFadingOut());
    rig.Tick(400);
    EXPECT_TRUE(rig.app->HasEnded());
    EXPECT_EQ(rig.app->ExitCode(), slider::kExitNoAudio);
    EXPECT_EQ(rig.endpoint->setScalarCalls.size(), 0u);
}

// ------------------------------------------------------------ display cycle and exit

TEST(BrevVolumeCycle, TimersRunWithTheirIds) {
    VolumeRig rig;
    rig.WriteSkin(false);
    ASSERT_TRUE(rig.Start());
    const HWND back = rig.dlg->GetSafeHwnd();
    const HWND front = rig.Slider().GetSafeHwnd();
    // The appear step ran at start; the hold cycles run.
    EXPECT_EQ(rig.clock.IntervalOf({back, 48}), 100u);
    EXPECT_EQ(rig.clock.IntervalOf({front, 0x400030}), 100u);
    EXPECT_FALSE(rig.clock.IsRunning({back, 16}));
    EXPECT_FALSE(rig.clock.IsRunning({front, 0x400010}));
    rig.Tick(990);
    EXPECT_FALSE(rig.clock.IsRunning({back, 32}));
    rig.Tick(10);
    EXPECT_EQ(rig.clock.IntervalOf({back, 32}), 10u);
    EXPECT_EQ(rig.clock.IntervalOf({front, 0x400020}), 10u);
}

TEST(BrevVolumeCycle, HoverKeepsBothOpaqueThenFadeAndExit) {
    VolumeRig rig;
    rig.WriteSkin(false);
    ASSERT_TRUE(rig.Start());
    rig.Tick(10);
    // The pointer comes over the slider's thumb and stays five seconds.
    rig.SliderMouse(LayerMouseEvent::Enter, 60, 20);
    EXPECT_TRUE(rig.app->m_bHover);
    for (int t = 0; t < 5000; t += 100) {
        rig.Tick(100);
        ASSERT_EQ(rig.BackAlpha(), 255) << "at " << t;
        ASSERT_EQ(rig.SliderAlpha(), 255) << "at " << t;
    }
    // Moving over to the background keeps it: the flag goes and comes back.
    rig.SliderMouse(LayerMouseEvent::Leave, 0, 0);
    rig.BackMouse(LayerMouseEvent::Move, 5, 70);
    EXPECT_TRUE(rig.app->m_bHover);
    rig.Tick(1000);
    EXPECT_EQ(rig.BackAlpha(), 255);
    // Away from both: the fade starts at the end of the running cycle.
    rig.BackMouse(LayerMouseEvent::Leave, 0, 0);
    EXPECT_FALSE(rig.app->m_bHover);
    int opaque = 0;
    while (!rig.dlg->IsFadingOut() && opaque < 2000) {
        rig.Tick(10);
        opaque += 10;
    }
    EXPECT_LE(opaque, 1000);
    EXPECT_EQ(rig.BackAlpha(), 255);
    // 32 steps of 8 from 255, one every 10 ms, then the end with 0.
    int fading = 0;
    std::vector<int> alphas;
    while (!rig.app->HasEnded() && fading < 2000) {
        rig.Tick(10);
        fading += 10;
        alphas.push_back(rig.BackAlpha());
    }
    EXPECT_EQ(fading, 320);
    EXPECT_EQ(rig.app->ExitCode(), slider::kExitDone);
    EXPECT_EQ(alphas.front(), 255);
    EXPECT_EQ(alphas[1], 247);
    EXPECT_EQ(alphas.back(), 0);
    // The slider window, a tick behind, is all but gone.
    EXPECT_LE(rig.SliderAlpha(), 15);
}

TEST(BrevVolumeCycle, WithoutThePointerItEndsAfterOneCycle) {
    VolumeRig rig;
    rig.WriteSkin(false);
    ASSERT_TRUE(rig.Start());
    rig.Tick(1000);
    EXPECT_FALSE(rig.app->HasEnded());
    rig.Tick(340);
    EXPECT_TRUE(rig.app->HasEnded());
    EXPECT_EQ(rig.app->ExitCode(), slider::kExitDone);
    // The pointer's return during the fade does not stop it.
    rig.Stop();
    VolumeRig again;
    again.WriteSkin(false);
    ASSERT_TRUE(again.Start());
    again.Tick(1100);
    ASSERT_TRUE(again.dlg->IsFadingOut());
    again.SliderMouse(LayerMouseEvent::Move, 60, 20);
    again.Tick(300);
    EXPECT_TRUE(again.app->HasEnded());
}

// ------------------------------------------------------------ the picture

TEST(BrevVolumePicture, MagentaIsSeeThroughAndTheMarginsDefaultTo20) {
    VolumeRig rig;
    // No tick keys: margins of 20 on every side.
    rig.WriteSkin(false, "", false);
    // The track's top row is magenta: see-through in the window.
    QImage active = SliderRig::Solid(kTrackWidth, kTrackHeight, kActiveColour);
    QImage normal = SliderRig::Solid(kTrackWidth, kTrackHeight, kNormalColour);
    for (int x = 0; x < kTrackWidth; ++x) {
        active.setPixel(x, 0, kMagenta);
        normal.setPixel(x, 0, kMagenta);
    }
    WriteBitmap(rig.dir, "Skins/Test/active.bmp", active);
    WriteBitmap(rig.dir, "Skins/Test/normal.bmp", normal);
    rig.initialScalar = 0.0f;
    ASSERT_TRUE(rig.Start());
    rig.Tick(10);
    EXPECT_EQ(rig.Control().PositionToPixel(0), 30);
    EXPECT_EQ(rig.Control().PositionToPixel(100), 170);
    const QImage picture = rig.SliderPicture();
    EXPECT_EQ(qAlpha(picture.pixel(100, 0)), 0);
    EXPECT_EQ(picture.pixel(100, 1), kNormalColour);
    // The thumb's top edge is the top margin; its magenta corners show the track.
    EXPECT_EQ(picture.pixel(30, 19), kNormalColour);
    EXPECT_EQ(picture.pixel(30, 21), kThumbColour);
    EXPECT_EQ(picture.pixel(20, 20), kActiveColour);
}

TEST(BrevVolumePicture, ThePressedThumbShowsWhileHeld) {
    VolumeRig rig;
    rig.WriteSkin(false);
    ASSERT_TRUE(rig.Start());
    rig.Tick(10);
    rig.SliderMouse(LayerMouseEvent::Press, 100, 20, 1);
    EXPECT_EQ(rig.SliderPicture().pixel(100, 20), kThumbDownColour);
    rig.SliderMouse(LayerMouseEvent::Release, 100, 20, 1);
    EXPECT_EQ(rig.SliderPicture().pixel(100, 20), kThumbColour);
}

}  // namespace
}  // namespace brev::test
