// The meters' main window on fakes: start-up, the layers and their places,
// moving and sticking with the panel, the menu and its settings, closing.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/messages/program_messages.h"
#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "meters/meters_texts.h"
#include "meters/skin/meter_skin.h"
#include "meters/skin/meter_skin_keys.h"
#include "platform/window/wnd.h"
#include "tests/support/process/scoped_env.h"
#include "tests/unit/meters/meters_rig.h"

namespace brev::meters::test {
namespace {

// The saved place and Alpha must reach the main layer and every meter layer. Each layer sits at
// the main position plus its offset, e.g. the left meter at (310, 205).
TEST(MetersStartTest, TheWindowShowsTheBackAtTheSavedPlaceWithItsLayersAtTheirOffsets) {
    MetersRig rig;
    rig.WriteMeterSettings("SkinName=Test.ini\nMeter_PosX=300\nMeter_PosY=200\nAlpha=200\n");
    ASSERT_TRUE(rig.Start());
    EXPECT_EQ(rig.dlg->GetWindowText(), "Brev Meters 1.0");

    const FakeLayerRecord* main = rig.Main();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->Last(), nullptr);
    EXPECT_EQ(main->Last()->width, kBackWidth);
    EXPECT_EQ(main->Last()->height, kBackHeight);
    EXPECT_EQ(main->Last()->alpha, 200);
    EXPECT_EQ(main->position, (POINT{300, 200}));
    // Only the main layer takes mouse input; the others pass clicks through to it.
    EXPECT_EQ(main->options.input, LayerInput::Mouse);

    const std::pair<FakeLayerRecord*, POINT> layers[] = {
        {rig.Left(), kLeftOffset}, {rig.Right(), kRightOffset}, {rig.Glass(), kGlassOffset}};
    for (const auto& [record, offset] : layers) {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->position, (POINT{300 + offset.x, 200 + offset.y}));
        EXPECT_EQ(record->options.input, LayerInput::ClickThrough) << "clicks go to the main window";
        EXPECT_EQ(record->options.owner, rig.dlg->Layer());
        ASSERT_NE(record->Last(), nullptr);
        EXPECT_EQ(record->Last()->alpha, 200);
    }
    // The glass is drawn once, whole, and stacked after the meters.
    EXPECT_EQ(rig.Glass()->Last()->width, kBackWidth);
    // The layer heights show how each picture is cut: the glass keeps the full back height, the
    // left strip shows one 10-high frame, and the right bar keeps its 10-high picture.
    EXPECT_EQ(rig.dlg->GlassLayer().m_nLayerHeight, kBackHeight);
    EXPECT_EQ(rig.dlg->LeftMeter().m_nLayerHeight, kFrameHeight) << "one frame of the strip";
    EXPECT_EQ(rig.dlg->RightMeter().m_nLayerHeight, 10);
    // Sampling starts with the window, and no message box was needed.
    EXPECT_TRUE(rig.dlg->IsSampling());
    EXPECT_TRUE(rig.boxes.shown.empty());
}

TEST(MetersStartTest, ASecondStartBringsTheFirstForwardAndEnds) {
    MetersRig rig;
    // A window already titled kMetersTitle stands for a running copy. Start fails after posting it
    // WM_BRING_FORWARD, before any layer exists.
    rig.peers.AddWindow(kMetersTitle);
    EXPECT_FALSE(rig.Start());
    ASSERT_EQ(rig.peers.posts.size(), 1u);
    EXPECT_EQ(rig.peers.posts[0].title, kMetersTitle);
    EXPECT_EQ(rig.peers.posts[0].message, WM_BRING_FORWARD);
    EXPECT_EQ(rig.layers.fakes.created.size(), 0u);
}

