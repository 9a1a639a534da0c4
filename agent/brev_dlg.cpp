#include "agent/brev_dlg.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "agent/agent_texts.h"
#include "agent/brev_app.h"
#include "agent/device_filter.h"
#include "agent/hotkey_table.h"
#include "agent/power_action_table.h"
#include "agent/tray_icons.h"
#include "common/messages/program_messages.h"
#include "common/settings/settings.h"
#include "common/mixer/desktop_mixer.h"
#include "common/skin/skin_keys.h"
#include "common/skin/skin_messages.h"
#include "common/version/os_name.h"
#include "common/version/suite_version.h"
#include "common/volume_slider/standing_slider.h"
#include "platform/devices/device_events.h"
#include "platform/hotkey/hotkeys.h"
#include "platform/ipc/peer_windows.h"
#include "platform/msgbox/message_box.h"
#include "platform/power/power_actions.h"
#include "platform/power/power_status.h"
#include "platform/process/program_launcher.h"
#include "platform/tray/tray_clicks.h"
#include "platform/tray/tray_icon.h"
#include "platform/window/find_window.h"
#include "common/paths/regular_file.h"

namespace brev {

namespace {

// The endpoint's change notice, handed from the sound server's thread to
// the main dialog: wParam = muted, lParam = the volume's float bits.
constexpr UINT WM_AGENT_VOLUME_NOTICE = WM_APP + 0x200;
// Posted at the end of the start-up: the box saying the settings cannot be
// saved, shown from the running loop.
constexpr UINT WM_AGENT_SETTINGS_UNSAVED = WM_APP + 0x201;
// Posted by each reload: the standing slider is built after the popups of
// the start or the reload have shown, never before them.
constexpr UINT WM_AGENT_SLIDER_READY = WM_APP + 0x202;

bool PathExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

bool Started(UINT execResult) { return execResult > 31; }

// The level a volume message carries, judged on the whole wParam: a value
// that does not fit an int is no level (2^63 must not become 0).
std::optional<int> LevelOf(WPARAM wParam) {
    const auto value = static_cast<std::intptr_t>(wParam);
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

constexpr WPARAM kStep = static_cast<WPARAM>(-1);

}  // namespace

BEGIN_MESSAGE_MAP(CBrevDlg, CDialog)
    ON_MESSAGE(agent::WM_TRAY_CALLBACK, &CBrevDlg::OnTrayCallback)
    ON_MESSAGE(MM_MIXM_CONTROL_CHANGE, &CBrevDlg::OnMixerControlChange)
    ON_MESSAGE(WM_AGENT_VOLUME_NOTICE, &CBrevDlg::OnVolumeNotice)
    ON_MESSAGE(WM_AGENT_SETTINGS_UNSAVED, &CBrevDlg::OnSettingsUnsaved)
    ON_MESSAGE(WM_AGENT_SLIDER_READY, &CBrevDlg::OnSliderReady)
    ON_MESSAGE(WM_DEVICECHANGE, &CBrevDlg::OnDeviceChange)
    ON_MESSAGE(WM_POWERBROADCAST, &CBrevDlg::OnPowerBroadcast)
    ON_WM_HOTKEY()
    ON_WM_TIMER()
    ON_COMMAND(agent::ID_CHANGE_SKIN, &CBrevDlg::OnChangeSkin)
    ON_COMMAND(agent::ID_CONFIGURE, &CBrevDlg::OnConfigure)
    ON_COMMAND(agent::ID_ABOUT, &CBrevDlg::OnAbout)
    ON_COMMAND(agent::ID_SHOW_METERS, &CBrevDlg::OnShowMeters)
    ON_COMMAND(agent::ID_SHOW_MIXER, &CBrevDlg::OnShowMixer)
    ON_COMMAND(agent::ID_EXIT, &CBrevDlg::OnExit)
END_MESSAGE_MAP()

CBrevDlg::CBrevDlg(CBrevApp& app)
    : CDialog(app.Services().timers),
      m_app(app),
      m_volume(app.Services().makeAudio(), VolumeAPIOptions{}),
      m_slider(std::make_unique<CStandingSlider>(
          SliderParts{app.Services().timers, app.Services().messageBox, app.Services().layers, app.Services().screen,
                      app.Services().makeSliderAudio ? app.Services().makeSliderAudio : app.Services().makeAudio,
                      app.Services().programName},
          app.Services().peers, app.Services().paths)),
      m_brightness(app.Services().brightness),
      m_bMetersOn(app.m_settings.ReadInt(settings::kSectionSettings, settings::kRunMeters,
                                         settings::agent_default::kRunMeters) != 0) {
    m_app.m_bTrayRefresh = true;
    m_app.m_bDeviceMode = true;
    m_app.m_bCountdownCancel = false;
}

CBrevDlg::~CBrevDlg() {
    // The slider's windows and its volume control go first.
    m_slider.reset();
    // No notice may reach this object once it is gone.
    m_volume.GetNotification().SetHandler(nullptr);
    m_app.Services().devices.Watch(nullptr);
    m_app.Services().power.Watch(nullptr);
    if (GetSafeHwnd()) agent::ReleaseAllHotKeys(m_app.Services().hotkeys, GetSafeHwnd());
}

BOOL CBrevDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(kAgentTitle);
    // Two agents started at the same moment both miss each other's window;
    // only one gets the title, and the other ends before it shows an icon.
    // An agent that cannot listen at all (a socket folder others could
    // enter, say) is no lost race: it says why and fails.
    if (!IsReachableByTitle()) {
        const std::string problem = TitleListenProblem();
        if (!problem.empty()) {
            m_app.MessageBox(agent::kCannotListenText + problem + agent::kCannotListenEnd, MB_OK | MB_ICONERROR);
            m_app.SetExitCode(1);
        }
        EndDialog(IDCANCEL);
        return TRUE;
    }

