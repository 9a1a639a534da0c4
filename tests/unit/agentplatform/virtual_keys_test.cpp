/*
 * Tests the hotkey key tables and conversions. One table maps Windows virtual key codes to X
 * keysyms and display names, both ways. Modifier sets are converted between MOD_ flags, X state
 * masks and the HOTKEYF_ flags stored by a settings hotkey field. HotKeyText builds display
 * strings, and HotKeyLParam packs a hotkey into a message parameter. kKeys spells out the expected
 * keysyms as plain numbers, and the table-wide checks cover every entry VirtualKeyTable() returns.
 */
#include "platform/hotkey/virtual_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace brev {
namespace {

// Keysym values written out as numbers here, not taken from the X headers the
// table itself uses, so a wrong macro in the table cannot hide.
struct KeyCase {
    UINT vk;
    std::uint32_t keysym;
    const char* name;
};

// Each row is checked in both directions and by name, so an entry that is right only one way
// fails.
const KeyCase kKeys[] = {
    {0x41, 0x0061, "A"},           {0x5A, 0x007A, "Z"},           {0x30, 0x0030, "0"},
    {0x39, 0x0039, "9"},           {0x70, 0xFFBE, "F1"},          {0x74, 0xFFC2, "F5"},
    {0x7B, 0xFFC9, "F12"},         {0x87, 0xFFD5, "F24"},         {0x25, 0xFF51, "Left"},
    {0x26, 0xFF52, "Up"},          {0x27, 0xFF53, "Right"},       {0x28, 0xFF54, "Down"},
    {0x24, 0xFF50, "Home"},        {0x23, 0xFF57, "End"},         {0x21, 0xFF55, "Page Up"},
    {0x22, 0xFF56, "Page Down"},   {0x2D, 0xFF63, "Insert"},      {0x2E, 0xFFFF, "Delete"},
    {0x20, 0x0020, "Space"},       {0x0D, 0xFF0D, "Enter"},       {0x1B, 0xFF1B, "Esc"},
    {0x09, 0xFF09, "Tab"},         {0x08, 0xFF08, "Backspace"},   {0x60, 0xFFB0, "Num 0"},
    {0x69, 0xFFB9, "Num 9"},       {0x6A, 0xFFAA, "Num *"},       {0x6B, 0xFFAB, "Num +"},
    {0x6D, 0xFFAD, "Num -"},       {0x6F, 0xFFAF, "Num /"},       {0xBA, 0x003B, ";"},
    {0xBB, 0x003D, "="},           {0xBC, 0x002C, ","},           {0xBD, 0x002D, "-"},
    {0xBE, 0x002E, "."},           {0xBF, 0x002F, "/"},           {0xC0, 0x0060, "`"},
    {0xDB, 0x005B, "["},           {0xDC, 0x005C, "\\"},          {0xDD, 0x005D, "]"},
    {0xDE, 0x0027, "'"},           {0xAD, 0x1008FF12, "Volume Mute"},
    {0xAE, 0x1008FF11, "Volume Down"},                            {0xAF, 0x1008FF13, "Volume Up"},
    {0xB0, 0x1008FF17, "Next Track"},                             {0xB1, 0x1008FF16, "Previous Track"},
    {0xB2, 0x1008FF15, "Stop Media"},                             {0xB3, 0x1008FF14, "Play/Pause Media"},
    {0xA6, 0x1008FF26, "Browser Back"},                           {0xA7, 0x1008FF27, "Browser Forward"},
    {0xAC, 0x1008FF18, "Browser Home"},                           {0xB4, 0x1008FF19, "Start Mail"},
};

TEST(VirtualKeys, KnownKeysMapToTheirKeysymAndName) {
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeysymFromVirtualKey(c.vk), c.keysym);
        EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.vk);
        EXPECT_EQ(VirtualKeyName(c.vk), c.name);
    }
}

