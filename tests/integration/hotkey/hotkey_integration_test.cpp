// Global hotkeys against a real X server: combinations are pressed with
// xdotool on a private Xvfb and must reach the window as WM_HOTKEY.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/hotkey/hotkeys.h"
#include "platform/timer/manual_clock.h"
#include "platform/window/wnd.h"
#include "tests/support/process/child_process.h"
#include "tests/support/xserver/xvfb_server.h"
#include "tests/support/process/scoped_env.h"

namespace brev {
namespace {

using test::ScopedEnv;

struct Hit {
    UINT id = 0;
    UINT modifiers = 0;
    UINT vk = 0;
    friend bool operator==(const Hit&, const Hit&) = default;
};

void PrintTo(const Hit& h, std::ostream* os) {
    *os << std::hex << "{id 0x" << h.id << ", mods " << h.modifiers << ", vk 0x" << h.vk << "}";
}

class HotKeyWindow final : public CWnd {
public:
    explicit HotKeyWindow(ITimerService& timers) : CWnd(timers) { CreateWindowHandle("#32770"); }
    ~HotKeyWindow() override { DestroyWindow(); }
    void OnHotKey(UINT id, UINT modifiers, UINT vk) { hits.push_back({id, modifiers, vk}); }
    std::vector<Hit> hits;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HotKeyWindow, CWnd)
    ON_WM_HOTKEY()
END_MESSAGE_MAP()

bool WaitWithEvents(const std::function<bool()>& condition) {
    return test::WaitFor([&] {
        QCoreApplication::processEvents();
        PumpPostedMessages();
        return condition();
    });
}

constexpr int kVolUp = 0x10000060;
constexpr int kVolDn = 0x10000070;
constexpr int kMute = 0x10000080;
constexpr int kPower = 0x10000130;
constexpr UINT kF5 = 0x74;
// Not Ctrl+Alt+F5: the X server's keymap binds Ctrl+Alt+F1..F12 to switching
// the virtual terminal and swallows those presses before any grab sees them.

class HotKeyX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.started());
        keys = CreateX11HotKeys(x.display());
    }

    // xdotool against the private server; the keysym names are X's own.
    void Press(const std::string& combo) {
        ASSERT_EQ(test::RunProgram({"xdotool", "key", combo}, {{"DISPLAY", x.display()}}), 0) << combo;
    }
    bool LockIsOn(const std::string& lock) {
        std::string out;
        test::RunProgram({"xset", "q"}, {{"DISPLAY", x.display()}}, &out);
        const auto at = out.find(lock + ":");
        return at != std::string::npos && out.substr(at, 20).find("on") != std::string::npos;
    }
    HWND Hwnd() const { return window.GetSafeHwnd(); }

    test::XvfbServer x{640, 480};
    ManualClock clock;
    HotKeyWindow window{clock};
    std::unique_ptr<IHotKeys> keys;
};

TEST_F(HotKeyX11Test, RegisteredCombinationsArriveWithTheirIds) {
    struct Case {
        int id;
        UINT modifiers;
        UINT vk;
        const char* xdotool;
    };
    const Case cases[] = {
        {kVolUp, MOD_CONTROL | MOD_SHIFT, kF5, "ctrl+shift+F5"},
        {kVolDn, 0, VK_VOLUME_UP, "XF86AudioRaiseVolume"},
        {kMute, MOD_SHIFT | MOD_WIN, 'M', "shift+super+m"},
        // On this keymap Play sits on three keys; every one of them is grabbed.
        {kPower, 0, VK_MEDIA_PLAY_PAUSE, "XF86AudioPlay"},
    };
    for (const Case& c : cases) ASSERT_TRUE(keys->RegisterHotKey(Hwnd(), c.id, c.modifiers, c.vk)) << c.xdotool;
    std::vector<Hit> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdotool);
        Press(c.xdotool);
        expected.push_back({static_cast<UINT>(c.id), c.modifiers, c.vk});
        ASSERT_TRUE(WaitWithEvents([&] { return window.hits.size() >= expected.size(); }));
        EXPECT_EQ(window.hits, expected);
    }
}

TEST_F(HotKeyX11Test, ModifiersMustMatchExactly) {
    ASSERT_TRUE(keys->RegisterHotKey(Hwnd(), kVolUp, MOD_CONTROL | MOD_SHIFT, kF5));
    ASSERT_TRUE(keys->RegisterHotKey(Hwnd(), kVolDn, 0, VK_VOLUME_UP));
    // Ctrl+F5 and Win+Ctrl+Shift+F5 are other combinations; the marker press
    // after them arrives only once the server has dealt with both.
    Press("ctrl+F5");
    Press("super+ctrl+shift+F5");
    Press("XF86AudioRaiseVolume");
    ASSERT_TRUE(WaitWithEvents([&] { return !window.hits.empty(); }));
    EXPECT_EQ(window.hits, (std::vector<Hit>{{kVolDn, 0, VK_VOLUME_UP}}));
}