TEST(MetersStartTest, TheFirstWindowComesForwardWhenAskedAndKeepsItsLayersAboveIt) {
    MetersRig rig;
    // SetWinPos=1 is the setting behind Stay on TOP, so the window already stacks on top before
    // the request.
    rig.WriteMeterSettings("SkinName=Test.ini\nSetWinPos=1\n");
    ASSERT_TRUE(rig.Start());
    // zOrders records each stacking call, so a longer list shows the window was restacked, not
    // just left on top.
    const std::size_t before = rig.Main()->zOrders.size();
    PostMessage(rig.dlg->GetSafeHwnd(), WM_BRING_FORWARD);
    PumpPostedMessages();
    EXPECT_GT(rig.Main()->zOrders.size(), before);
    EXPECT_EQ(rig.Main()->zOrder, kLayerOnTop);
    EXPECT_EQ(rig.Glass()->zOrder, kLayerOnTop);
}

TEST(MetersStartTest, OlderSystemsGetTheMessageAndNoWindow) {
    // Set before the rig is built, so the start sees the older version.
    const brev::test::ScopedEnv older("BREVILUNE_WINVER", "5.1");
    MetersRig rig;
    EXPECT_FALSE(rig.Start());
    ASSERT_EQ(rig.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.boxes.shown[0].text,
              "This version of Brev Meters is only for Windows Vista and above.\n\nNow Exiting.");
    // The caption is the program name the rig passes to its services.
    EXPECT_EQ(rig.boxes.shown[0].caption, "BrevMeters");
}

TEST(MetersStartTest, AnAudioFailureTellsTheUserAndTheAgentAndCloses) {
    MetersRig rig;
    // Read when the backends are made, so it must be set before RunModal.
    rig.endpointStarts = FALSE;
    rig.peers.AddWindow(kAgentTitle);
    // The window ends during its own start: the modal loop never waits.
    EXPECT_EQ(rig.RunModal(), IDCANCEL);
    ASSERT_EQ(rig.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.boxes.shown[0].text,
              "Unable to Initialize Systems Audio Control.\nPlease contact system provider.\n\nNow Exiting..");
    ASSERT_EQ(rig.peers.posts.size(), 1u);
    // With the agent window present, the failed start tells it through one WM_AGENT_TOGGLE_METERS
    // post.
    EXPECT_EQ(rig.peers.posts[0].message, WM_AGENT_TOGGLE_METERS);
    EXPECT_FALSE(rig.dlg->IsSampling());
    EXPECT_TRUE(rig.layers.fakes.created.size() == 1u) << "no layer window was made";
}

// Started before any skin was chosen (a new account: no SkinName, or no
// Settings.ini at all), the meters show the first meter skin in name order.
TEST(MetersStartTest, WithNoSkinChosenTheFirstSkinInNameOrderShows) {
    // Runs once with a settings file lacking SkinName and once with none; each pass has its own
    // rig and folder.
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile ? "Settings.ini without SkinName" : "no Settings.ini");
        MetersRig rig;
        // With the constructor's Test.ini there are three skins. alpha.ini is expected first, so
        // the order ignores case; byte order would put Test.ini and Zeta.ini ahead of it.
        rig.WriteSkin("Zeta.ini", "[About]\nName=Last\n");
        rig.WriteSkin("alpha.ini", MetersRig::TestSkin());
        if (withFile) rig.WriteMeterSettings("Meter_PosX=300\nMeter_PosY=200\n");
        else std::filesystem::remove(settings::SettingsFilePath(rig.install.path()));
        ASSERT_TRUE(rig.Start());
        EXPECT_TRUE(rig.boxes.shown.empty());
        // alpha.ini is the only one of the three holding the full test skin, which the back width
        // then confirms.
        EXPECT_EQ(rig.app->m_meterSkin.GetFilePath(), MeterSkinFilePath(rig.install.path(), "alpha.ini"));
        ASSERT_NE(rig.Main()->Last(), nullptr);
        EXPECT_EQ(rig.Main()->Last()->width, kBackWidth);
        EXPECT_NE(rig.Left(), nullptr);
        EXPECT_TRUE(rig.dlg->IsSampling());
        // Nothing about the skin was written: the user has chosen nothing.
        const CIni ini(settings::SettingsFilePath(rig.install.path()).c_str());
        EXPECT_FALSE(ini.HasKey(settings::kSectionMeterSettings, kSkinName));
    }
}