TEST(VirtualKeys, NamedMediaConstantsAreTheVolumeKeys) {
    EXPECT_EQ(KeysymFromVirtualKey(VK_VOLUME_MUTE), 0x1008FF12u);    // XF86AudioMute
    EXPECT_EQ(KeysymFromVirtualKey(VK_VOLUME_DOWN), 0x1008FF11u);    // XF86AudioLowerVolume
    EXPECT_EQ(KeysymFromVirtualKey(VK_VOLUME_UP), 0x1008FF13u);      // XF86AudioRaiseVolume
    EXPECT_EQ(KeysymFromVirtualKey(VK_MEDIA_PLAY_PAUSE), 0x1008FF14u);
}

// Invariants of the whole table: codes, keysyms and names are each unique, and names are never
// empty. Every code fits in one byte, and every keysym leads back to its own code.
TEST(VirtualKeys, EveryEntryRoundTripsAndIsUnique) {
    std::set<UINT> codes;
    std::set<std::uint32_t> keysyms;
    std::set<std::string_view> names;
    for (const VirtualKey& k : VirtualKeyTable()) {
        SCOPED_TRACE(k.vk);
        EXPECT_TRUE(codes.insert(k.vk).second);
        EXPECT_TRUE(keysyms.insert(k.keysym).second);
        EXPECT_TRUE(names.insert(k.name).second);
        EXPECT_FALSE(k.name.empty());
        EXPECT_LE(k.vk, 0xFFu);
        EXPECT_EQ(VirtualKeyFromKeysym(k.keysym), k.vk);
    }
}

// Contiguous ranges: letters, digits, F1 to F24 named from their offset to VK_F1, and 0x60 to 0x69
// as "Num 0" to "Num 9".
TEST(VirtualKeys, WholeRangesArePresent) {
    for (UINT vk = 'A'; vk <= 'Z'; ++vk) EXPECT_TRUE(FindVirtualKey(vk)) << vk;
    for (UINT vk = '0'; vk <= '9'; ++vk) EXPECT_TRUE(FindVirtualKey(vk)) << vk;
    for (UINT vk = VK_F1; vk <= VK_F24; ++vk) {
        EXPECT_EQ(VirtualKeyName(vk), "F" + std::to_string(vk - VK_F1 + 1));
    }
    for (UINT vk = 0x60; vk <= 0x69; ++vk) EXPECT_EQ(VirtualKeyName(vk), "Num " + std::to_string(vk - 0x60));
}

// The table maps a letter to its lower-case keysym. The upper-case keysym, whose value equals the
// virtual key code, must lead to the same key.
TEST(VirtualKeys, UpperCaseLetterKeysymsGiveTheLetter) {
    EXPECT_EQ(VirtualKeyFromKeysym(0x41), 0x41u);  // XK_A
    EXPECT_EQ(VirtualKeyFromKeysym(0x5A), 0x5Au);  // XK_Z
}

TEST(VirtualKeys, CodesThatNameNoKey) {
    // 0: no hotkey; 0x10-0x12: Shift, Ctrl, Alt themselves; 0x14/0x90: lock
    // keys; 0x274: Ctrl+F5 as the settings field stores it (flags in bits
    // 8-15), which names no key; 0x174: F5 with the Shift flag.
    for (const UINT vk : {0x00u, 0x07u, 0x10u, 0x11u, 0x12u, 0x14u, 0x90u, 0xFFu, 0x100u, 0x174u, 0x274u, 628u}) {
        SCOPED_TRACE(vk);
        EXPECT_FALSE(FindVirtualKey(vk));
        EXPECT_FALSE(KeysymFromVirtualKey(vk));
        EXPECT_TRUE(VirtualKeyName(vk).empty());
        // A key without a name gives empty text even when a modifier is held.
        EXPECT_EQ(HotKeyText(MOD_CONTROL, vk), "");
    }
    EXPECT_FALSE(VirtualKeyFromKeysym(0xFFE1));      // Shift_L
    EXPECT_FALSE(VirtualKeyFromKeysym(0x1008FF2B));  // XF86Eject: not in the table
}

