#pragma once
// The agent's application object: the state its popups read, its two INI
// stores, its popups, and the start-up that runs the hidden main dialog.

#include <array>
#include <atomic>
#include <string>

#include "agent/agent_services.h"
#include "agent/osd/devices/device_state.h"
#include "agent/osd/brightness/brightness_state.h"
#include "agent/osd/osd_host.h"
#include "agent/agent_popups.h"
#include "agent/osd/volume/volume_state.h"
#include "common/settings/settings.h"
#include "common/ini/ini.h"
#include "common/skin/popup_host.h"
#include "platform/window/win_app.h"

namespace brev {

class CBrevDlg;

// Drive type bits of DetectCdDrives.
inline constexpr UINT kDriveFixed = 1;
inline constexpr UINT kDriveCdDvd = 2;
inline constexpr UINT kDriveRemovable = 4;
inline constexpr UINT kDriveRemote = 8;
inline constexpr UINT kDriveRamDisk = 16;

class CBrevApp final : public CWinApp,
                       public IPopupHost,
                       public IOsdHost,
                       public IVolumeState,
                       public IDeviceState,
                       public IBrightnessState {
public:
    explicit CBrevApp(AgentServices& services);
    ~CBrevApp() override;

    BOOL InitInstance() override;

    // Start-up up to the main dialog: single instance, version gate, stores.
    // FALSE when the program should end at once.
    BOOL PrepareStart();

    // Folder of the skin file + the skin's [section] key; empty for an empty
    // value; the value alone without a skin file.
    [[nodiscard]] std::string BuildSkinPath(const char* section, const char* key) const;
    // The current skin's [Sound] `name`, when [Settings] PlaySounds is 1 and
    // the file exists; a sound still playing is not cut off.
    void PlaySkinSound(const char* name);
    // Points the skin store at the skin file SkinName names (the user's own
    // or the shipped one), or at the default skin when it names none, when
    // that file exists.
    void LoadSkinFromSettings();
    // When the settings file's folder cannot be made or written: keeps the
    // text that says so and writes it to standard error.
    void NoteUnsavableSettings();
    // That text, for the box the main dialog shows; empty when all is well.
    [[nodiscard]] const std::string& UnsavedSettingsText() const { return m_unsavedSettingsText; }
    // Makes [CD_Drives] of the agent's profile hold exactly "CD Drive n" =
    // device path of each optical drive present, n from 0 in device order
    // (no section when there is none), when `types` holds the CD/DVD bit;
    // the first five also become the drive roots. The drive service knows
    // optical drives only: the other type bits find nothing.
    void DetectCdDrives(UINT types);
    [[nodiscard]] AgentServices& Services() const { return m_services; }
    [[nodiscard]] CBrevDlg* MainDialog() const { return m_mainDlg; }
    void SetMainDialog(CBrevDlg* dlg) { m_mainDlg = dlg; }
    // The process's exit status: 0, or 1 when the agent could not start.
    [[nodiscard]] int ExitCode() const { return m_exitCode; }
    void SetExitCode(int code) { m_exitCode = code; }

    // IPopupHost
    BOOL UseFade() override;
    ScreenChoice PopupScreen() override;
    [[nodiscard]] RECT GetAnchorRect() const override;
    void SetAnchorRect(const RECT& rect) override;
    [[nodiscard]] BOOL IsVolumeDisplayed() const override { return m_bVolumeDisplay.load() ? TRUE : FALSE; }
    void ClearVolumeDisplay() override { m_bVolumeDisplay = false; }
    void TrimWorkingSet() override;
    int MessageBox(const std::string& text, UINT type) override;

    // IOsdHost
    [[nodiscard]] const CIni& Skin() const override { return m_skin; }
    [[nodiscard]] FadeSettings Fade() const override;
    [[nodiscard]] int SetWinPos() const override;

    // IVolumeState
    [[nodiscard]] int CurrentVolume() const override { return m_nCurrentVolume.load(); }
    [[nodiscard]] int CurrentPeak() const override { return m_nCurrentPeak.load(); }
    [[nodiscard]] const CIni& Settings() const override { return m_settings; }

    // IDeviceState
    [[nodiscard]] const CIni& Profile() const override { return m_profile; }
    [[nodiscard]] bool DeviceMode() const override { return m_bDeviceMode; }
    [[nodiscard]] std::string CdActionKey() const override { return m_cdActionKey; }
    [[nodiscard]] bool DoorFlag(int drive) const override;
    [[nodiscard]] bool DoorToggle() const override { return m_bDoorToggle; }
    void ClearDoors() override;
    void MoveCdDoor(bool open, const std::string& device) override;
    [[nodiscard]] bool Countdown() const override { return m_bCountdown; }
    void SetCountdown(bool done) override { m_bCountdown = done; }
    [[nodiscard]] bool CountdownCancel() const override { return m_bCountdownCancel; }
    void SetCountdownCancel(bool cancel) override { m_bCountdownCancel = cancel; }
    // Reads [Settings] Action afresh and performs it: the exact texts of the
    // power table through PerformPowerAction, "Turn Off Monitor" half a
    // second later; any other text, the empty one too, does nothing.
    void RunPowerAction() override;
    // One of the power table's codes; an unknown code does nothing. FALSE
    // only when the system's bus cannot be reached; a refusal by the system
    // is not reported.
    BOOL PerformPowerAction(UINT code);
    // IBrightnessState
    [[nodiscard]] int BrightnessShown() const override { return m_nBrightnessShown; }

    // State the popups read and the sound server's thread writes: each one
    // value read and written whole, so atomics are all the locking needed.
    std::atomic<int> m_nCurrentVolume{0};
    std::atomic<int> m_nCurrentPeak{0};
    std::atomic<bool> m_bVolumeDisplay{true};
    std::atomic<bool> m_bTrayRefresh{true};
    bool m_bCountdown = false;
    bool m_bCountdownCancel = false;

    CIni m_settings;
    CIni m_skin;
    CIni m_profile;  // Brev.INI

    int m_nAlpha = settings::agent_default::kAlpha;
    int m_nShowTime = settings::agent_default::kShowTime;
    int m_nFadeSpeed = settings::agent_default::kFadeSpeed;
    int m_nBrightnessShown = 0;
    int m_nDefaultBrightness = settings::agent_default::kDefaultBrightness;
    int m_nBrightTick = settings::agent_default::kBrightTick;
    std::array<std::string, 5> m_cdDrives;
    std::string m_cdActionKey;
    std::array<bool, 5> m_doorFlags{};
    bool m_bDoorToggle = false;
    bool m_bDeviceMode = true;

private:
    AgentServices& m_services;
    SkinContext m_skinContext;
    RECT m_anchorRect{};

public:
    AgentPopups m_popups;

private:
    CBrevDlg* m_mainDlg = nullptr;
    int m_exitCode = 0;
    std::string m_unsavedSettingsText;
};

}  // namespace brev
