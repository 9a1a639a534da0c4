// The USB Detection, Power Mode and Sound pages: what they show and exactly
// which keys and values they write; the hotkey rows, written only by their
// Update button; the spin settings' ranges; the mixer the Sound page names.

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "common/dialog/control_widgets.h"
#include "common/gamma/gamma_ramp.h"
#include "settings/dialog_templates.h"
#include "settings/settings_page.h"
#include "tests/unit/settings/settings_rig.h"

namespace brev {
namespace {

using namespace settings_ui;
using test::SettingsRig;

void Click(CSettingsPage& page, int id) { QTest::mouseClick(page.GetDlgItem(id), Qt::LeftButton, {}, QPoint(6, page.GetDlgItem(id)->height() / 2)); }

// Presses an up-down control's arrow `times` times (negative: down).
void Arrow(CSettingsPage& page, int spin, int times) {
    auto* arrows = dynamic_cast<detail::UpDownWidget*>(page.GetDlgItem(spin));
    ASSERT_NE(arrows, nullptr);
    for (int i = 0; i < std::abs(times); ++i) arrows->Step(times > 0 ? +1 : -1);
}

TEST(UsbPage, EachKindWritesItsKeyAndAllGreysThemOut) {
    SettingsRig rig;
    rig.WriteSettings("[Settings]\nHardware_Net=1\n");
    rig.Open();
    CSettingsPage& page = rig.ShowPage(4);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_HW_NET), BST_CHECKED);
    const std::pair<int, const char*> kinds[] = {
        {IDC_HW_MEDIA, "Hardware_Media"}, {IDC_HW_NET, "Hardware_Net"}, {IDC_HW_COM, "Hardware_Com"}};
    for (const auto& [id, key] : kinds) {
        SCOPED_TRACE(key);
        const bool was = page.IsDlgButtonChecked(id) == BST_CHECKED;
        Click(page, id);
        EXPECT_EQ(rig.Read(key), was ? "0" : "1");
        if (was) Click(page, id);
    }
    // Now Media, Net and Com are all checked and written 1.
    Click(page, IDC_HW_ALL);
    EXPECT_EQ(rig.Read("Hardware_All"), "1");
    for (const auto& [id, key] : kinds) {
        EXPECT_FALSE(page.IsDlgItemEnabled(id)) << key;
        EXPECT_EQ(page.IsDlgButtonChecked(id), BST_CHECKED) << key;  // marks stay, greyed
        EXPECT_EQ(rig.Read(key), "0") << key;
    }
    Click(page, IDC_HW_ALL);
    EXPECT_EQ(rig.Read("Hardware_All"), "0");
    for (const auto& [id, key] : kinds) {
        EXPECT_TRUE(page.IsDlgItemEnabled(id)) << key;
        EXPECT_EQ(page.IsDlgButtonChecked(id), BST_UNCHECKED) << key;
    }
    // Opened with "all" on: the three start greyed.
    SettingsRig again;
    again.WriteSettings("[Settings]\nHardware_All=1\n");
    again.Open();
    EXPECT_FALSE(again.ShowPage(4).IsDlgItemEnabled(IDC_HW_MEDIA));
}