// MOD_SHIFT, MOD_CONTROL, MOD_ALT and MOD_WIN map to the X Shift, Control, Mod1 and Mod4 masks.
// 15, all four flags, therefore gives 0x01|0x04|0x08|0x40 = 0x4D.
TEST(VirtualKeys, ModifierFlagsMapToXMasksBothWays) {
    struct Case {
        UINT flags;
        std::uint16_t x;
    };
    const Case cases[] = {
        {0, 0x00},
        {MOD_ALT, 0x08},
        {MOD_CONTROL, 0x04},
        {MOD_SHIFT, 0x01},
        {MOD_WIN, 0x40},
        {MOD_WIN | MOD_CONTROL | MOD_ALT, 0x4C},  // stored as 11
        {15, 0x4D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(XModifiersFromHotKeyModifiers(c.flags), c.x);
        // The reverse direction keeps only those four masks.
        EXPECT_EQ(HotKeyModifiersFromXState(c.x), c.flags);
        // Caps Lock, Num Lock (Mod2) and a held mouse button change nothing.
        EXPECT_EQ(HotKeyModifiersFromXState(static_cast<std::uint16_t>(c.x | 0x02 | 0x10 | 0x100)), c.flags);
    }
    // MOD_ALT 1 + MOD_CONTROL 2 + MOD_WIN 8 = 11, the value stored for that combination.
    EXPECT_EQ(MOD_WIN | MOD_CONTROL | MOD_ALT, 11u);
}

// Any bit outside the four modifier flags makes the whole conversion fail, even when combined with
// a valid flag as in 0x4002.
TEST(VirtualKeys, UnknownModifierBitsAreRefused) {
    for (const UINT flags : {0x10u, 0x20u, 0x4000u, 0x4002u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(XModifiersFromHotKeyModifiers(flags)) << flags;
    }
}

// Modifiers are always written in the order Win, Ctrl, Shift, Alt, joined to the key name with +.
TEST(VirtualKeys, DisplayTexts) {
    EXPECT_EQ(HotKeyText(MOD_CONTROL | MOD_ALT, 0x74), "Ctrl+Alt+F5");
    EXPECT_EQ(HotKeyText(0, VK_VOLUME_UP), "Volume Up");
    EXPECT_EQ(HotKeyText(15, 'A'), "Win+Ctrl+Shift+Alt+A");
    EXPECT_EQ(HotKeyText(MOD_SHIFT, 0x21), "Shift+Page Up");
}

// The field flags put Shift and Alt at swapped bit positions relative to MOD_ flags, so the
// mapping is bit by bit, not a copy. HOTKEYF_EXT is dropped, and MOD_WIN has no field flag, so it
// gives 0.
TEST(VirtualKeys, SettingsFieldFlagsAndHotKeyModifiers) {
    struct Case {
        UINT field;
        UINT mods;
    };
    const Case cases[] = {
        {0, 0},
        {HOTKEYF_SHIFT, MOD_SHIFT},
        {HOTKEYF_CONTROL, MOD_CONTROL},
        {HOTKEYF_ALT, MOD_ALT},
        {HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT, MOD_SHIFT | MOD_CONTROL | MOD_ALT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ModifiersFromHotKeyFieldFlags(c.field), c.mods);
        EXPECT_EQ(HotKeyFieldFlagsFromModifiers(c.mods), c.field);
    }
    // Ctrl+F5 typed into the field is stored as 628: flags 2 over key 0x74.
    EXPECT_EQ(ModifiersFromHotKeyFieldFlags(628 >> 8), MOD_CONTROL);
    EXPECT_EQ(VirtualKeyName(628 & 0xFF), "F5");
    EXPECT_EQ(ModifiersFromHotKeyFieldFlags(HOTKEYF_EXT | HOTKEYF_ALT), MOD_ALT);
    EXPECT_EQ(HotKeyFieldFlagsFromModifiers(MOD_WIN), 0u);
}

// Modifiers go in the low word and the key in the high word: Ctrl|Alt = 3 and F5 = 0x74 give
// 0x00740003.
TEST(VirtualKeys, HotKeyLParamPacksModifiersLowKeyHigh) {
    EXPECT_EQ(HotKeyLParam(MOD_CONTROL | MOD_ALT, 0x74), 0x00740003);
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(HotKeyLParam(15, VK_VOLUME_UP))), 15);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(HotKeyLParam(15, VK_VOLUME_UP))), VK_VOLUME_UP);
}

}  // namespace
}  // namespace brev