TEST_F(HotKeyX11Test, AfterUnregisterAPressNoLongerArrives) {
    ASSERT_TRUE(keys->RegisterHotKey(Hwnd(), kVolUp, MOD_CONTROL | MOD_SHIFT, kF5));
    ASSERT_TRUE(keys->RegisterHotKey(Hwnd(), kVolDn, 0, VK_VOLUME_UP));
    Press("ctrl+shift+F5");
    ASSERT_TRUE(WaitWithEvents([&] { return window.hits.size() == 1; }));

    EXPECT_TRUE(keys->UnregisterHotKey(Hwnd(), kVolUp));
    EXPECT_FALSE(keys->UnregisterHotKey(Hwnd(), kVolUp));
    Press("ctrl+shift+F5");
    Press("XF86AudioRaiseVolume");  // marker: ordered after the press above
    ASSERT_TRUE(WaitWithEvents([&] { return window.hits.size() >= 2; }));
    EXPECT_EQ(window.hits, (std::vector<Hit>{{kVolUp, MOD_CONTROL | MOD_SHIFT, kF5}, {kVolDn, 0, VK_VOLUME_UP}}));
}

TEST_F(HotKeyX11Test, ReRegisteringAnIdMovesItToTheNewCombination) {
    ASSERT_TRUE(keys->RegisterHotKey(Hwnd(), kPower, MOD_CONTROL | MOD_SHIFT, kF5));
    ASSERT_TRUE(keys->RegisterHotKey(Hwnd(), kPower, MOD_CONTROL | MOD_ALT, 'P'));
    Press("ctrl+shift+F5");
    Press("ctrl+alt+p");
    ASSERT_TRUE(WaitWithEvents([&] { return !window.hits.empty(); }));
    EXPECT_EQ(window.hits, (std::vector<Hit>{{kPower, MOD_CONTROL | MOD_ALT, 'P'}}));
}

TEST_F(HotKeyX11Test, LockKeysDoNotMatter) {
    ASSERT_TRUE(keys->RegisterHotKey(Hwnd(), kVolUp, MOD_CONTROL | MOD_SHIFT, kF5));
    ASSERT_TRUE(keys->RegisterHotKey(Hwnd(), kVolDn, 0, VK_VOLUME_UP));
    struct Case {
        const char* toggle;      // pressed to switch the lock state
        std::vector<const char*> onAfter;
    };
    const Case cases[] = {
        {"Num_Lock", {"Num Lock"}},
        {"Caps_Lock", {"Num Lock", "Caps Lock"}},
        {"Num_Lock", {"Caps Lock"}},
    };
    std::size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        Press(c.toggle);
        for (const char* lock : c.onAfter) ASSERT_TRUE(LockIsOn(lock)) << lock;
        Press("ctrl+shift+F5");
        Press("XF86AudioRaiseVolume");
        expected += 2;
        ASSERT_TRUE(WaitWithEvents([&] { return window.hits.size() >= expected; }));
        EXPECT_EQ(window.hits[expected - 2], (Hit{kVolUp, MOD_CONTROL | MOD_SHIFT, kF5}));
        EXPECT_EQ(window.hits[expected - 1], (Hit{kVolDn, 0, VK_VOLUME_UP}));
    }
}

TEST_F(HotKeyX11Test, ACombinationHeldElsewhereIsRefused) {
    ASSERT_TRUE(keys->RegisterHotKey(Hwnd(), kVolUp, MOD_CONTROL | MOD_SHIFT, kF5));
    // Another id of ours on the same keys.
    EXPECT_FALSE(keys->RegisterHotKey(Hwnd(), kVolDn, MOD_CONTROL | MOD_SHIFT, kF5));
    // Another program: a second connection is another X client.
    auto otherProgram = CreateX11HotKeys(x.display());
    EXPECT_FALSE(otherProgram->RegisterHotKey(Hwnd(), kVolDn, MOD_CONTROL | MOD_SHIFT, kF5));
    EXPECT_TRUE(otherProgram->RegisterHotKey(Hwnd(), kMute, MOD_CONTROL, kF5));
    // The refused attempt left the first holder's grab alone.
    Press("ctrl+shift+F5");
    ASSERT_TRUE(WaitWithEvents([&] { return !window.hits.empty(); }));
    EXPECT_EQ(window.hits, (std::vector<Hit>{{kVolUp, MOD_CONTROL | MOD_SHIFT, kF5}}));
    // Released by its holder, the combination is free for the other program.
    ASSERT_TRUE(keys->UnregisterHotKey(Hwnd(), kVolUp));
    EXPECT_TRUE(otherProgram->RegisterHotKey(Hwnd(), kVolDn, MOD_CONTROL | MOD_SHIFT, kF5));
}

