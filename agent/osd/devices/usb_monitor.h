#pragma once
// CUsbMonitor: the hardware display's background. In device mode it shows
// the skin's [DeviceState] picture when a device comes or goes, with the
// animation (CUsbMeterDlg) laid over it; the power-action countdown uses the
// same popup in power mode with the [PowerState] picture.

#include "agent/osd/devices/device_state.h"
#include "agent/osd/devices/usb_meter_dlg.h"
#include "agent/osd/osd_host.h"
#include "common/skin/skin_dialog.h"

namespace brev {

class CUsbMonitor : public CSkinDialog {
public:
    static constexpr UINT IDD = 139;

    CUsbMonitor(const SkinContext& context, IOsdHost& osd, IDeviceState& state);

    BOOL OnInitDialog() override;

    // The picture of the current mode, rendered.
    void LoadModeImage();

    [[nodiscard]] CUsbMeterDlg& Meter() { return m_meter; }

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    LRESULT OnOsdNotify(WPARAM, LPARAM);
    void OnHandleDestroying() override;

private:
    [[nodiscard]] const char* ModeSection() const;
    void StoreAnchor();

    IOsdHost& m_osd;
    IDeviceState& m_state;
    CUsbMeterDlg m_meter;
};

}  // namespace brev