// No skin to show: a window with nothing in it could never be clicked for
// another, so the meters say which file they looked for, and where, and end.
TEST(MetersStartTest, WithoutTheSkinFileTheMetersNameItAndTheFoldersAndEnd) {
    // Each case gives the settings, whether any skin file stays, and how the message must begin.
    const struct {
        const char* settings;
        bool anySkin;
        const char* says;
    } cases[] = {
        {"SkinName=Gone.ini\n", true, "The meter skin file \"Gone.ini\" was not found. [Meter_Settings] SkinName in "},
        {"Meter_PosX=5\n", false, "No meter skin file (*.ini) was found. [Meter_Settings] SkinName in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        MetersRig rig;
        // Removing the rig's Test.ini leaves the skins folder empty, which gives the
        // no-skin-at-all message.
        if (!c.anySkin) std::filesystem::remove(MeterSkinFilePath(rig.install.path(), "Test.ini"));
        rig.WriteMeterSettings(c.settings);
        // -1 means PrepareStart failed and no dialog was built; the exit code must be kExitNoSkin
        // and nonzero.
        EXPECT_EQ(rig.RunModal(), -1) << "no window";
        EXPECT_EQ(rig.app->ExitCode(), kExitNoSkin);
        EXPECT_NE(rig.app->ExitCode(), 0);
        ASSERT_EQ(rig.boxes.shown.size(), 1u);
        const std::string& text = rig.boxes.shown[0].text;
        // rfind from position 0 can only match at the start, so this is a starts-with check.
        EXPECT_EQ(text.rfind(c.says, 0), 0u) << text;
        EXPECT_NE(text.find(settings::SettingsFilePath(rig.install.path())), std::string::npos) << text;
        EXPECT_NE(text.find(rig.install.path() + "/Meter Skins\n"), std::string::npos) << text;
        EXPECT_EQ(rig.layers.fakes.created.size(), 0u);
    }
}

TEST(MetersStartTest, ASkinNamingNoBackPictureLeavesAnEmptyBackAndNoLayers) {
    MetersRig rig;
    // The back's Image is empty. The start goes on, reports the missing file once, and creates
    // none of the meter or glass windows.
    rig.WriteSkin("Broken.ini", "[Channels_Back]\nImage=\n");
    rig.WriteMeterSettings("SkinName=Broken.ini\n");
    ASSERT_TRUE(rig.Start());
    ASSERT_EQ(rig.boxes.shown.size(), 1u) << "the empty back picture is reported";
    EXPECT_EQ(rig.boxes.shown[0].text, "ERROR: File not Found ...\nor invalid path name..");
    EXPECT_EQ(rig.dlg->LeftMeter().GetSafeHwnd(), nullptr);
    EXPECT_EQ(rig.dlg->RightMeter().GetSafeHwnd(), nullptr);
    EXPECT_EQ(rig.dlg->GlassLayer().GetSafeHwnd(), nullptr);
    rig.Cycle();  // sampling carries on without meters
    EXPECT_TRUE(rig.dlg->IsSampling());
}

TEST(MetersMoveTest, LayersFollowEveryMoveAndThePlaceIsSavedAtEachStep) {
    MetersRig rig;
    // Lock=1 is the value under which the meters move; Lock 0 is locked, as the drag test shows.
    // Every SetWindowPos must carry the layers along and write the place at once, down to (0, 0).
    rig.WriteMeterSettings("SkinName=Test.ini\nLock=1\nMeter_PosX=100\nMeter_PosY=100\n");
    ASSERT_TRUE(rig.Start());
    for (const POINT to : {POINT{150, 120}, POINT{400, 90}, POINT{0, 0}}) {
        rig.dlg->SetWindowPos(to.x, to.y);
        EXPECT_EQ(rig.Main()->position, to);
        EXPECT_EQ(rig.Left()->position, (POINT{to.x + kLeftOffset.x, to.y + kLeftOffset.y}));
        EXPECT_EQ(rig.Right()->position, (POINT{to.x + kRightOffset.x, to.y + kRightOffset.y}));
        // The glass offset is (0, 0), so it sits exactly on the window.
        EXPECT_EQ(rig.Glass()->position, to);
        EXPECT_EQ(rig.ReadMeterSetting(kMeterPosX), to.x);
        EXPECT_EQ(rig.ReadMeterSetting(kMeterPosY), to.y);
    }
}

TEST(MetersMoveTest, DraggingMovesTheMetersOnlyWhileMovable) {
    MetersRig rig;
    rig.WriteMeterSettings("SkinName=Test.ini\nMeter_PosX=100\nMeter_PosY=100\n");
    ASSERT_TRUE(rig.Start());
    // Lock 0, the default: the position is locked.
    rig.Drag(20, 20, 70, 50);
    EXPECT_EQ(rig.Main()->position, (POINT{100, 100}));
    // Choosing Lock Position flips Lock from 0 to 1, making the meters movable.
    ASSERT_TRUE(rig.ChooseFromMenu(ID_LOCK_POSITION));
    EXPECT_EQ(rig.ReadMeterSetting(kLock), 1);
    rig.MouseOnMain(LayerMouseEvent::Move, 20, 20);  // the menu's press is behind us
    rig.Drag(20, 20, 70, 50);
    // From press (20, 20) to (70, 50) the window moves by (50, 30), from (100, 100) to (150, 130).
    EXPECT_EQ(rig.Main()->position, (POINT{150, 130}));
    EXPECT_EQ(rig.Left()->position, (POINT{150 + kLeftOffset.x, 130 + kLeftOffset.y}));
    EXPECT_EQ(rig.ReadMeterSetting(kMeterPosX), 150);
    EXPECT_EQ(rig.ReadMeterSetting(kMeterPosY), 130);

    // A restart finds the meters where they were left.
    rig.dlg.reset();
    // The old window was reset first; Start makes a new program object, which reads the saved
    // place.
    ASSERT_TRUE(rig.Start());
    EXPECT_EQ(rig.dlg->GetWindowRect().left, 150);
    EXPECT_EQ(rig.dlg->GetWindowRect().top, 130);
}

TEST(MetersMoveTest, ALongDragWritesItsPlaceAtMostEveryHalfSecondAndWhereItEnds) {
    MetersRig rig;
    rig.WriteMeterSettings("SkinName=Test.ini\nLock=1\nMeter_PosX=100\nMeter_PosY=100\n");
    ASSERT_TRUE(rig.Start());
    const std::string file = settings::SettingsFilePath(rig.install.path());
    // Every write replaces the file: a new inode is a new write.
    const auto inode = [&file] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const ino_t before = inode();
    // Distinct inodes seen, one per write.
    std::set<ino_t> written;
    const auto place = [&rig] { return POINT{rig.ReadMeterSetting(kMeterPosX), rig.ReadMeterSetting(kMeterPosY)}; };

    // Pressed at (20, 20) inside the window, then 40 motion events 20 ms
    // apart, each two pixels to the right: 800 ms of dragging.
    rig.Main()->mouse({LayerMouseEvent::Press, 20, 20, 1, 0, 120, 120});
    // The press at screen (120, 120) is the window's (100, 100) plus (20, 20). Each move's window
    // point stays (20, 20) because the window follows, so step n puts the window at x = 100 + 2n.
    for (int step = 1; step <= 40; ++step) {
        rig.Main()->mouse({LayerMouseEvent::Move, 20, 20, 0, 0, 120 + 2 * step, 120});
        EXPECT_EQ(rig.Main()->position, (POINT{100 + 2 * step, 100})) << "the window follows every motion";
        // The clock advances after each motion, so at step 20 it has run 19 × 20 = 380 ms since
        // the first.
        if (step == 20) {
            // 380 ms after the first motion: nothing written yet.
            EXPECT_EQ(place(), (POINT{100, 100}));
        }
        // Checked after each advance, so a write made by the save timer shows in the step where it
        // fires.
        rig.clock.Advance(20);
        if (inode() != before) written.insert(inode());
    }
    // Half a second after the first motion the place reached then was
    // written: a crash now loses at most the last half second.
    EXPECT_EQ(written.size(), 1U);
    // The write came at or after step 25, 500 ms after the first motion, and before the last, so x
    // lies in 150..179.
    EXPECT_EQ(place().y, 100);
    EXPECT_GE(place().x, 100 + 2 * 25);
    EXPECT_LT(place().x, 100 + 2 * 40);

    rig.Main()->mouse({LayerMouseEvent::Release, 20, 20, 1, 0, 200, 120});
    // The release at screen x 200 puts the window at 180, which is written at once as a second new
    // file.
    const ino_t last = inode();
    written.insert(last);
    EXPECT_EQ(place(), (POINT{180, 100})) << "the drag's end is written at once";
    EXPECT_EQ(written.size(), 2U) << "40 motion events, two writes";

    // Nothing is left to write: the timer does not run on.
    rig.clock.Advance(2000);
    // Two seconds later the file is unchanged, and this window's save-place timer has stopped.
    EXPECT_EQ(inode(), last);
    EXPECT_FALSE(rig.clock.IsRunning({rig.dlg->GetSafeHwnd(), TIMER_SAVE_PLACE}));
}

TEST(MetersMoveTest, ClosingInTheMiddleOfADragKeepsThePlaceReached) {
    MetersRig rig;
    rig.WriteMeterSettings("SkinName=Test.ini\nLock=1\nMeter_PosX=100\nMeter_PosY=100\n");
    ASSERT_TRUE(rig.Start());
    // The move to screen (150, 140) shifts the window by (30, 20), to (130, 120). The timer has
    // not fired yet, so only the close writes it.
    rig.Main()->mouse({LayerMouseEvent::Press, 20, 20, 1, 0, 120, 120});
    rig.Main()->mouse({LayerMouseEvent::Move, 20, 20, 0, 0, 150, 140});
    EXPECT_EQ(rig.ReadMeterSetting(kMeterPosX), 100);
    // OnCancel saves the pending place before the window ends.
    rig.dlg->OnCancel();
    EXPECT_EQ(rig.ReadMeterSetting(kMeterPosX), 130);
    EXPECT_EQ(rig.ReadMeterSetting(kMeterPosY), 120);
}

TEST(MetersMoveTest, ARightPressSinceTheLastHitTestDoesNotStartADrag) {
    MetersRig rig;
    rig.WriteMeterSettings("SkinName=Test.ini\nLock=1\nMeter_PosX=100\nMeter_PosY=100\n");
    ASSERT_TRUE(rig.Start());
    // Hit tests normally answer HTCAPTION, which lets the window be dragged. The first one after a
    // right press answers HTCLIENT, so that press starts no drag, and the next is HTCAPTION again.
    EXPECT_EQ(rig.dlg->SendMessage(WM_NCHITTEST), HTCAPTION);
    rig.MouseOnMain(LayerMouseEvent::Press, 5, 5, 2);
    EXPECT_EQ(rig.dlg->SendMessage(WM_NCHITTEST), HTCLIENT);
    EXPECT_EQ(rig.dlg->SendMessage(WM_NCHITTEST), HTCAPTION);
}

// One panel edge, the place asked for, and the place the stuck window must take.
struct StickCase {
    int edge;  // 0 bottom, 1 left, 2 right, 3 top (FakeScreen::WithPanel)
    POINT wanted;
    POINT expected;
};

TEST(MetersMoveTest, StuckWithThePanelTheMetersOnlySlideAlongIt) {
    // A 1024 × 768 screen with a 40-pixel panel; the back is 120 × 60.
    const StickCase cases[] = {
        {0, {300, 100}, {300, 768 - 40 - kBackHeight}},
        {0, {700, 650}, {700, 768 - 40 - kBackHeight}},
        {3, {300, 500}, {300, 40}},
        {1, {500, 300}, {40, 300}},
        {2, {100, 300}, {1024 - 40 - kBackWidth, 300}},
    };
    // Bottom gives y = 768 - 40 - 60 = 668 with x kept; top gives y = 40; left x = 40; right x =
    // 1024 - 40 - 120 = 864. Only the coordinate across the panel is forced.
    for (const StickCase& c : cases) {
        MetersRig rig;
        // Set before Start, so the window starts against this panel edge.
        rig.screen = FakeScreen::WithPanel(1024, 768, c.edge, 40);
        rig.WriteMeterSettings("SkinName=Test.ini\nLock=1\nStickTaskbar=1\n");
        ASSERT_TRUE(rig.Start());
        rig.dlg->SetWindowPos(c.wanted.x, c.wanted.y);
        EXPECT_EQ(rig.Main()->position, c.expected) << "panel edge " << c.edge;
        EXPECT_EQ(rig.Left()->position, (POINT{c.expected.x + kLeftOffset.x, c.expected.y + kLeftOffset.y}));
        EXPECT_EQ(rig.ReadMeterSetting(kMeterPosX), c.expected.x);
        EXPECT_EQ(rig.ReadMeterSetting(kMeterPosY), c.expected.y);
    }
}

TEST(MetersMoveTest, WithoutAPanelStuckMetersStandOnTheScreenEdge) {
    MetersRig rig;
    // The work area equals the screen and there is no panel, so stuck meters sit on the bottom
    // edge at y = 768 - 60 = 708 and keep x 200.
    rig.screen = FakeScreen({0, 0, 1024, 768}, {0, 0, 1024, 768}, {});
    rig.WriteMeterSettings("SkinName=Test.ini\nStickTaskbar=1\nMeter_PosX=200\nMeter_PosY=10\n");
    ASSERT_TRUE(rig.Start());
    EXPECT_EQ(rig.Main()->position, (POINT{200, 768 - kBackHeight}));
}

TEST(MetersMoveTest, ASavedPlaceOffTheScreenIsBroughtBackInside) {
    MetersRig rig;
    // x 5000 is pulled back to 1024 - 120 = 904 and y -300 to 0; the glass, at offset (0, 0),
    // follows.
    rig.WriteMeterSettings("SkinName=Test.ini\nMeter_PosX=5000\nMeter_PosY=-300\n");
    ASSERT_TRUE(rig.Start());
    EXPECT_EQ(rig.Main()->position, (POINT{1024 - kBackWidth, 0}));
    EXPECT_EQ(rig.Glass()->position, (POINT{1024 - kBackWidth, 0}));
}

TEST(MetersMenuTest, TheMenuShowsEveryItemWithItsMarks) {
    MetersRig rig;
    // SetWinPos, AutoHide and OutputType=1 are set so several marks show; Lock is absent, that is
    // 0.
    rig.WriteMeterSettings("SkinName=Test.ini\nMeter_PosX=100\nMeter_PosY=200\nSetWinPos=1\nOutputType=1\nAutoHide=1\n");
    ASSERT_TRUE(rig.Start());
    // A right press at (7, 9) on a window at (100, 200) opens the menu at screen (107, 209).
    rig.MouseOnMain(LayerMouseEvent::Press, 7, 9, 2);
    ASSERT_TRUE(rig.menus.Open().has_value());
    EXPECT_EQ(rig.menus.OpenedAt(), (POINT{107, 209})) << "at the pointer";
    const PopupMenu& menu = *rig.menus.Open();
    EXPECT_EQ(menu.defaultItem, ID_CHANGE_SKIN);

    using K = MenuItem::Kind;
    // Each row checks kind, id, text, enabled and checked; the title row is disabled, and
    // separators and submenus carry id 0.
    ASSERT_EQ(menu.items.size(), 12u);
    const struct {
        K kind;
        UINT id;
        const char* text;
        bool enabled;
        bool checked;
    } rows[] = {
        {K::Command, 32778, "Brev Meters v1.0", false, false},
        {K::Separator, 0, "", true, false},
        {K::Command, 32777, "Stay on TOP", true, true},
        {K::Command, 32775, "Lock Position", true, true},
        {K::Command, 32772, "Stick with Taskbar", true, false},
        {K::Separator, 0, "", true, false},
        {K::Submenu, 0, "Auto Hide/Show", true, false},
        {K::Submenu, 0, "Visual Type", true, false},
        {K::Separator, 0, "", true, false},
        {K::Command, 32773, "Change Skin...", true, false},
        {K::Separator, 0, "", true, false},
        {K::Command, 32771, "Close", true, false},
    };
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        EXPECT_EQ(item.kind, rows[i].kind) << i;
        EXPECT_EQ(item.id, rows[i].id) << i;
        EXPECT_EQ(item.text, rows[i].text) << i;
        EXPECT_EQ(item.enabled, rows[i].enabled) << i;
        EXPECT_EQ(item.checked, rows[i].checked) << i;
    }
    // Item 6 is the Auto Hide/Show submenu; its one item is checked because AutoHide=1.
    const MenuItem& autoHide = menu.items[6];
    ASSERT_EQ(autoHide.items.size(), 1u);
    EXPECT_EQ(autoHide.items[0].id, 32780u);
    EXPECT_EQ(autoHide.items[0].text, "Fade out when nothing Plays");
    EXPECT_TRUE(autoHide.items[0].checked);
    // OutputType=1 marks Peak Output Channels, the second radio item.
    const MenuItem& visual = menu.items[7];
    ASSERT_EQ(visual.items.size(), 2u);
    EXPECT_EQ(visual.items[0].text, "Stereo Channels");
    EXPECT_EQ(visual.items[1].text, "Peak Output Channels");
    EXPECT_TRUE(visual.items[0].radio && visual.items[1].radio);
    EXPECT_FALSE(visual.items[0].checked);
    EXPECT_TRUE(visual.items[1].checked);
}

