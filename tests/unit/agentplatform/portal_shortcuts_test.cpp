// How hotkeys read to the desktop's shortcut portal: stable shortcut ids that
// come back only as written, and triggers in the XDG shortcuts notation.

#include "platform/hotkey/portal_shortcuts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/hotkey/virtual_keys.h"

namespace brev {
namespace {

TEST(PortalShortcutsTest, ShortcutIdsComeBackOnlyAsWritten) {
    EXPECT_EQ(PortalShortcutId(0x10000060), "hotkey-10000060");
    EXPECT_EQ(PortalShortcutId(0x7), "hotkey-00000007");
    for (const int id : {0x10000010, 0x10000130, 0, 0x7FFFFFFF}) {
        EXPECT_EQ(HotKeyIdFromPortalShortcut(PortalShortcutId(id)), id) << id;
    }
    for (const char* foreign : {"", "hotkey-", "hotkey-1000006", "hotkey-100000600", "hotkey-1000006g",
                                "hotkey-1000006A", "HOTKEY-10000060", "hotkey-+0000060", " hotkey-10000060",
                                "volume-up"}) {
        EXPECT_EQ(HotKeyIdFromPortalShortcut(foreign), std::nullopt) << '"' << foreign << '"';
    }
}

TEST(PortalShortcutsTest, TriggersNameTheModifiersAndTheKeysym) {
    struct Case {
        UINT modifiers;
        UINT vk;
        const char* trigger;
    };
    for (const Case& c : {
             Case{MOD_CONTROL | MOD_ALT, VK_VOLUME_UP, "CTRL+ALT+XF86AudioRaiseVolume"},
             Case{0, VK_VOLUME_MUTE, "XF86AudioMute"},
             Case{MOD_WIN | MOD_SHIFT, VK_F1, "SHIFT+LOGO+F1"},
             Case{MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN, 0x41, "CTRL+ALT+SHIFT+LOGO+a"},
             Case{MOD_CONTROL, 0x74, "CTRL+F5"},
             // No key, a code beyond the table, the settings field's own
             // flags left in, and a modifier bit that is no modifier.
             Case{0, 0, ""},
             Case{0, 0x174, ""},
             Case{MOD_CONTROL, 0x0274, ""},
             Case{0x10, 0x41, ""},
         }) {
        EXPECT_EQ(PortalTrigger(c.modifiers, c.vk), c.trigger) << c.modifiers << " " << c.vk;
    }
}

}  // namespace
}  // namespace brev