TEST(PowerPage, ActionsInOrderWriteTheirTextAndNumber) {
    SettingsRig rig;
    rig.WriteSettings("[Settings]\nAction=Hibernate PC\nActionSel=1\nIDLE Timer=7\n");
    rig.Open();
    CSettingsPage& page = rig.ShowPage(3);
    CComboBox actions = page.GetComboBox(IDC_POWER_ACTION);
    const char* expected[] = {"Turn Off Monitor", "Stand By", "Log Off", "Hibernate PC", "Turn Off PC", "Restart PC"};
    ASSERT_EQ(actions.GetCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(actions.GetLBText(i), expected[i]);
    EXPECT_EQ(actions.GetCurSel(), 3);
    EXPECT_EQ(page.GetDlgItemText(IDC_IDLE_TIMER), "7");
    auto* box = static_cast<QComboBox*>(page.GetDlgItem(IDC_POWER_ACTION));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(rig.Read("Action"), "Restart PC");
    EXPECT_EQ(rig.Read("ActionSel"), "5");
    QTest::keyClick(box, Qt::Key_Home);
    EXPECT_EQ(rig.Read("Action"), "Turn Off Monitor");
    EXPECT_EQ(rig.Read("ActionSel"), "0");
}

// The action shown is the one the countdown's end takes: the agent reads
// the Action text, matched exactly, and an absent one is "Turn Off Monitor";
// an empty or unknown text does nothing, and no entry is shown for it. The
// countdown lasts IDLE Timer seconds, one where it is absent.
TEST(PowerPage, ShowsTheActionAndTheCountdownTheAgentUses) {
    const struct {
        const char* file;
        int shown;
        const char* seconds;
    } cases[] = {
        {"[Settings]\nSkinName=Nocturne.ini\n", 0, "1"},
        {"[Settings]\nActionSel=4\n", 0, "1"},
        {"[Settings]\nAction=Restart PC\nActionSel=0\nIDLE Timer=3\n", 5, "3"},
        {"[Settings]\nAction=\nActionSel=2\n", CB_ERR, "1"},
        {"[Settings]\nAction=restart pc\n", CB_ERR, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SettingsRig rig;
        rig.WriteSettings(c.file);
        rig.Open();
        CSettingsPage& page = rig.ShowPage(3);
        EXPECT_EQ(page.GetComboBox(IDC_POWER_ACTION).GetCurSel(), c.shown);
        EXPECT_EQ(page.GetDlgItemText(IDC_IDLE_TIMER), c.seconds);
    }
}

TEST(SpinSettings, StepsWriteWithinTheirRanges) {
    SettingsRig rig;
    rig.Open();
    struct Case {
        int page, edit, spin;
        const char* key;
        int shownDefault, lower, upper;
    };
    const Case cases[] = {
        {3, IDC_IDLE_TIMER, IDC_IDLE_SPIN, "IDLE Timer", 1, 1, 20},
        {6, IDC_VOL_STEP, IDC_VOL_STEP_SPIN, "Volume Increment", 5, 1, 20},
        {2, IDC_BRIGHT_TICK, IDC_BRIGHT_TICK_SPIN, "BrightTick", 5, 1, 20},
        {5, IDC_CD_TIME, IDC_CD_TIME_SPIN, "CDAutoTime", 5, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CSettingsPage& page = rig.ShowPage(c.page);
        EXPECT_EQ(page.GetDlgItemText(c.edit), std::to_string(c.shownDefault));
        Arrow(page, c.spin, +1);
        EXPECT_EQ(rig.Read(c.key), std::to_string(c.shownDefault + 1));
        EXPECT_EQ(page.GetDlgItemText(c.edit), std::to_string(c.shownDefault + 1));
        Arrow(page, c.spin, c.upper - c.lower + 2);
        EXPECT_EQ(rig.Read(c.key), std::to_string(c.upper));
        EXPECT_EQ(page.GetDlgItemText(c.edit), std::to_string(c.upper));
        Arrow(page, c.spin, -(c.upper - c.lower + 2));
        EXPECT_EQ(rig.Read(c.key), std::to_string(c.lower));
        // Typing writes nothing.
        page.SetDlgItemText(c.edit, "9");
        EXPECT_EQ(rig.Read(c.key), std::to_string(c.lower));
    }
}

// The whole Settings.ini as text, to see key names with their letter case.
std::string FileText(const SettingsRig& rig) {
    std::ifstream in(rig.install.file("Settings.ini"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A press in a key field, as the X platform delivers it.
void TypeKey(CSettingsPage& page, int field, std::uint32_t keysym, Qt::KeyboardModifiers modifiers) {
    QWidget* w = page.GetDlgItem(field);
    w->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers, 0, keysym, 0);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, modifiers, 0, keysym, 0);
    QApplication::sendEvent(w, &release);
}

bool NoteShown(CSettingsPage& page, int note) { return !page.GetDlgItem(note)->isHidden(); }

std::string FieldText(CSettingsPage& page, int field) {
    return static_cast<QLineEdit*>(page.GetDlgItem(field))->text().toStdString();
}

std::vector<std::string> FiveDrives() { return {"/dev/sr0", "/dev/sr1", "/dev/sr2", "/dev/sr3", "/dev/sr4"}; }

struct Row {
    int page;
    const char* prefix;
    int win, ctrl, alt, shift, field, note;
    const char* modifierKey;
    const char* hotkeyKey;
};
constexpr Row kRows[] = {
    {2, "BRIGHTUP", 1022, 1007, 1010, 1013, 1016, 1101, "BRIGHTUP MODIFIER", "BRIGHTUP HOTKEY"},
    {2, "BRIGHTDN", 1023, 1008, 1011, 1014, 1017, 1102, "BRIGHTDN MODIFIER", "BRIGHTDN HOTKEY"},
    {2, "BRIGHTDEF", 1024, 1009, 1012, 1015, 1018, 1103, "BRIGHTDEF MODIFIER", "BRIGHTDEF HOTKEY"},
    {5, "CD1", 1036, 1014, 1015, 1009, 1013, 1105, "CD1 modifier", "CD1 hotkey"},
    {5, "CD2", 1038, 1017, 1018, 1010, 1019, 1106, "CD2 modifier", "CD2 hotkey"},
    {5, "CD3", 1039, 1021, 1022, 1011, 1023, 1107, "CD3 modifier", "CD3 hotkey"},
    {5, "CD4", 1040, 1025, 1026, 1027, 1028, 1108, "CD4 modifier", "CD4 hotkey"},
    {5, "CD5", 1041, 1030, 1031, 1032, 1033, 1109, "CD5 modifier", "CD5 hotkey"},
    {3, "POWERDOWN", 1024, 1025, 1026, 1027, 1028, 1104, "POWERDOWN modifier", "POWERDOWN hotkey"},
    {6, "Volup", 1050, 1045, 1046, 1047, 1048, 1111, "Volup modifier", "Volup hotkey"},
    {6, "Voldn", 1051, 1029, 1030, 1031, 1032, 1112, "Voldn modifier", "Voldn hotkey"},
    {6, "Mute", 1052, 1033, 1034, 1035, 1036, 1113, "Mute modifier", "Mute hotkey"},
};

// Each row: its boxes and key chosen, nothing written until Update; then
// the six keys, spelled as the agent's table has them, in their order.
TEST(HotkeyRows, WrittenOnlyByUpdateWithTheirExactNamesAndValues) {
    struct Choice {
        bool win, ctrl, alt, shift;
        std::uint32_t keysym;
        Qt::KeyboardModifiers typed;
        int modifier, hotkey;
    };
    const Choice choices[] = {
        {false, true, true, false, 0xFFC2 /* F5 */, Qt::NoModifier, 3, 116},
        {true, true, true, false, 0xFFC6 /* F9 */, Qt::NoModifier, 11, 0x78},
        {true, true, true, true, 'a', Qt::NoModifier, 15, 0x41},
        {false, false, false, true, 'm', Qt::ControlModifier, 4, 0x4D | (HOTKEYF_CONTROL << 8)},
    };
    const auto choiceOf = [&](std::size_t row) -> const Choice& { return choices[row % std::size(choices)]; };
    SettingsRig rig;
    rig.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    rig.opticalDrives = FiveDrives();
    rig.Open();
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        const Choice& c = choiceOf(i);
        SCOPED_TRACE(r.prefix);
        CSettingsPage& page = rig.ShowPage(r.page);
        const std::pair<int, bool> boxes[] = {{r.win, c.win}, {r.ctrl, c.ctrl}, {r.alt, c.alt}, {r.shift, c.shift}};
        for (const auto& [id, on] : boxes)
            if (on) Click(page, id);
        TypeKey(page, r.field, c.keysym, c.typed);
        EXPECT_EQ(FileText(rig).find(r.prefix), std::string::npos) << "written before Update";
    }
    for (const int page : {2, 3, 5, 6}) Click(rig.ShowPage(page), IDC_UPDATE_HOTKEYS);
    const std::string text = FileText(rig);
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        const Choice& c = choiceOf(i);
        SCOPED_TRACE(r.prefix);
        const std::string p = r.prefix;
        const std::string expected = "\n" + p + " WIN=" + (c.win ? "1" : "0") + "\n" + p + " CTRL=" + (c.ctrl ? "1" : "0") +
                                     "\n" + p + " ALT=" + (c.alt ? "1" : "0") + "\n" + p + " SHIFT=" + (c.shift ? "1" : "0") +
                                     "\n" + r.modifierKey + "=" + std::to_string(c.modifier) + "\n" + r.hotkeyKey + "=" +
                                     std::to_string(c.hotkey) + "\n";
        EXPECT_NE(text.find(expected), std::string::npos) << "expected\n" << expected << "in\n" << text;
    }
    EXPECT_NE(text.find("[HotKeys]"), std::string::npos);

    // Opened again: the boxes as the agent registers the row (a Ctrl typed
    // into the field joins the boxes' modifiers), the field its key alone.
    SettingsRig again;
    again.WriteSettings(text);
    again.opticalDrives = FiveDrives();
    again.Open();
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        const Choice& c = choiceOf(i);
        SCOPED_TRACE(r.prefix);
        CSettingsPage& page = again.ShowPage(r.page);
        EXPECT_EQ(page.IsDlgButtonChecked(r.win), c.win ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(page.IsDlgButtonChecked(r.ctrl), c.ctrl || c.typed == Qt::ControlModifier ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(page.IsDlgButtonChecked(r.alt), c.alt ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(page.IsDlgButtonChecked(r.shift), c.shift ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(page.GetHotKeyCtrl(r.field).GetHotKey(), static_cast<DWORD>(c.hotkey & 0xFF));
    }
    EXPECT_EQ(FieldText(again.ShowPage(2), 1016), "F5");
    EXPECT_EQ(FieldText(again.ShowPage(5), 1013), "M") << "the typed Ctrl shows in its box";
}

TEST(HotkeyRows, AStoredKeyWithFlagsShowsTheKeyAloneAndUpdateWritesItSo) {
    SettingsRig rig;
    // The agent registers Ctrl+A: the flags of the field's value count.
    const std::string file = "[Settings]\nSkinName=Nocturne.ini\n[HotKeys]\nVolup hotkey=577\nVolup CTRL=0\n";
    rig.WriteSettings(file);
    rig.Open();
    CSettingsPage& page = rig.ShowPage(6);
    EXPECT_EQ(FieldText(page, 1048), "A");
    EXPECT_EQ(page.IsDlgButtonChecked(1045), BST_CHECKED);
    // Unchanged, the row is not written again.
    Click(page, IDC_UPDATE_HOTKEYS);
    EXPECT_EQ(FileText(rig), file);
    // Changed (Alt added), it is written as the boxes and the key say.
    Click(page, 1046);
    Click(page, IDC_UPDATE_HOTKEYS);
    EXPECT_EQ(CIni(rig.install.file("Settings.ini").c_str()).ReadInt("HotKeys", "Volup hotkey", -1), 65);
    EXPECT_EQ(CIni(rig.install.file("Settings.ini").c_str()).ReadInt("HotKeys", "Volup modifier", -1), 3);
}

// A combination another program holds is written all the same, and the row
// says so; a row left as it was, or cleared, says nothing new.
TEST(HotkeyRows, ACombinationHeldElsewhereIsWrittenAndMarkedInUse) {
    SettingsRig rig;
    rig.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    rig.hotkeys.HoldElsewhere(MOD_CONTROL | MOD_ALT, 0x74);
    rig.Open();
    CSettingsPage& page = rig.ShowPage(6);
    for (const int note : {1111, 1112, 1113}) EXPECT_FALSE(NoteShown(page, note));
    Click(page, 1045);  // CTRL
    Click(page, 1046);  // ALT
    TypeKey(page, 1048, 0xFFC2, Qt::NoModifier);  // F5
    TypeKey(page, 1032, 0xFFC3, Qt::ControlModifier | Qt::AltModifier);  // Ctrl + Alt + F6, free
    Click(page, IDC_UPDATE_HOTKEYS);
    EXPECT_EQ(CIni(rig.install.file("Settings.ini").c_str()).ReadInt("HotKeys", "Volup hotkey", -1), 116);
    EXPECT_TRUE(NoteShown(page, 1111));
    EXPECT_FALSE(NoteShown(page, 1112));
    EXPECT_FALSE(NoteShown(page, 1113));
    // The probe leaves nothing registered.
    EXPECT_EQ(rig.hotkeys.Count(), 0u);
    // Pressed again unchanged: still said.
    Click(page, IDC_UPDATE_HOTKEYS);
    EXPECT_TRUE(NoteShown(page, 1111));
    // Moved to a free key: the note goes.
    TypeKey(page, 1048, 0xFFC4, Qt::NoModifier);  // F7
    Click(page, IDC_UPDATE_HOTKEYS);
    EXPECT_FALSE(NoteShown(page, 1111));

    // Without global hotkeys nothing can be told.
    SettingsRig bare;
    bare.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    bare.hotkeys.SetAvailable(false);
    bare.Open();
    TypeKey(bare.ShowPage(6), 1048, 0xFFC2, Qt::NoModifier);
    Click(bare.ShowPage(6), IDC_UPDATE_HOTKEYS);
    EXPECT_FALSE(NoteShown(bare.ShowPage(6), 1111));
    EXPECT_EQ(CIni(bare.install.file("Settings.ini").c_str()).ReadInt("HotKeys", "Volup hotkey", -1), 116);
}

TEST(SoundPage, TheCustomMixerBoxAndTheMixerThatStarts) {
    SettingsRig rig;
    rig.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nUse Custom Mixer=1\nMixer Name=/opt/mix/mixer\n");
    rig.Open();
    CSettingsPage& page = rig.ShowPage(6);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_CUSTOM_MIXER), BST_CHECKED);
    EXPECT_TRUE(page.IsDlgItemEnabled(IDC_MIXER_BROWSE));
    EXPECT_EQ(page.GetDlgItemText(IDC_MIXER_NAME), "/opt/mix/mixer");
    EXPECT_EQ(page.GetDlgItemText(IDC_MIXER_CHOSEN), "Starts: /opt/mix/mixer");
    Click(page, IDC_MIXER_RUN);
    ASSERT_EQ(rig.launcher.started.size(), 1u);
    EXPECT_EQ(rig.launcher.started[0].cmdLine, "/opt/mix/mixer");
    EXPECT_EQ(rig.launcher.started[0].showMode, SW_SHOWNORMAL);

    // Unchecked: the old default is stored, and the desktop's mixer starts.
    Click(page, IDC_CUSTOM_MIXER);
    EXPECT_EQ(rig.Read("Use Custom Mixer"), "0");
    EXPECT_EQ(rig.Read("Mixer Name"), "sndvol.exe");
    EXPECT_EQ(page.GetDlgItemText(IDC_MIXER_NAME), "sndvol.exe");
    EXPECT_FALSE(page.IsDlgItemEnabled(IDC_MIXER_BROWSE));
    EXPECT_EQ(page.GetDlgItemText(IDC_MIXER_CHOSEN), "Starts: pavucontrol-qt");
    Click(page, IDC_MIXER_RUN);
    EXPECT_EQ(rig.launcher.started.back().cmdLine, "pavucontrol-qt");
    Click(page, IDC_CUSTOM_MIXER);
    EXPECT_EQ(rig.Read("Use Custom Mixer"), "1");
    EXPECT_TRUE(page.IsDlgItemEnabled(IDC_MIXER_BROWSE));
    EXPECT_EQ(page.GetDlgItemText(IDC_MIXER_CHOSEN), "Starts: pavucontrol-qt") << "sndvol.exe is no mixer here";

    // Nothing installed: the page says what to install and > starts nothing.
    SettingsRig bare;
    bare.installed.clear();
    bare.Open();
    CSettingsPage& empty = bare.ShowPage(6);
    EXPECT_EQ(empty.IsDlgButtonChecked(IDC_CUSTOM_MIXER), BST_UNCHECKED);
    EXPECT_FALSE(empty.IsDlgItemEnabled(IDC_MIXER_BROWSE));
    EXPECT_EQ(empty.GetDlgItemText(IDC_MIXER_CHOSEN), "No mixer installed: install pavucontrol");
    Click(empty, IDC_MIXER_RUN);
    EXPECT_TRUE(bare.launcher.started.empty());
}

// The drives the agent listed in its profile fill the rows in order; rows
// without a drive are greyed, their boxes still usable.
// The rows are the drives present now, found as the agent finds them, not
// the agent's table from its last start (which may name a drive gone since,
// or be missing before the agent ever ran). The door time shown is the one
// the agent uses, from its own profile.
TEST(CdDvdPage, RowsFollowTheDrivesPresentAndTheDoorTimeReachesTheAgentsProfile) {
    SettingsRig rig;
    rig.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nCDAutoTime=3\n");
    rig.WriteProfile("[Settings]\nCD Auto Time=7\n[CD_Drives]\nCD Drive 0=/dev/sr0\nCD Drive 1=/dev/sr9\nCD Drive 2=/dev/sr8\n");
    rig.opticalDrives = {"/dev/sr0", "/dev/sr1"};
    rig.Open();
    CSettingsPage& page = rig.ShowPage(5);
    const int boxes[] = {1012, 1016, 1020, 1024, 1029};
    const int fields[] = {1013, 1019, 1023, 1028, 1033};
    const int wins[] = {1036, 1038, 1039, 1040, 1041};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row + 1);
        CComboBox box = page.GetComboBox(boxes[row]);
        const bool present = row < 2;
        EXPECT_EQ(box.GetCount(), present ? 1 : 0);
        if (present) {
            EXPECT_EQ(box.GetLBText(0), "/dev/sr" + std::to_string(row));
            EXPECT_EQ(box.GetCurSel(), 0);
        }
        EXPECT_EQ(page.IsDlgItemEnabled(boxes[row]), present ? TRUE : FALSE);
        EXPECT_EQ(page.IsDlgItemEnabled(fields[row]), present ? TRUE : FALSE);
        EXPECT_TRUE(page.IsDlgItemEnabled(wins[row]));
    }
    EXPECT_EQ(page.GetDlgItemText(IDC_CD_TIME), "7");
    Arrow(page, IDC_CD_TIME_SPIN, +1);
    EXPECT_EQ(rig.Read("CDAutoTime"), "8");
    EXPECT_EQ(CIni(rig.ProfilePath().c_str()).ReadInt("Settings", "CD Auto Time", -1), 8);
    EXPECT_EQ(CIni(rig.ProfilePath().c_str()).ReadString("CD_Drives", "CD Drive 1", ""), "/dev/sr9") << "the agent's table is the agent's";
    Arrow(page, IDC_CD_TIME_SPIN, -20);
    EXPECT_EQ(CIni(rig.ProfilePath().c_str()).ReadInt("Settings", "CD Auto Time", -1), 0);

    // No drive: every row greyed, the boxes still written on Update.
    SettingsRig bare;
    bare.WriteProfile("[CD_Drives]\nCD Drive 0=/dev/sr0\n");
    bare.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    bare.Open();
    CSettingsPage& none = bare.ShowPage(5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_FALSE(none.IsDlgItemEnabled(boxes[row]));
        EXPECT_FALSE(none.IsDlgItemEnabled(fields[row]));
    }
    Click(none, 1036);  // CD1 WIN
    Click(none, IDC_UPDATE_HOTKEYS);
    EXPECT_EQ(CIni(bare.install.file("Settings.ini").c_str()).ReadInt("HotKeys", "CD1 WIN", -1), 1);
    EXPECT_EQ(CIni(bare.install.file("Settings.ini").c_str()).ReadInt("HotKeys", "CD1 modifier", -1), 8);
}

// While the thumb is dragged the screen shows each level; the release, a
// key or a click beside the thumb stores it; Restore Default gives 128.
TEST(BrightnessPage, TheTrackbarPreviewsOnTheScreenAndStoresTheDefault) {
    SettingsRig rig;
    rig.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nDefaultBrightness=90\n");
    rig.Open();
    CSettingsPage& page = rig.ShowPage(2);
    CSliderCtrl level = page.GetSliderCtrl(IDC_BRIGHT_TRACKBAR);
    EXPECT_EQ(level.GetRangeMin(), 5);
    EXPECT_EQ(level.GetRangeMax(), 255);
    EXPECT_EQ(level.GetPos(), 90);
    EXPECT_EQ(rig.gamma.SetCount(), 0) << "opening the page changes nothing on the screen";

    auto* slider = static_cast<QSlider*>(page.GetDlgItem(IDC_BRIGHT_TRACKBAR));
    slider->setSliderDown(true);
    slider->setValue(200);
    EXPECT_EQ(rig.gamma.Shown(0), BrightnessRamp(200));
    slider->setValue(30);
    EXPECT_EQ(rig.gamma.Shown(0), BrightnessRamp(30));
    EXPECT_EQ(rig.Read("DefaultBrightness"), "90") << "nothing stored while dragging";
    slider->setSliderDown(false);
    EXPECT_EQ(rig.Read("DefaultBrightness"), "30");
    EXPECT_EQ(rig.gamma.Shown(0), BrightnessRamp(30));

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(rig.Read("DefaultBrightness"), "31");
    EXPECT_EQ(rig.gamma.Shown(0), BrightnessRamp(31));

    Click(page, IDC_BRIGHT_RESTORE);
    EXPECT_EQ(level.GetPos(), 128);
    EXPECT_EQ(rig.Read("DefaultBrightness"), "128");
    EXPECT_EQ(rig.gamma.Shown(0), BrightnessRamp(128));

    // A display without gamma ramps: the default is still stored.
    SettingsRig dark;
    dark.gamma.SetAvailable(false);
    dark.Open();
    auto* other = static_cast<QSlider*>(dark.ShowPage(2).GetDlgItem(IDC_BRIGHT_TRACKBAR));
    EXPECT_EQ(other->value(), 128);
    other->setSliderDown(true);
    other->setValue(60);
    other->setSliderDown(false);
    EXPECT_EQ(dark.Read("DefaultBrightness"), "60");
}

// The method list shows the agent's reading of [Settings] BrightnessMethod;
// a choice is stored as the agent reads it, and the trackbar previews
// through the method chosen: the panel and the monitors, or the ramps.
TEST(BrightnessPage, TheMethodChosenIsStoredAndTheTrackbarPreviewsThroughIt) {
    struct Shown {
        const char* stored;  // nullptr: no key
        int index;
    };
    for (const Shown& c : {Shown{nullptr, 0}, Shown{"gamma", 1}, Shown{"BACKLIGHT", 2}, Shown{"Auto", 0}, Shown{"dim", 0}}) {
        SettingsRig rig;
        rig.WriteSettings(std::string("[Settings]\nSkinName=Nocturne.ini\n") +
                          (c.stored ? std::string("BrightnessMethod=") + c.stored + "\n" : ""));
        rig.Open();
        CComboBox methods = rig.ShowPage(2).GetComboBox(IDC_BRIGHT_METHOD);
        EXPECT_EQ(methods.GetCount(), 3);
        EXPECT_EQ(methods.GetCurSel(), c.index) << (c.stored ? c.stored : "(none)");
    }

    SettingsRig rig;
    rig.backlight = FakeBrightness("the backlight intel_backlight", 200);
    rig.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    rig.Open();
    CSettingsPage& page = rig.ShowPage(2);
    auto* slider = static_cast<QSlider*>(page.GetDlgItem(IDC_BRIGHT_TRACKBAR));
    auto* methods = static_cast<QComboBox*>(page.GetDlgItem(IDC_BRIGHT_METHOD));
    // Auto, with the ramps this desktop has: the ramps.
    slider->setSliderDown(true);
    slider->setValue(100);
    EXPECT_EQ(rig.gamma.Shown(0), BrightnessRamp(100));
    EXPECT_TRUE(rig.backlight.values.empty());
    EXPECT_EQ(rig.Read("BrightnessMethod"), "(absent)") << "nothing stored by looking";

    methods->setFocus();
    QTest::keyClick(methods, Qt::Key_End);
    EXPECT_EQ(rig.Read("BrightnessMethod"), "Backlight");
    slider->setValue(60);
    slider->setSliderDown(false);
    EXPECT_EQ(rig.backlight.values, (std::vector<int>{60, 60})) << "the drag, then the release";
    EXPECT_EQ(rig.gamma.Shown(0), BrightnessRamp(100)) << "the ramps stay";
    Click(page, IDC_BRIGHT_RESTORE);
    EXPECT_EQ(rig.backlight.values.back(), 128);

    methods->setFocus();
    QTest::keyClick(methods, Qt::Key_Up);
    EXPECT_EQ(rig.Read("BrightnessMethod"), "Gamma");
    slider->setSliderDown(true);
    slider->setValue(40);
    EXPECT_EQ(rig.gamma.Shown(0), BrightnessRamp(40));
    EXPECT_EQ(rig.backlight.values.size(), 3u);
}

// Where the desktop gives programs no global keys, the Sound page says the
// desktop's own settings must bind them, and to what.
TEST(SoundPage, WithoutGlobalKeysANoteSaysToBindThemToTheCommand) {
    for (const bool offered : {true, false}) {
        SettingsRig rig;
        rig.hotkeys.SetAvailable(offered);
        rig.Open();
        CSettingsPage& page = rig.ShowPage(6);
        auto* note = page.GetDlgItem(IDC_SOUND_DESKTOP_KEYS);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->isVisible(), !offered) << "offered " << offered;
        EXPECT_NE(page.GetDlgItemText(IDC_SOUND_DESKTOP_KEYS).find("BrevVolCtrl -KEY VOLUP"), std::string::npos);
    }
}

}  // namespace
}  // namespace brev
