// The key-combination field: key events become the virtual-key code and the
// field's flags that the agent decodes back to the same key, the words it
// shows, clearing, and the keys it leaves to the dialog.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "common/dialog/hotkey_field.h"
#include "platform/hotkey/virtual_keys.h"
#include "platform/timer/manual_clock.h"
#include "tests/unit/dialog/recording_dialog.h"

namespace brev {
namespace {

using test::RecordingDialog;

constexpr ControlTemplate kKeyControls[] = {
    {2001, ControlKind::HotKey, "", {10, 10, 80, 13}},
    {2002, ControlKind::Edit, "", {10, 30, 80, 13}},
};
constexpr DialogTemplate kKeyTemplate{901, "Keys", {0, 0, 120, 60}, kKeyControls};

class HotKeyFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dlg.Create());
        dlg.Face()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.Face()));
        Field()->setFocus();
        QApplication::processEvents();
    }
    QWidget* Field() { return dlg.GetDlgItem(2001); }
    std::string Shown() { return static_cast<QLineEdit*>(Field())->text().toStdString(); }
    // A press of the key an X keyboard reports as `keysym`, as the xcb
    // platform delivers it (the keysym in the native virtual key).
    void Press(std::uint32_t keysym, Qt::KeyboardModifiers modifiers, int qtKey = Qt::Key_unknown) {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, 0, keysym, 0);
        QApplication::sendEvent(Field(), &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, 0, keysym, 0);
        QApplication::sendEvent(Field(), &release);
    }
    ManualClock clock;
    RecordingDialog dlg{clock, kKeyTemplate};
};

// Every key the agent can grab, typed with Ctrl + Alt: the field's value
// decodes through the agent's table to the very keysym that was pressed.
TEST_F(HotKeyFieldTest, EveryKeyOfTheTableRoundTripsThroughTheAgentsDecoding) {
    CHotKeyCtrl field = dlg.GetHotKeyCtrl(2001);
    for (const VirtualKey& key : VirtualKeyTable()) {
        SCOPED_TRACE(std::string(key.name));
        Press(key.keysym, Qt::ControlModifier | Qt::AltModifier);
        const DWORD value = field.GetHotKey();
        const UINT vk = value & 0xFF;
        const UINT flags = (value >> 8) & 0xFF;
        EXPECT_EQ(vk, key.vk);
        EXPECT_EQ(flags, HOTKEYF_CONTROL | HOTKEYF_ALT);
        EXPECT_EQ(KeysymFromVirtualKey(vk), key.keysym);
        EXPECT_EQ(ModifiersFromHotKeyFieldFlags(flags), MOD_CONTROL | MOD_ALT);
        EXPECT_EQ(Shown(), "Ctrl + Alt + " + std::string(key.name));
    }
}

TEST_F(HotKeyFieldTest, WordsFlagsClearingAndTheKeysLeftToTheDialog) {
    CHotKeyCtrl field = dlg.GetHotKeyCtrl(2001);
    EXPECT_EQ(Shown(), "None");
    struct Case {
        std::uint32_t keysym;
        Qt::KeyboardModifiers modifiers;
        DWORD value;
        const char* shown;
    };
    const Case cases[] = {
        {0xFFC6 /* F9 */, Qt::ControlModifier | Qt::ShiftModifier, 0x78 | ((HOTKEYF_CONTROL | HOTKEYF_SHIFT) << 8),
         "Ctrl + Shift + F9"},
        {0xFFC2 /* F5 */, Qt::NoModifier, 0x74, "F5"},
        {'A', Qt::ShiftModifier, 0x41 | (HOTKEYF_SHIFT << 8), "Shift + A"},  // X reports the capital
        {'q', Qt::AltModifier, 0x51 | (HOTKEYF_ALT << 8), "Alt + Q"},
        {0x1008FF13 /* raise volume */, Qt::NoModifier, 0xAF, "Volume Up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::size_t before = dlg.Of(WM_COMMAND, EN_CHANGE).size();
        Press(c.keysym, c.modifiers);
        EXPECT_EQ(field.GetHotKey(), c.value);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(dlg.Of(WM_COMMAND, EN_CHANGE).size(), before + 1);
    }

    // A key the agent cannot grab changes nothing.
    Press(0xFE03 /* ISO level 3 shift */, Qt::NoModifier);
    EXPECT_EQ(field.GetHotKey(), 0xAFu);

    // Backspace or Delete alone clears; with a modifier they are the key.
    Press(0xFF08, Qt::NoModifier, Qt::Key_Backspace);
    EXPECT_EQ(field.GetHotKey(), 0u);
    EXPECT_EQ(Shown(), "None");
    Press(0xFFFF, Qt::ControlModifier, Qt::Key_Delete);
    EXPECT_EQ(field.GetHotKey(), 0x2Eu | (HOTKEYF_CONTROL << 8));
    Press(0xFFFF, Qt::NoModifier, Qt::Key_Delete);
    EXPECT_EQ(field.GetHotKey(), 0u);

    // Tab alone moves on to the next control, recording nothing.
    field.SetHotKey(0x74, HOTKEYF_ALT);
    EXPECT_EQ(Shown(), "Alt + F5");
    QTest::keyClick(Field(), Qt::Key_Tab);
    EXPECT_EQ(field.GetHotKey(), 0x74u | (HOTKEYF_ALT << 8));
    EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(2002));

    // Set by the program: no notice.
    const std::size_t before = dlg.Of(WM_COMMAND, EN_CHANGE).size();
    field.SetHotKey(0x41, 0);
    EXPECT_EQ(Shown(), "A");
    EXPECT_EQ(dlg.Of(WM_COMMAND, EN_CHANGE).size(), before);
}

}  // namespace
}  // namespace brev