TEST_F(HotKeyX11Test, AKeymapChangeMovesTheGrabWithTheKey) {
    ASSERT_TRUE(keys->RegisterHotKey(Hwnd(), kVolUp, MOD_CONTROL | MOD_SHIFT, kF5));
    // Swap F5 and F6 between their keys: F5 now comes from the key that gave
    // F6, and only a grab moved along with the keymap sees it.
    ASSERT_EQ(test::RunProgram({"xmodmap", "-e", "keycode 71 = F6", "-e", "keycode 72 = F5"},
                               {{"DISPLAY", x.display()}}),
              0);
    // The keymap change reaches us as an event of its own, in its own time;
    // press until the moved grab answers.
    ASSERT_TRUE(WaitWithEvents([&] {
        Press("ctrl+shift+F5");
        QCoreApplication::processEvents();
        PumpPostedMessages();
        return !window.hits.empty();
    }));
    for (const Hit& h : window.hits) EXPECT_EQ(h, (Hit{kVolUp, MOD_CONTROL | MOD_SHIFT, kF5}));
    // The key that gives F6 now is no longer part of the grab.
    window.hits.clear();
    ASSERT_TRUE(keys->RegisterHotKey(Hwnd(), kVolDn, 0, VK_VOLUME_UP));
    Press("ctrl+shift+F6");
    Press("XF86AudioRaiseVolume");
    ASSERT_TRUE(WaitWithEvents([&] { return !window.hits.empty() && window.hits.back().id == kVolDn; }));
    for (const Hit& h : window.hits) EXPECT_NE(h.id, static_cast<UINT>(kVolUp)) << "F6 still grabbed as F5";
}

TEST_F(HotKeyX11Test, CodesThatNameNoKeyAreRefused) {
    // 0x274 is Ctrl+F5 as the settings field stores it, flags and all.
    for (const UINT vk : {0x000u, 0x274u, 0x100u, 0x14u}) {
        EXPECT_FALSE(keys->RegisterHotKey(Hwnd(), kVolUp, MOD_CONTROL, vk)) << vk;
    }
    EXPECT_FALSE(keys->RegisterHotKey(Hwnd(), kVolUp, 0x10, kF5));
    EXPECT_FALSE(keys->RegisterHotKey(nullptr, kVolUp, MOD_CONTROL, kF5));
    // The combination the stored value was meant to be is still free.
    EXPECT_TRUE(keys->RegisterHotKey(Hwnd(), kVolUp, MOD_CONTROL, kF5));
}

TEST_F(HotKeyX11Test, SessionTypeDecidesWhetherTheSystemBackendGrabs) {
    const ScopedEnv display("DISPLAY", x.display().c_str());
    {
        const ScopedEnv session("XDG_SESSION_TYPE", "x11");
        const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        EXPECT_TRUE(CreateSystemHotKeys()->RegisterHotKey(Hwnd(), kVolUp, 0, VK_VOLUME_UP));
    }
    {
        const ScopedEnv session("XDG_SESSION_TYPE", "wayland");
        EXPECT_FALSE(CreateSystemHotKeys()->RegisterHotKey(Hwnd(), kVolUp, 0, VK_VOLUME_UP));
    }
    {
        const ScopedEnv session("XDG_SESSION_TYPE", nullptr);
        const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
        EXPECT_FALSE(CreateSystemHotKeys()->RegisterHotKey(Hwnd(), kVolUp, 0, VK_VOLUME_UP));
    }
}

TEST(HotKeyX11Lifetime, AServerThatGoesAwayLeavesRegistrationRefusedNotBroken) {
    ManualClock clock;
    HotKeyWindow window(clock);
    std::unique_ptr<IHotKeys> keys;
    {
        test::XvfbServer x(320, 240);
        ASSERT_TRUE(x.started());
        keys = CreateX11HotKeys(x.display());
        ASSERT_TRUE(keys->RegisterHotKey(window.GetSafeHwnd(), kVolUp, 0, VK_VOLUME_UP));
    }
    // The socket closes; reading it must notice without blocking.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(keys->RegisterHotKey(window.GetSafeHwnd(), kVolDn, 0, VK_VOLUME_DOWN));
    EXPECT_TRUE(keys->UnregisterHotKey(window.GetSafeHwnd(), kVolUp));
    EXPECT_TRUE(window.hits.empty());
}

}  // namespace
}  // namespace brev
