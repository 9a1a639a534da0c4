#pragma once
// CUsbMonitor: the hardware display's background. In device mode it shows
// the skin's [DeviceState] picture when a device comes or goes, with the
// animation (CUsbMeterDlg) laid over it. In power mode it is the background
// of the power-action countdown (CDisplayOffMeter) with the [PowerState]
// picture: it stays up and holds the keyboard while the count runs, so
// Escape reaches it and cancels the count.

#include "agent/osd/devices/device_state.h"
#include "agent/osd/devices/display_off_meter.h"
#include "agent/osd/devices/usb_meter_dlg.h"
#include "agent/osd/osd_host.h"
#include "common/skin/skin_dialog.h"

namespace brev {

// The power-mode keep-alive.
inline constexpr UINT_PTR TIMER_POWER_KEEPALIVE = 0;
inline constexpr UINT kPowerKeepAliveMs = 50;

class CUsbMonitor : public CSkinDialog {
public:
    static constexpr UINT IDD = 139;

    CUsbMonitor(const SkinContext& context, IOsdHost& osd, IDeviceState& state);

    BOOL OnInitDialog() override;
    // Escape during the countdown sets the agent's cancel flag; the key
    // then goes on as usual.
    BOOL PreTranslateMessage(MSG* msg) override;

    // The picture of the current mode, rendered.
    void LoadModeImage();

    [[nodiscard]] CUsbMeterDlg& Meter() { return m_meter; }
    [[nodiscard]] CDisplayOffMeter& Countdown() { return m_countdown; }
    // TRUE while the keep-alive holds the keyboard for Escape.
    [[nodiscard]] bool HoldsKeyboard() const { return m_bKeyboard; }

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    LRESULT OnOsdNotify(WPARAM, LPARAM);
    void OnTimer(UINT_PTR id);
    void OnHandleCreated() override;
    void OnHandleDestroying() override;

private:
    [[nodiscard]] const char* ModeSection() const;
    void StoreAnchor();
    // Creates, reloads or destroys a child as the skin's section asks.
    void FollowSkin(CSkinDialog& child, const char* section);
    void KeepAlive();
    void ReleaseKeyboard();

    IOsdHost& m_osd;
    IDeviceState& m_state;
    CUsbMeterDlg m_meter;
    CDisplayOffMeter m_countdown;
    bool m_bKeyboard = false;
};

}  // namespace brev
