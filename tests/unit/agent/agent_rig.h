#pragma once
// The agent on fakes: an installation folder with a small skin, the manual
// clock, fake tray, hotkeys, sounds, layers, screen, launcher, message boxes,
// other programs' windows and sound device.

#include <memory>
#include <set>
#include <string>

#include "agent/agent_services.h"
#include "agent/brev_app.h"
#include "agent/brev_dlg.h"
#include "platform/audio/fake_endpoint.h"
#include "platform/audio/fake_mixer.h"
#include "platform/cdrom/fake_cd_drives.h"
#include "platform/devices/fake_device_events.h"
#include "platform/brightness/fake_brightness.h"
#include "platform/gamma/fake_gamma.h"
#include "platform/hotkey/fake_hotkeys.h"
#include "platform/power/fake_power_actions.h"
#include "platform/power/fake_power_status.h"
#include "platform/ipc/fake_peer_windows.h"
#include "platform/layer/fake_layer.h"
#include "platform/layer/working_set.h"
#include "platform/msgbox/message_box.h"
#include "platform/process/program_launcher.h"
#include "platform/screen/screen.h"
#include "platform/sound/fake_sound_player.h"
#include "platform/timer/manual_clock.h"
#include "platform/tray/fake_tray_icon.h"
#include "tests/support/process/scoped_env.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

class AgentRig {
public:
    AgentRig();
    ~AgentRig();

    // Writes the test skin "Test.ini" (every volume picture, tray icons, a
    // mute icon, a sound) into Skins/.
    void WriteSkin();
    // Adds the brightness display to the test skin: a 160 × 40 background,
    // the text "Light" at (6, 4) and a 100 × 8 meter of ten steps at
    // (10, 28) when `withMeter`. WriteSkin first.
    void AddBrightnessToSkin(bool withMeter = true);
    // Adds the volume slider to the test skin: a 240 × 40 background, a
    // 200 × 20 track at (20, 10) and a 10 × 20 thumb. WriteSkin first.
    void AddSliderToSkin();
    void WriteSettings(const std::string& text) const;
    void RemoveSkinFile(const std::string& name) const;
    [[nodiscard]] std::string SkinFolder() const { return dir.file("Skins/Test"); }

    // Start-up as the program does it, with the main dialog modeless so the
    // test keeps control. FALSE when the agent would have ended.
    BOOL Start();
    void Stop();

    // The sound device reports a change, as the sound server's thread would.
    void DeviceReports(bool muted, float volume);
    void Tick(std::uint64_t ms) { clock.Advance(ms); }

    TempDir dir;
    // The agent's window listens for other programs under its title; each
    // rig gets a socket folder of its own, so tests running side by side in
    // other processes never see each other's agent.
    ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", dir.path().c_str()};
    // The agent's own profile (Brev.INI) goes here, never to the user's.
    ScopedEnv configHome{"XDG_CONFIG_HOME", dir.file("config").c_str()};
    ManualClock clock;
    FakePeerWindows peers;
    RecordingMessageBox boxes;
    FakeProgramLauncher launcher;
    CountingWorkingSet workingSet;
    FakeLayerFactory layers;
    FakeScreen screen = FakeScreen::WithPanel(1280, 800, 0, 40);
    FakeHotKeys hotkeys;
    FakeTrayIcon tray;
    FakeSoundPlayer sounds;
    FakeDeviceEvents devices;
    FakeCdDrives cdDrives;
    FakePowerStatus power;
    FakePowerActions powerActions;
    // The desktop mixers "installed" for the tray's double click.
    std::set<std::string> installed{"pavucontrol"};
    FakeGamma gamma;
    // No panel backlight and no DDC/CI monitor unless a test gives one.
    FakeBrightness backlight;
    FakeBrightness ddc;
    DesktopSession session = DesktopSession::X11;
    audio::FakeEndpoint* endpoint = nullptr;  // owned by the agent's volume control
    audio::FakeEndpoint* sliderEndpoint = nullptr;  // owned by the standing slider's
    audio::FakeMixer* mixer = nullptr;
    float initialVolume = 0.3f;
    BOOL audioStarts = TRUE;
    std::unique_ptr<AgentServices> services;
    std::unique_ptr<CBrevApp> app;
    std::unique_ptr<CBrevDlg> dlg;
};

}  // namespace brev::test