    m_bAudioReady = m_volume.Initialize(this) != FALSE;
    if (!m_bAudioReady) {
        m_app.MessageBox(agent::kAudioFailedText, MB_OK);
        // The brightness here is the initial one, never the user's: writing
        // it would put it over the stored value.
        EndAgent(false);
        return TRUE;
    }
    const HWND self = GetSafeHwnd();
    m_volume.GetNotification().SetHandler([self](const AUDIO_VOLUME_NOTIFICATION_DATA& data) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &data.fMasterVolume, sizeof bits);
        ::brev::SendMessage(self, WM_AGENT_VOLUME_NOTICE, static_cast<WPARAM>(data.bMuted), static_cast<LPARAM>(bits));
    });

    m_app.m_bVolumeDisplay = true;
    m_app.m_nCurrentVolume = m_volume.GetVolume();

    TrayIconData tray;
    tray.hWnd = self;
    tray.uID = agent::kTrayIconId;
    tray.uCallbackMessage = agent::WM_TRAY_CALLBACK;
    tray.icon.application = true;
    tray.tip = CutTrayTip(std::string(agent::kTrayTooltipHead) + SuiteVersion() + agent::kTrayTooltipTail);
    m_bTrayAdded = m_app.Services().tray.Add(tray) != FALSE;

    CreatePopups();
    Reload();
    m_app.Services().devices.Watch(self);
    m_app.Services().power.Watch(self);

    WakePeakTimer();
    WakeTrayTimer();

    if (m_bMetersOn && IsWindowsNew() &&
        m_app.m_settings.ReadInt(settings::kSectionSettings, settings::kSyncMeters, settings::agent_default::kSyncMeters) ==
            1) {
        StartMeters();
    }
    // Standard error has it already; without a desktop the box would only
    // say it there a second time.
    if (!m_app.UnsavedSettingsText().empty() && HasDisplay()) PostMessage(WM_AGENT_SETTINGS_UNSAVED);
    return TRUE;
}

