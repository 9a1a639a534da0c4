#pragma once
// The agent's hidden main dialog: the window other programs post to, the
// owner of the tray icon, the hotkeys and the audio endpoint, and the
// reload that binds settings, skin, popups and hotkeys together.

#include <atomic>
#include <memory>
#include <string>

#include "common/audio/volume_api.h"
#include "common/brightness/brightness.h"
#include "platform/window/dialog.h"

namespace brev {

class CBrevApp;
class CStandingSlider;
struct AUDIO_VOLUME_NOTIFICATION_DATA;

// Timers of the main dialog.
inline constexpr UINT_PTR TIMER_PEAK = 0;
inline constexpr UINT_PTR TIMER_TRAY = 1;
inline constexpr UINT kAgentTickMs = 50;
// The battery check while on line power.
inline constexpr UINT_PTR TIMER_BATTERY = 2;
inline constexpr UINT kBatteryCheckMs = 4000;
// The settings program's page request waits this long for its window, and
// looks again at that pace while a slow start has not shown it yet.
inline constexpr UINT_PTR TIMER_SETTINGS_PAGE = 0x5E7;
inline constexpr UINT kSettingsPageDelayMs = 100;
inline constexpr int kSettingsPageLooks = 50;
// The monitor-off delay after the power countdown, as a single shot.
inline constexpr UINT_PTR TIMER_MONITOR_OFF = 3;
// The brightness keys keep the brightness within the gamma scale.
inline constexpr int kMinBrightness = 0;
inline constexpr int kMaxBrightness = 255;

class CBrevDlg final : public CDialog {
public:
    explicit CBrevDlg(CBrevApp& app);
    ~CBrevDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Reload: hotkeys, skin, popups, tray icon, cached settings.
    void Reload();
    void CreatePopups();
    void RefreshTrayFromVolume();
    // What a change of the endpoint's volume or mute does; runs on the sound
    // server's thread.
    void OnVolumeNotify(const AUDIO_VOLUME_NOTIFICATION_DATA& data);

    [[nodiscard]] CVolumeAPI& Volume() { return m_volume; }
    // The volume slider a click on the tray icon shows.
    [[nodiscard]] CStandingSlider& Slider() { return *m_slider; }
    [[nodiscard]] int CurrentBrightness() const { return m_nCurrentBrightness; }

    // Handlers, public for the message table and tests.
    LRESULT OnTrayCallback(WPARAM wParam, LPARAM lParam);
    LRESULT OnMuteChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnMixerControlChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnVolumeNotice(WPARAM wParam, LPARAM lParam);
    // wParam the event, lParam the device type; always 0.
    LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam);
    // Any power event: the power line and battery check; always TRUE.
    LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    // The battery popup for a change of the power line, or for a system
    // without battery; also at the end of every reload.
    void CheckPowerStatus();
    // Timer 2: full or empty while on line power.
    void CheckBatteryLevel();
    // The monitors go off half a second from now, without holding up
    // anything meanwhile.
    void TurnMonitorOffSoon();
    void OnHotKey(UINT id, UINT modifiers, UINT vk);
    // Volume keys, tray wheel notches and BrevVolCtrl's -VU/-VD without a
    // number: `steps` times [Settings] Volume Increment points.
    void StepVolume(int steps);
    LRESULT OnSettingsUnsaved(WPARAM wParam, LPARAM lParam);
    // Posted by each reload: the slider built for the skin now in force.
    LRESULT OnSliderReady(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    void OnChangeSkin();
    void OnConfigure();
    void OnAbout();
    void OnShowMeters();
    void OnShowMixer();
    void OnExit();

    DECLARE_MESSAGE_MAP()

private:
    void ShowTrayMenu();
    void ShowVolumeSlider();
    void StartMixer();
    void StartSettings(UINT pageMessage);
    void StartMeters();
    void ToggleMeters();
    void SetTrayIconFile(const std::string& file, bool application);
    void ShowVolumeDisplays();
    // The popups' reload in the order their anchors need.
    void ReloadPopups();
    // Places the popups again when [Settings] Screen now names another
    // monitor than the one they stand on.
    void FollowChosenScreen();
    // Timers 0 and 1 run only while they have work: a volume change, a
    // reload or an unmute starts them (keeping the phase of one already
    // running), and each stops itself at the first tick that finds nothing
    // to do, so an idle agent does not wake.
    void WakePeakTimer();
    void WakeTrayTimer();
    // The brightness keys: the new brightness on every screen, then the
    // brightness display; with no brightness display they do nothing.
    void BrightnessUp();
    void BrightnessDown();
    void BrightnessDefault();
    void ApplyBrightness(int brightness);
    // The brightness the screens have, once a device has read it back (at
    // the start, after a reload): the next step goes from there.
    void AdoptReadBack();
    // The brightness way [Settings] BrightnessMethod takes now, said once
    // on standard error whenever it is another than before.
    void ChooseBrightnessWay();
    // The exit command; a start that failed saves no brightness.
    void EndAgent(bool saveBrightness);

    CBrevApp& m_app;
    CVolumeAPI m_volume;
    std::unique_ptr<CStandingSlider> m_slider;
    CBrightness m_brightness;
    std::string m_brightnessSaid;  // the last way said on standard error
    bool m_bAudioReady = false;
    bool m_bMetersOn = false;
    int m_nCurrentBrightness = 128;
    bool m_bTrayAdded = false;
    bool m_saidNoHotKeys = false;  // the desktop takes no global keys: said once
    UINT m_pendingSettingsPage = 0;
    int m_settingsPageLooksLeft = 0;
    bool m_bPeakTimerOn = false;
    bool m_bTrayTimerOn = false;
    bool m_bTrayFollowsVolume = true;  // false from a mute until the unmute
    int m_nLastACState = -1;  // the power line state last shown: -1 none yet, 1 on, 0 off
};

}  // namespace brev
