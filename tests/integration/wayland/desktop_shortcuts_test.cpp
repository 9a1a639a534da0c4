// Hotkeys on a Wayland desktop through its shortcut portal: the agent on a
// headless sway binds the keys set in BrevSettings through
// org.freedesktop.portal.GlobalShortcuts (a python3-dbusmock portal on a
// private session bus), and a shortcut the desktop says was pressed acts as
// the grabbed key does on X11.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "agent/agent_texts.h"
#include "common/messages/program_messages.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/dbus/session_bus.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {
namespace {

// Ctrl+Alt+Volume Up and Mute (modifier 0) for the volume keys.
constexpr char kKeysSet[] =
    "[Settings]\nSkinName=Nocturne.ini\nNotifyBattery=0\n"
    "[HotKeys]\nVOLUP HOTKEY=175\nVOLUP MODIFIER=3\nMUTE HOTKEY=173\nMUTE MODIFIER=0\n";

struct ShortcutPortal {
    explicit ShortcutPortal(const SessionBus& bus, const std::string& parameters = "{}") : m_bus(bus) {
        m_mock = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/python3", "-m", "dbusmock", "--template", BREV_SHORTCUTS_PORTAL,
                                     "--parameters", parameters, "-l", m_dir.file("calls.log")},
            std::map<std::string, std::string>{{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}, m_dir.file("mock.log"));
    }
    ~ShortcutPortal() { m_mock->Terminate(); }
    ShortcutPortal(const ShortcutPortal&) = delete;
    ShortcutPortal& operator=(const ShortcutPortal&) = delete;

    bool Answers() const {
        return m_mock->started() && WaitFor([&] { return Call("org.freedesktop.DBus.Peer.Ping", {}) == 0; },
                                            std::chrono::seconds(20));
    }
    int Call(const std::string& method, const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {"gdbus",         "call",      "--session", "--dest", "org.freedesktop.portal.Desktop",
                                         "--object-path", "/org/freedesktop/portal/desktop", "--method", method};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string ignored;
        return RunProgram(argv, {{"DBUS_SESSION_BUS_ADDRESS", m_bus.address()}}, &ignored);
    }
    // The desktop says the user pressed the shortcut `id`.
    bool Press(const std::string& id) const { return Call("org.freedesktop.DBus.Mock.Press", {id}) == 0; }
    [[nodiscard]] std::string Calls() const { return ReadFile(m_dir.file("calls.log")); }

    const SessionBus& m_bus;
    TempDir m_dir;
    std::unique_ptr<ChildProcess> m_mock;
};

struct DesktopShortcutsTest : ::testing::Test {
    DesktopShortcutsTest() : s(AgentSession::Sway::Native) {}
    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "sway or the sound server did not start";
        ASSERT_TRUE(bus.started()) << "dbus-daemon did not start";
        s.sessionBus = bus.address();
    }
    [[nodiscard]] std::string AgentLog() const { return ReadFile(s.install.file("brev.log")); }

    AgentSession s;
    SessionBus bus;
};

TEST_F(DesktopShortcutsTest, ThePortalBindsTheKeysSetAndItsShortcutsActAsPressedKeys) {
    const ShortcutPortal portal(bus);
    ASSERT_TRUE(portal.Answers()) << portal.Calls();
    s.WriteSettings(kKeysSet);
    ASSERT_TRUE(s.StartAgent()) << AgentLog();

    // One session, one binding of the two keys set, each with what it does
    // and its combination in the XDG shortcuts notation; the keys not set
    // are not asked for.
    ASSERT_TRUE(WaitFor([&] { return portal.Calls().find("BindShortcuts") != std::string::npos; },
                        std::chrono::seconds(15)))
        << portal.Calls() << AgentLog();
    const std::string calls = portal.Calls();
    for (const char* expected : {"hotkey-10000060", "Volume up", "CTRL+ALT+XF86AudioRaiseVolume", "hotkey-10000080",
                                 "Mute or unmute", "XF86AudioMute"}) {
        EXPECT_NE(calls.find(expected), std::string::npos) << expected << "\n" << calls;
    }
    EXPECT_EQ(calls.find("hotkey-10000070"), std::string::npos) << "a key not set was bound\n" << calls;
    EXPECT_EQ(AgentLog().find(agent::kNoGlobalHotKeysText), std::string::npos) << AgentLog();

    // The desktop's Activated raises the volume by the agent's step, as the
    // key grabbed on X11 does; a shortcut it never bound does nothing.
    const int before = s.SinkPercent();
    ASSERT_TRUE(portal.Press("hotkey-10000070"));
    ASSERT_TRUE(portal.Press("hotkey-10000060"));
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() > before; })) << "the volume stayed at " << before;

    // A reload of the same keys (Apply in BrevSettings) binds nothing anew.
    const auto bindings = [&] {
        std::size_t n = 0;
        const std::string text = portal.Calls();
        for (std::size_t at = text.find("BindShortcuts"); at != std::string::npos; at = text.find("BindShortcuts", at + 1))
            ++n;
        return n;
    };
    ASSERT_EQ(bindings(), 1U);
    ASSERT_TRUE(s.PostToAgent(WM_AGENT_RELOAD)) << AgentLog();
    const int after = s.SinkPercent();
    ASSERT_TRUE(portal.Press("hotkey-10000060"));
    EXPECT_TRUE(WaitFor([&] { return s.SinkPercent() > after; })) << "the key stopped working after a reload";
    EXPECT_EQ(bindings(), 1U) << portal.Calls();
}

TEST_F(DesktopShortcutsTest, APortalThatBindsNothingIsSaidOnStandardError) {
    const ShortcutPortal portal(bus, R"({"refuse": true})");
    ASSERT_TRUE(portal.Answers()) << portal.Calls();
    s.WriteSettings(kKeysSet);
    ASSERT_TRUE(s.StartAgent()) << AgentLog();
    EXPECT_TRUE(WaitFor([&] { return AgentLog().find("did not bind the keys") != std::string::npos; },
                        std::chrono::seconds(15)))
        << AgentLog() << portal.Calls();
}

TEST_F(DesktopShortcutsTest, WithoutThePortalTheAgentNamesTheCommandToBind) {
    s.WriteSettings(kKeysSet);
    ASSERT_TRUE(s.StartAgent()) << AgentLog();
    EXPECT_TRUE(WaitFor([&] { return AgentLog().find(agent::kNoGlobalHotKeysText) != std::string::npos; }))
        << AgentLog();
}

}  // namespace
}  // namespace brev::test