BOOL CBrevDlg::PreTranslateMessage(MSG* msg) {
    const std::optional<int> level = LevelOf(msg->wParam);
    switch (msg->message) {
    case WM_AGENT_RELOAD:
        Reload();
        break;
    case WM_AGENT_TOGGLE_METERS:
        if (IsWindowsNew()) ToggleMeters();
        break;
    case WM_AGENT_MUTE_CHANGED:
        OnMuteChanged(0, 0);
        break;
    case WM_AGENT_VOLUME_UP:
        if (msg->wParam == kStep) StepVolume(1);
        else if (level) m_volume.SetVolume(*level);
        break;
    case WM_AGENT_VOLUME_DOWN:
        if (msg->wParam == kStep) StepVolume(-1);
        else if (level) m_volume.SetVolume(*level);
        break;
    case WM_AGENT_MUTE:
        m_volume.SetMute(TRUE);
        break;
    case WM_AGENT_UNMUTE:
        m_volume.SetMute(FALSE);
        break;
    default:
        break;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CBrevDlg::CreatePopups() {
    AgentPopups& p = m_app.m_popups;
    struct Row {
        const char* section;
        const char* key;
        CSkinDialog* popup;
        CWnd* parent;
        bool condition;
    };
    const Row rows[] = {
        {skin::kVolumeBack, skin::kImage, &p.soundMonitor, nullptr, true},
        {skin::kDeviceState, skin::kImage, &p.usbMonitor, nullptr, true},
        {skin::kVolumeMeter, skin::kImage, &p.soundMeter, nullptr, true},
        {skin::kVolumePeakMeter, skin::kImage, &p.volumePeak, nullptr, IsWindowsNew() != FALSE},
        {skin::kCdBack, skin::kImage, &p.dvdMonitor, nullptr, true},
        {skin::kBrightnessBack, skin::kImage, &p.brightMonitor, nullptr, true},
        {skin::kVolumeMute, skin::kImage, &p.muteDlg, this, true},
        {skin::kBattery, skin::kImageAC, &p.batteryMonitor, nullptr, true},
    };
    for (const Row& row : rows) {
        if (!row.condition) continue;
        const bool exists = row.popup->GetSafeHwnd() != nullptr;
        if (paths::IsRegularFile(m_app.BuildSkinPath(row.section, row.key))) {
            if (exists) {
                row.popup->SendMessage(WM_OSD_RELOAD);
            } else if (row.popup->Create(row.parent)) {
                row.popup->ShowWindow(SW_SHOW);
            }
        } else if (exists) {
            row.popup->DestroyWindow();
        }
    }
    if (p.soundMonitor.GetSafeHwnd()) p.soundMonitor.SendMessage(WM_OSD_VOLUME);
    if (p.soundMeter.GetSafeHwnd()) {
        m_app.m_nCurrentVolume = m_volume.GetVolume();
        p.soundMeter.SendMessage(WM_OSD_NOTIFY);
    }
}

void CBrevDlg::Reload() {
    IHotKeys& hotkeys = m_app.Services().hotkeys;
    agent::ReleaseAllHotKeys(hotkeys, GetSafeHwnd());
    const int keysSet = agent::RegisterAllHotKeys(hotkeys, GetSafeHwnd(), m_app.m_settings);
    if (keysSet > 0 && !hotkeys.Offered() && !m_saidNoHotKeys) {
        m_saidNoHotKeys = true;
        std::fputs(agent::kNoGlobalHotKeysText, stderr);
    }

    m_app.LoadSkinFromSettings();
    CreatePopups();

    KillTimer(TIMER_TRAY);
    m_bTrayTimerOn = false;
    m_bTrayFollowsVolume = true;
    m_app.m_bTrayRefresh = true;
    WakeTrayTimer();
    RefreshTrayFromVolume();

    const CIni& s = m_app.m_settings;
    using namespace settings;
    m_app.m_nBrightTick = s.ReadInt(kSectionSettings, kBrightTick, agent_default::kBrightTick);
    m_app.m_nDefaultBrightness = s.ReadInt(kSectionSettings, kDefaultBrightness, agent_default::kDefaultBrightness);
    m_nCurrentBrightness = s.ReadInt(kSectionSettings, kRecentBrightness, agent_default::kRecentBrightness);
    ChooseBrightnessWay();
    // A panel or monitor may have been changed meanwhile by another
    // program, or by the desktop's own keys: the next step starts from it.
    m_brightness.Refresh();
    AdoptReadBack();
    m_app.m_nAlpha = s.ReadInt(kSectionSettings, kAlpha, agent_default::kAlpha);
    m_app.m_nShowTime = s.ReadInt(kSectionSettings, kShowTime, agent_default::kShowTime);
    m_app.m_nFadeSpeed = s.ReadInt(kSectionSettings, kFadeSpeed, agent_default::kFadeSpeed);

    ReloadPopups();

    m_app.PlaySkinSound(skin::kSoundFile);
    CheckPowerStatus();
    PostMessage(WM_AGENT_SLIDER_READY);
    m_app.TrimWorkingSet();
}

LRESULT CBrevDlg::OnSliderReady(WPARAM, LPARAM) {
    m_slider->Ready();
    return 0;
}

void CBrevDlg::ReloadPopups() {
    // The background reloads first: the overlays take their place from the
    // anchor rectangle it stores.
    AgentPopups& p = m_app.m_popups;
    // The hardware background reloads its animation itself, after storing
    // its own anchor, so it comes after the volume overlays. The brightness
    // meter reloads after its background, so it sits on the fresh anchor.
    CSkinDialog* order[] = {&p.soundMonitor,  &p.soundMeter,    IsWindowsNew() ? &p.volumePeak : nullptr,
                            &p.muteDlg,       &p.usbMonitor,    &p.dvdMonitor,
                            &p.brightMonitor, &p.brightMonitor.Meter(), &p.batteryMonitor};
    for (CSkinDialog* popup : order) {
        if (popup && popup->GetSafeHwnd()) popup->SendMessage(WM_OSD_RELOAD);
    }
    // A reload shows the peak meter's window again; timer 0 hides it unless
    // the volume is being shown.
    WakePeakTimer();
}

void CBrevDlg::FollowChosenScreen() {
    // Asked at every event, like the Notify keys: the pointer or the focused
    // window may have gone to another monitor since the last placement. The
    // whole reload runs so the overlays follow their background.
    AgentPopups& p = m_app.m_popups;
    const bool moved = (p.soundMonitor.GetSafeHwnd() && p.soundMonitor.ScreenChanged()) ||
                       (p.muteDlg.GetSafeHwnd() && p.muteDlg.ScreenChanged()) ||
                       (p.usbMonitor.GetSafeHwnd() && p.usbMonitor.ScreenChanged()) ||
                       (p.dvdMonitor.GetSafeHwnd() && p.dvdMonitor.ScreenChanged()) ||
                       (p.brightMonitor.GetSafeHwnd() && p.brightMonitor.ScreenChanged());
    if (moved) ReloadPopups();
}

void CBrevDlg::SetTrayIconFile(const std::string& file, bool application) {
    TrayIconData tray;
    tray.hWnd = GetSafeHwnd();
    tray.uID = agent::kTrayIconId;
    tray.uCallbackMessage = agent::WM_TRAY_CALLBACK;
    tray.icon.application = application;
    tray.icon.file = file;
    tray.tip = CutTrayTip(std::string(agent::kTrayTooltipHead) + SuiteVersion() + agent::kTrayTooltipTail);
    m_app.Services().tray.Modify(tray);
}

void CBrevDlg::RefreshTrayFromVolume() {
    const std::string path = m_app.BuildSkinPath(skin::kIcons, skin::kPath);
    if (!PathExists(path)) {
        // The icon is already there: adding it again changes nothing, and
        // the tray keeps the application icon.
        return;
    }
    const int total = m_app.m_skin.ReadInt(skin::kIcons, skin::kTotalIcons, skin::kTotalIconsDefault);
    SetTrayIconFile(agent::TrayIconFile(path, agent::TrayIconIndex(m_volume.GetVolume(), total)), false);
}

LRESULT CBrevDlg::OnMuteChanged(WPARAM, LPARAM) {
    if (m_volume.GetMute()) {
        KillTimer(TIMER_TRAY);
        m_bTrayTimerOn = false;
        m_bTrayFollowsVolume = false;
        m_app.m_bTrayRefresh = false;
        const std::string muteIcon = m_app.BuildSkinPath(skin::kIcons, skin::kMuteIcon);
        if (paths::IsRegularFile(muteIcon)) SetTrayIconFile(muteIcon, false);
        else SetTrayIconFile({}, true);
    } else {
        m_app.m_bTrayRefresh = true;
        m_bTrayFollowsVolume = true;
        SetTimer(TIMER_TRAY, kAgentTickMs);
        m_bTrayTimerOn = true;
    }
    return 0;
}

void CBrevDlg::WakePeakTimer() {
    if (m_bPeakTimerOn) return;
    SetTimer(TIMER_PEAK, kAgentTickMs);
    m_bPeakTimerOn = true;
}

void CBrevDlg::WakeTrayTimer() {
    // Muted, the icon shows the mute state until the unmute.
    if (m_bTrayTimerOn || !m_bTrayFollowsVolume) return;
    SetTimer(TIMER_TRAY, kAgentTickMs);
    m_bTrayTimerOn = true;
}

void CBrevDlg::ShowVolumeDisplays() {
    if (m_app.m_settings.ReadInt(settings::kSectionSettings, settings::kNotifyVolume,
                                 settings::agent_default::kNotifyVolume) != 1)
        return;
    FollowChosenScreen();
    AgentPopups& p = m_app.m_popups;
    if (p.soundMonitor.GetSafeHwnd()) p.soundMonitor.SendMessage(WM_OSD_VOLUME);
    if (p.soundMeter.GetSafeHwnd()) p.soundMeter.SendMessage(WM_OSD_NOTIFY);
}

LRESULT CBrevDlg::OnVolumeNotice(WPARAM wParam, LPARAM lParam) {
    AUDIO_VOLUME_NOTIFICATION_DATA data;
    data.bMuted = static_cast<BOOL>(wParam);
    const auto bits = static_cast<std::uint32_t>(lParam);
    std::memcpy(&data.fMasterVolume, &bits, sizeof bits);
    OnVolumeNotify(data);
    return 0;
}

void CBrevDlg::OnVolumeNotify(const AUDIO_VOLUME_NOTIFICATION_DATA& data) {
    CMuteDlg& mute = m_app.m_popups.muteDlg;
    if (data.bMuted && mute.GetSafeHwnd()) {
        FollowChosenScreen();
        mute.SendMessage(WM_OSD_MUTE);
        PostMessage(WM_AGENT_MUTE_CHANGED);
    }
    // A change to silence is not shown: no display, no sound, no icon.
    if (data.fMasterVolume == 0.0f || data.bMuted) return;
    if (mute.GetSafeHwnd()) PostMessage(WM_AGENT_MUTE_CHANGED);
    m_app.PlaySkinSound(skin::kSoundFile);
    m_app.m_nCurrentVolume = CVolumeAPI::VolumePoints(data.fMasterVolume);
    m_app.m_bTrayRefresh = true;
    m_app.m_bVolumeDisplay = true;
    WakePeakTimer();
    WakeTrayTimer();
    ShowVolumeDisplays();
}

LRESULT CBrevDlg::OnDeviceChange(WPARAM wParam, LPARAM lParam) {
    if (!agent::DeviceChangeShows(m_app.m_settings, static_cast<UINT>(wParam), static_cast<DWORD>(lParam))) return 0;
    CUsbMonitor& usb = m_app.m_popups.usbMonitor;
    if (!usb.GetSafeHwnd()) return 0;
    FollowChosenScreen();
    m_app.m_bDeviceMode = true;
    usb.LoadModeImage();
    usb.SendMessage(WM_OSD_NOTIFY);
    return 0;
}

LRESULT CBrevDlg::OnPowerBroadcast(WPARAM, LPARAM) {
    CheckPowerStatus();
    return TRUE;
}

void CBrevDlg::CheckPowerStatus() {
    SYSTEM_POWER_STATUS status;
    m_app.Services().power.GetSystemPowerStatus(&status);
    CBatteryMonitor& battery = m_app.m_popups.batteryMonitor;
    const bool popup = battery.GetSafeHwnd() != nullptr;
    if (status.BatteryFlag == BATTERY_FLAG_NO_BATTERY) {
        if (popup) {
            battery.SetBatteryImage(skin::kImageAC);
            battery.SendMessage(WM_OSD_NOTIFY);
        }
        KillTimer(TIMER_BATTERY);
        return;
    }
    if (status.ACLineStatus == AC_LINE_ONLINE) {
        if (!popup || m_nLastACState == 1) return;
        m_app.PlaySkinSound(skin::kBatteryPlugedIn);
        m_nLastACState = 1;
        battery.SetBatteryImage(skin::kImageOnline);
        battery.SendMessage(WM_OSD_NOTIFY);
        SetTimer(TIMER_BATTERY, kBatteryCheckMs);
    } else if (status.ACLineStatus == AC_LINE_OFFLINE) {
        if (!popup || m_nLastACState == 0) return;
        m_app.PlaySkinSound(skin::kBatteryPlugedOut);
        m_nLastACState = 0;
        battery.SetBatteryImage(skin::kImageOffline);
        battery.SendMessage(WM_OSD_NOTIFY);
        KillTimer(TIMER_BATTERY);
    }
    // An unknown line state (no answer yet) shows nothing.
}

void CBrevDlg::CheckBatteryLevel() {
    SYSTEM_POWER_STATUS status;
    m_app.Services().power.GetSystemPowerStatus(&status);
    if (status.BatteryFlag == BATTERY_FLAG_NO_BATTERY) return;
    CBatteryMonitor& battery = m_app.m_popups.batteryMonitor;
    if (!battery.GetSafeHwnd()) return;
    const char* picture = nullptr;
    if (status.BatteryLifePercent <= 10) picture = skin::kImageEmpty;
    else if (status.BatteryLifePercent == 100) picture = skin::kImageFull;
    if (!picture) return;
    battery.SetBatteryImage(picture);
    battery.SendMessage(WM_OSD_NOTIFY);
    KillTimer(TIMER_BATTERY);
}

LRESULT CBrevDlg::OnMixerControlChange(WPARAM wParam, LPARAM lParam) {
    if (!m_bAudioReady || wParam != m_volume.GetMixerHandle()) return 0;
    const auto control = static_cast<DWORD>(lParam);
    if (control == m_volume.GetVolumeControlId() && m_volume.GetVolume() != 0) {
        m_app.PlaySkinSound(skin::kSoundFile);
        m_app.m_nCurrentVolume = m_volume.GetVolume();
        m_app.m_bVolumeDisplay = true;
        m_app.m_bTrayRefresh = true;
        WakePeakTimer();
        WakeTrayTimer();
        ShowVolumeDisplays();
    } else if (control == m_volume.GetMuteControlId() && m_app.m_popups.muteDlg.GetSafeHwnd()) {
        FollowChosenScreen();
        m_app.m_popups.muteDlg.SendMessage(WM_OSD_MUTE);
        PostMessage(WM_AGENT_MUTE_CHANGED);
    }
    return 0;
}

LRESULT CBrevDlg::OnSettingsUnsaved(WPARAM, LPARAM) {
    m_app.MessageBox(m_app.UnsavedSettingsText(), MB_OK | MB_ICONWARNING);
    return 0;
}

void CBrevDlg::StepVolume(int steps) {
    // Read at every step, as the Notify keys are at every event: a new
    // Volume Increment takes effect at the next press.
    m_volume.StepVolume(steps, settings::VolumeIncrement(m_app.m_settings));
}

void CBrevDlg::OnHotKey(UINT id, UINT, UINT) {
    switch (static_cast<int>(id)) {
    case HOTKEY_VOLUP:
        StepVolume(1);
        break;
    case HOTKEY_VOLDN:
        StepVolume(-1);
        break;
    case HOTKEY_MUTE:
        m_volume.SetMute(m_volume.GetMute() ? FALSE : TRUE);
        break;
    case HOTKEY_CD1:
    case HOTKEY_CD2:
    case HOTKEY_CD3:
    case HOTKEY_CD4:
    case HOTKEY_CD5: {
        const int drive = static_cast<int>((id - HOTKEY_CD1) / 0x10);
        m_app.m_doorFlags[static_cast<std::size_t>(drive)] = !m_app.m_doorFlags[static_cast<std::size_t>(drive)];
        m_app.m_bDoorToggle = !m_app.m_bDoorToggle;
        m_app.m_cdActionKey = settings::CdDriveKey(drive);
        // The CD/DVD display moves the door; without it the door stays.
        if (m_app.m_popups.dvdMonitor.GetSafeHwnd()) {
            FollowChosenScreen();
            m_app.m_popups.dvdMonitor.SendMessage(WM_OSD_NOTIFY);
        }
        break;
    }
    case HOTKEY_BRIGHTUP:
        BrightnessUp();
        break;
    case HOTKEY_BRIGHTDN:
        BrightnessDown();
        break;
    case HOTKEY_BRIGHTDEF:
        BrightnessDefault();
        break;
    case HOTKEY_POWERDOWN: {
        m_app.PlaySkinSound(skin::kBrightnessFile);
        CUsbMonitor& usb = m_app.m_popups.usbMonitor;
        if (!usb.GetSafeHwnd()) break;
        FollowChosenScreen();
        m_app.m_bDeviceMode = false;
        usb.LoadModeImage();
        usb.SendMessage(WM_OSD_NOTIFY);
        break;
    }
    default:
        break;
    }
}

namespace {

// A step past either end stops at it.
int WithinBrightnessRange(int brightness) { return std::clamp(brightness, kMinBrightness, kMaxBrightness); }

}  // namespace

void CBrevDlg::ApplyBrightness(int brightness) {
    m_nCurrentBrightness = WithinBrightnessRange(brightness);
    // A ramp the display refuses (or no display at all, or no device) leaves
    // the screen as it was; the brightness and its display still move.
    m_brightness.SetBrightness(m_nCurrentBrightness);
    m_app.m_nBrightnessShown = m_nCurrentBrightness;
    FollowChosenScreen();
    m_app.m_popups.brightMonitor.SendMessage(WM_OSD_NOTIFY);
}

void CBrevDlg::AdoptReadBack() {
    if (const std::optional<int> level = m_brightness.TakeReadBack()) m_nCurrentBrightness = *level;
}

void CBrevDlg::ChooseBrightnessWay() {
    const std::string method = m_app.m_settings.ReadString(settings::kSectionSettings, settings::kBrightnessMethod,
                                                           settings::agent_default::kBrightnessMethod);
    // A gamma ramp is what the keys always did: nothing to say about it.
    if (m_brightness.Choose(ParseBrightnessMethod(method)) == BrightnessWay::Gamma) {
        m_brightnessSaid.clear();
        return;
    }
    const std::string driven = m_brightness.Describe();
    if (driven == m_brightnessSaid) return;
    m_brightnessSaid = driven;
    if (driven.empty())
        std::fprintf(stderr, "Brev: the brightness keys find no backlight; monitors that answer over DDC/CI will follow them\n");
    else
        std::fprintf(stderr, "Brev: the brightness keys drive %s\n", driven.c_str());
}

void CBrevDlg::BrightnessUp() {
    m_app.PlaySkinSound(skin::kBrightnessFile);
    if (!m_app.m_popups.brightMonitor.GetSafeHwnd()) return;
    AdoptReadBack();
    ApplyBrightness(m_nCurrentBrightness + m_app.m_nBrightTick);
}

void CBrevDlg::BrightnessDown() {
    // Without a brightness display this key does nothing, not even a sound.
    if (!m_app.m_popups.brightMonitor.GetSafeHwnd()) return;
    m_app.PlaySkinSound(skin::kBrightnessFile);
    AdoptReadBack();
    ApplyBrightness(m_nCurrentBrightness - m_app.m_nBrightTick);
}

void CBrevDlg::BrightnessDefault() {
    m_app.PlaySkinSound(skin::kBrightnessFile);
    if (!m_app.m_popups.brightMonitor.GetSafeHwnd()) return;
    // A default written by hand outside 0 to 255 is kept inside too: a
    // negative one would wrap to the brightest ramp there is.
    ApplyBrightness(m_app.m_nDefaultBrightness);
}

void CBrevDlg::OnTimer(UINT_PTR id) {
    if (id == TIMER_PEAK) {
        CVolumePeak& peak = m_app.m_popups.volumePeak;
        // The peak is sampled only while a peak display can show it, so an
        // idle agent does not keep the sound server's meter running.
        if (m_app.m_bVolumeDisplay && peak.GetSafeHwnd()) {
            m_app.m_nCurrentPeak = m_volume.GetPeak();
            peak.ShowWindow(SW_SHOW);
            peak.SendMessage(WM_OSD_NOTIFY);
        } else if (peak.GetSafeHwnd() && peak.IsWindowVisible()) {
            // Asked on every idle tick, not remembered: a reload's stacking
            // call shows the window again while its own cycle winds down.
            peak.ShowWindow(SW_HIDE);
        }
        // With the volume no longer shown and the peak meter out of sight,
        // every further tick would do nothing: the next change wakes it.
        const bool shown = m_app.m_bVolumeDisplay && peak.GetSafeHwnd();
        const bool toHide = peak.GetSafeHwnd() && peak.IsWindowVisible();
        if (!shown && !toHide) {
            KillTimer(TIMER_PEAK);
            m_bPeakTimerOn = false;
        }
    } else if (id == TIMER_TRAY) {
        if (m_app.m_bTrayRefresh) {
            RefreshTrayFromVolume();
            m_app.m_bTrayRefresh = false;
        }
        // The icon matches the volume: nothing to do until the next change.
        if (!m_app.m_bTrayRefresh) {
            KillTimer(TIMER_TRAY);
            m_bTrayTimerOn = false;
        }
    } else if (id == TIMER_BATTERY) {
        CheckBatteryLevel();
    } else if (id == TIMER_MONITOR_OFF) {
        KillTimer(TIMER_MONITOR_OFF);
        m_app.Services().powerActions.MonitorOff();
    } else if (id == TIMER_SETTINGS_PAGE) {
        // A request posted before the window listens would be lost, and a
        // loaded desktop can take longer than one wait to start it.
        IPeerWindows& peers = m_app.Services().peers;
        HWND settingsWnd = FindWindowA(peers, nullptr, kSettingsTitle);
        if (settingsWnd) PostMessageA(peers, settingsWnd, m_pendingSettingsPage, 0, 0);
        if (settingsWnd || --m_settingsPageLooksLeft <= 0) KillTimer(TIMER_SETTINGS_PAGE);
    }
}

void CBrevDlg::TurnMonitorOffSoon() { SetTimer(TIMER_MONITOR_OFF, agent::kMonitorOffDelayMs); }

LRESULT CBrevDlg::OnTrayCallback(WPARAM, LPARAM lParam) {
    switch (LOWORD(static_cast<std::uintptr_t>(lParam))) {
    case WM_LBUTTONDOWN:
        ShowVolumeSlider();
        break;
    case WM_LBUTTONDBLCLK:
        StartMixer();
        break;
    case WM_RBUTTONUP:
        ShowTrayMenu();
        break;
    // The wheel and the middle button act as the volume hotkeys do: the
    // popups, the sound and the icon follow through the change notice.
    case WM_MBUTTONUP:
        m_volume.SetMute(m_volume.GetMute() ? FALSE : TRUE);
        break;
    case WM_MOUSEWHEEL: {
        StepVolume(TrayWheelDelta(lParam) / WHEEL_DELTA);
        break;
    }
    default:
        break;
    }
    return 0;
}

void CBrevDlg::ShowTrayMenu() {
    TrayMenu menu;
    const bool isNew = IsWindowsNew() != FALSE;
    menu.items = {
        {agent::ID_CHANGE_SKIN, agent::kMenuChangeSkin, false, true, false},
        {agent::ID_CONFIGURE, agent::kMenuConfigure, false, true, false},
        {0, {}, true, true, false},
        {agent::ID_ABOUT, agent::kMenuAbout, false, true, false},
        {0, {}, true, true, false},
        {agent::ID_SHOW_METERS, agent::kMenuShowMeters, false, isNew, isNew && m_bMetersOn},
        {agent::ID_SHOW_MIXER, agent::kMenuShowMixer, false, true, false},
        {0, {}, true, true, false},
        {agent::ID_EXIT, agent::kMenuExit, false, true, false},
    };
    menu.defaultItem = agent::ID_CHANGE_SKIN;
    m_app.Services().tray.ShowMenu(GetSafeHwnd(), menu);
    m_app.TrimWorkingSet();
}

void CBrevDlg::ShowVolumeSlider() {
    // Where the desktop said the icon was clicked: the slider opens there
    // where it cannot read the pointer itself (Wayland).
    m_slider->Open(m_app.Services().tray.LastClickPoint());
}

void CBrevDlg::StartMixer() {
    // The stored default names the other platform's mixer: unless a custom
    // one is chosen, the desktop's own starts.
    const std::string mixer = MixerCommandLine(m_app.m_settings, m_app.Services().isInstalled);
    if (mixer.empty()) {
        m_app.MessageBox(kNoDesktopMixerText, MB_OK);
        return;
    }
    if (!Started(m_app.Services().launcher.WinExec(mixer, SW_SHOWNORMAL))) m_app.MessageBox(agent::kNoMixerText, MB_OK);
}

void CBrevDlg::StartSettings(UINT pageMessage) {
    const auto r =
        m_app.Services().launcher.WinExec(Quoted(m_app.Services().paths.ProgramFolder() + agent::kSettingsProgram), SW_SHOWNORMAL);
    if (!Started(r)) {
        m_app.MessageBox(agent::kNoSettingsText, MB_OK);
        return;
    }
    // The page request follows once the new window has had its 100 ms; a
    // timer keeps the tray responsive meanwhile.
    m_pendingSettingsPage = pageMessage;
    m_settingsPageLooksLeft = kSettingsPageLooks;
    SetTimer(TIMER_SETTINGS_PAGE, kSettingsPageDelayMs);
}

void CBrevDlg::StartMeters() {
    if (!Started(m_app.Services().launcher.WinExec(agent::kMetersProgram, SW_SHOW)))
        m_app.MessageBox(agent::kNoMetersText, MB_OK);
}

void CBrevDlg::ToggleMeters() {
    const bool wasOn = m_bMetersOn;
    m_bMetersOn = !m_bMetersOn;
    if (wasOn) {
        IPeerWindows& peers = m_app.Services().peers;
        if (HWND meters = FindWindowA(peers, nullptr, kMetersTitle)) PostMessageA(peers, meters, WM_METERS_CLOSE, 0, 0);
    } else {
        StartMeters();
    }
    m_app.m_settings.WriteInt(settings::kSectionSettings, settings::kRunMeters, m_bMetersOn ? 1 : 0);
}

void CBrevDlg::OnChangeSkin() { StartSettings(WM_SETTINGS_SHOW_APPEARANCE); }
void CBrevDlg::OnConfigure() { StartSettings(WM_SETTINGS_SHOW_HOME); }
void CBrevDlg::OnAbout() { StartSettings(WM_SETTINGS_SHOW_ABOUT); }

void CBrevDlg::OnShowMeters() {
    if (IsWindowsNew()) ToggleMeters();
}

void CBrevDlg::OnShowMixer() { StartMixer(); }

void CBrevDlg::OnExit() { EndAgent(true); }

void CBrevDlg::EndAgent(bool saveBrightness) {
    EndDialog(IDOK);
    IPeerWindows& peers = m_app.Services().peers;
    if (m_app.m_settings.ReadInt(settings::kSectionSettings, settings::kSyncMeters, settings::agent_default::kSyncMeters) ==
        1) {
        if (HWND meters = FindWindowA(peers, nullptr, kMetersTitle)) PostMessageA(peers, meters, WM_METERS_CLOSE, 0, 0);
    }
    if (saveBrightness)
        m_app.m_settings.WriteInt(settings::kSectionSettings, settings::kRecentBrightness, m_nCurrentBrightness);
    if (m_bTrayAdded) m_app.Services().tray.Delete(GetSafeHwnd(), agent::kTrayIconId);
    m_bTrayAdded = false;
    agent::ReleaseAllHotKeys(m_app.Services().hotkeys, GetSafeHwnd());
    m_app.Services().devices.Watch(nullptr);
    m_app.Services().power.Watch(nullptr);
}

}  // namespace brev