TEST(MetersMenuTest, AnOutputTypeOutsideTheTwoMarksNeitherRadioItem) {
    MetersRig rig;
    // 7 is neither 0 nor 1, so both radio items stay unmarked.
    rig.WriteMeterSettings("SkinName=Test.ini\nOutputType=7\n");
    ASSERT_TRUE(rig.Start());
    rig.MouseOnMain(LayerMouseEvent::Press, 5, 5, 2);
    ASSERT_TRUE(rig.menus.Open().has_value());
    const MenuItem* stereo = rig.menus.Open()->Find(ID_STEREO_CHANNELS);
    const MenuItem* peak = rig.menus.Open()->Find(ID_PEAK_OUTPUT);
    ASSERT_TRUE(stereo && peak);
    EXPECT_FALSE(stereo->checked);
    EXPECT_FALSE(peak->checked);
}

TEST(MetersMenuTest, EachItemFlipsItsSettingAndWritesIt) {
    struct Case {
        UINT id;
        const char* key;
        std::vector<int> written;  // after the first and the second choice
    };
    // Toggles write 1 then 0. The two radio items set OutputType to a fixed value each time: 1 for
    // Peak Output, 0 for Stereo.
    const Case cases[] = {
        {ID_STAY_ON_TOP, kSetWinPos, {1, 0}},
        {ID_LOCK_POSITION, kLock, {1, 0}},
        {ID_STICK_TASKBAR, kStickTaskbar, {1, 0}},
        {ID_FADE_WHEN_SILENT, kAutoHide, {1, 0}},
        {ID_PEAK_OUTPUT, kOutputType, {1, 1}},
        {ID_STEREO_CHANNELS, kOutputType, {0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh rig per case, started with only SkinName set, so every toggle begins at 0.
        MetersRig rig;
        ASSERT_TRUE(rig.Start());
        for (const int expected : c.written) {
            ASSERT_TRUE(rig.ChooseFromMenu(c.id)) << c.key;
            EXPECT_EQ(rig.ReadMeterSetting(c.key), expected) << c.key;
        }
    }
}

TEST(MetersMenuTest, StayOnTopStacksTheWindowAndItsLayers) {
    MetersRig rig;
    ASSERT_TRUE(rig.Start());
    EXPECT_EQ(rig.Main()->zOrder, kLayerNormal) << "SetWinPos 0 is the normal stacking here";
    ASSERT_TRUE(rig.ChooseFromMenu(ID_STAY_ON_TOP));
    // Stay on TOP restacks every layer, not only the main one.
    for (const FakeLayerRecord* r : {rig.Main(), rig.Left(), rig.Right(), rig.Glass()}) EXPECT_EQ(r->zOrder, kLayerOnTop);
    ASSERT_TRUE(rig.ChooseFromMenu(ID_STAY_ON_TOP));
    for (const FakeLayerRecord* r : {rig.Main(), rig.Left(), rig.Right(), rig.Glass()}) EXPECT_EQ(r->zOrder, kLayerNormal);
}

TEST(MetersMenuTest, StickWithTaskbarTakesEffectAtOnce) {
    MetersRig rig;
    rig.WriteMeterSettings("SkinName=Test.ini\nMeter_PosX=300\nMeter_PosY=100\n");
    ASSERT_TRUE(rig.Start());
    ASSERT_TRUE(rig.ChooseFromMenu(ID_STICK_TASKBAR));
    // From (300, 100) the bottom panel puts y at 768 - 40 - 60 = 668, and the new place is
    // written.
    EXPECT_EQ(rig.Main()->position, (POINT{300, 768 - 40 - kBackHeight}));
    EXPECT_EQ(rig.ReadMeterSetting(kMeterPosY), 768 - 40 - kBackHeight);
}

TEST(MetersMenuTest, CloseTellsTheAgentAndEndsTheWindow) {
    MetersRig rig;
    rig.peers.AddWindow(kAgentTitle);
    ASSERT_TRUE(rig.Start());
    // Records are taken before closing because RecordOf gives nullptr once a window has no layer.
    const FakeLayerRecord* left = rig.Left();
    const FakeLayerRecord* glass = rig.Glass();
    rig.MouseOnMain(LayerMouseEvent::Press, 5, 5, 2);
    // Close is chosen before DoModal; the modal loop then ends with IDCANCEL.
    ASSERT_TRUE(rig.menus.Choose(ID_CLOSE));
    EXPECT_EQ(rig.dlg->DoModal(), IDCANCEL);
    ASSERT_EQ(rig.peers.posts.size(), 1u);
    EXPECT_EQ(rig.peers.posts[0].title, kAgentTitle);
    EXPECT_EQ(rig.peers.posts[0].message, WM_AGENT_TOGGLE_METERS);
    // After the close the window handle is gone, the meter and glass layers are destroyed, and no
    // timer is left running.
    EXPECT_EQ(rig.dlg->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(left->destroyed && glass->destroyed);
    EXPECT_EQ(rig.clock.RunningCount(), 0u);
}

TEST(MetersMenuTest, CloseWithoutAnAgentStillCloses) {
    MetersRig rig;
    ASSERT_TRUE(rig.Start());
    rig.MouseOnMain(LayerMouseEvent::Press, 5, 5, 2);
    ASSERT_TRUE(rig.menus.Choose(ID_CLOSE));
    EXPECT_EQ(rig.dlg->DoModal(), IDCANCEL);
    // With no agent window nothing is posted, yet the window still closes.
    EXPECT_TRUE(rig.peers.posts.empty());
}

TEST(MetersMenuTest, TheAgentsCloseMessageEndsTheWindowWithoutPostingBack) {
    MetersRig rig;
    rig.peers.AddWindow(kAgentTitle);
    ASSERT_TRUE(rig.Start());
    // WM_METERS_CLOSE is handled inside DoModal's loop and must not be answered with a toggle post
    // back to the agent.
    PostMessage(rig.dlg->GetSafeHwnd(), WM_METERS_CLOSE);
    EXPECT_EQ(rig.dlg->DoModal(), IDCANCEL);
    EXPECT_TRUE(rig.peers.posts.empty());
}

}  // namespace
}  // namespace brev::meters::test
