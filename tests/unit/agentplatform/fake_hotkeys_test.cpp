/*
 * Checks the fake global hotkey service that stands in for the system one. Registrations are keyed
 * by window and id, and each key combination has at most one holder. Press looks for an exact
 * modifier-and-key match and posts WM_HOTKEY to the holder's window, which RecorderWindow collects
 * through Take. Refusals are checked through the return value and by Count staying at zero. The
 * last case touches the real backend only in ways that need no display server.
 */
#include "platform/hotkey/fake_hotkeys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/unit/agentplatform/recorder_window.h"
#include "tests/support/process/scoped_env.h"

namespace brev {
namespace {

using test::ScopedEnv;

using test::RecorderWindow;

constexpr int kVolUp = 0x10000060;
constexpr int kPower = 0x10000130;
constexpr UINT kF5 = 0x74;

class FakeHotKeysTest : public ::testing::Test {
protected:
    // Both recorder windows share this clock, so posted messages are delivered only when Take
    // pumps them.
    ManualClock clock;
    RecorderWindow window{clock};
    RecorderWindow other{clock};
    FakeHotKeys keys;
};

TEST_F(FakeHotKeysTest, PressPostsHotKeyWithIdModifiersAndKey) {
    ASSERT_TRUE(keys.RegisterHotKey(window.GetSafeHwnd(), kVolUp, MOD_CONTROL | MOD_ALT, kF5));
    EXPECT_TRUE(keys.Press(MOD_CONTROL | MOD_ALT, kF5));
    const std::vector<MSG> got = window.Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_HOTKEY);
    // wParam carries the registered id unchanged.
    EXPECT_EQ(got[0].wParam, 0x10000060u);
    // lParam packs the key in the high word and the modifiers in the low word: 0x0074 from F5, and
    // 0x0003 from control plus alt.
    EXPECT_EQ(got[0].lParam, 0x00740003);
}

TEST_F(FakeHotKeysTest, OnlyTheExactCombinationFires) {
    ASSERT_TRUE(keys.RegisterHotKey(window.GetSafeHwnd(), kVolUp, MOD_CONTROL, kF5));
    struct Press {
        UINT modifiers;
        UINT vk;
    };
    // Each press differs from the registered control+F5 in one way: a missing modifier, an extra
    // one, or another key. Every one returns false and posts nothing.
    for (const Press p : {Press{0, kF5}, Press{MOD_CONTROL | MOD_ALT, kF5}, Press{MOD_CONTROL, 0x75}}) {
        EXPECT_FALSE(keys.Press(p.modifiers, p.vk));
    }
    EXPECT_TRUE(window.Take().empty());
}

TEST_F(FakeHotKeysTest, RefusedRegistrations) {
    struct Case {
        const char* what;
        UINT modifiers;
        UINT vk;
    };
    const Case cases[] = {
        {"no key", 0, 0},
        {"settings field flags left in the code", MOD_CONTROL, 0x274},
        {"code above a byte", 0, 0x100},
        {"a code outside the table", 0, 0x14},
        {"unknown modifier bit", 0x10, kF5},
        {"no-repeat flag", 0x4000 | MOD_ALT, kF5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(keys.RegisterHotKey(window.GetSafeHwnd(), kVolUp, c.modifiers, c.vk));
        // A refused registration leaves nothing behind, so the count stays at zero after every
        // case.
        EXPECT_EQ(keys.Count(), 0u);
    }
}

TEST_F(FakeHotKeysTest, ACombinationHasOneHolder) {
    ASSERT_TRUE(keys.RegisterHotKey(window.GetSafeHwnd(), kVolUp, MOD_ALT, VK_VOLUME_UP));
    // The combination is already held, so both a second id on the same window and the same id on
    // another window are refused.
    EXPECT_FALSE(keys.RegisterHotKey(window.GetSafeHwnd(), kPower, MOD_ALT, VK_VOLUME_UP));
    EXPECT_FALSE(keys.RegisterHotKey(other.GetSafeHwnd(), kVolUp, MOD_ALT, VK_VOLUME_UP));
    // HoldElsewhere marks the combination as taken outside this service, which blocks registering
    // it just as a local holder would.
    keys.HoldElsewhere(0, VK_VOLUME_MUTE);
    EXPECT_FALSE(keys.RegisterHotKey(window.GetSafeHwnd(), kPower, 0, VK_VOLUME_MUTE));
    EXPECT_EQ(keys.Count(), 1u);
}

TEST_F(FakeHotKeysTest, RegisteringAnIdAgainReplacesItsCombination) {
    ASSERT_TRUE(keys.RegisterHotKey(window.GetSafeHwnd(), kPower, MOD_WIN, 'P'));
    // Registering the same window and id again succeeds and moves the id to the new combination.
    // Only one message arrives because the old 'P' press no longer matches.
    ASSERT_TRUE(keys.RegisterHotKey(window.GetSafeHwnd(), kPower, MOD_WIN, 'O'));
    EXPECT_FALSE(keys.Press(MOD_WIN, 'P'));
    EXPECT_TRUE(keys.Press(MOD_WIN, 'O'));
    EXPECT_EQ(keys.Registered(window.GetSafeHwnd(), kPower), (FakeHotKeys::Combination{MOD_WIN, 'O'}));
    EXPECT_EQ(window.Take().size(), 1u);
}

TEST_F(FakeHotKeysTest, UnregisterStopsDeliveryAndFreesTheCombination) {
    ASSERT_TRUE(keys.RegisterHotKey(window.GetSafeHwnd(), kVolUp, 0, VK_VOLUME_UP));
    EXPECT_TRUE(keys.UnregisterHotKey(window.GetSafeHwnd(), kVolUp));
    // A second unregister finds nothing and returns false.
    EXPECT_FALSE(keys.UnregisterHotKey(window.GetSafeHwnd(), kVolUp));
    EXPECT_FALSE(keys.Press(0, VK_VOLUME_UP));
    EXPECT_TRUE(window.Take().empty());
    // Unregistering freed the combination, so another window can now claim it under the same id.
    EXPECT_TRUE(keys.RegisterHotKey(other.GetSafeHwnd(), kVolUp, 0, VK_VOLUME_UP));
    EXPECT_TRUE(keys.Press(0, VK_VOLUME_UP));
    EXPECT_EQ(other.Take().size(), 1u);
}

TEST_F(FakeHotKeysTest, SameIdOnTwoWindowsIsTwoRegistrations) {
    ASSERT_TRUE(keys.RegisterHotKey(window.GetSafeHwnd(), kVolUp, 0, 'A'));
    ASSERT_TRUE(keys.RegisterHotKey(other.GetSafeHwnd(), kVolUp, 0, 'B'));
    EXPECT_TRUE(keys.Press(0, 'B'));
    EXPECT_TRUE(window.Take().empty());
    ASSERT_EQ(other.Take().size(), 1u);
}

TEST_F(FakeHotKeysTest, NoWindowNoRegistration) {
    EXPECT_FALSE(keys.RegisterHotKey(nullptr, kVolUp, 0, VK_VOLUME_UP));
    EXPECT_EQ(keys.Count(), 0u);
}

TEST_F(FakeHotKeysTest, NoGlobalHotKeysOnThisDesktop) {
    keys.SetAvailable(false);
    EXPECT_FALSE(keys.RegisterHotKey(window.GetSafeHwnd(), kVolUp, 0, VK_VOLUME_UP));
    EXPECT_EQ(keys.Count(), 0u);
}

// The real backend's refusals that need no X server.
TEST_F(FakeHotKeysTest, RealBackendRefusesWithoutAnXDisplay) {
    // Both display variables are given no value and the session type reads x11, so the system
    // backend has no server to reach. Registering and unregistering both fail instead of throwing.
    const ScopedEnv noDisplay("DISPLAY", nullptr);
    const ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnv x11("XDG_SESSION_TYPE", "x11");
    auto real = CreateSystemHotKeys();
    EXPECT_FALSE(real->RegisterHotKey(window.GetSafeHwnd(), kVolUp, MOD_CONTROL | MOD_ALT, kF5));
    EXPECT_FALSE(real->UnregisterHotKey(window.GetSafeHwnd(), kVolUp));
    auto unreachable = CreateX11HotKeys(":4077");  // no such server
    EXPECT_FALSE(unreachable->RegisterHotKey(window.GetSafeHwnd(), kVolUp, 0, VK_VOLUME_UP));
}

}  // namespace
}  // namespace brev
