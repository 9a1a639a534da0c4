#pragma once
// CBatteryMonitor: the battery picture in the screen corner next to the
// notification area. The agent picks the picture (on line, off line, full,
// empty, no battery) before each notice; the popup fades in and out in steps
// of 10 and stays 3 seconds whatever the settings say.

#include "agent/osd/devices/device_state.h"
#include "agent/osd/osd_host.h"
#include "common/skin/skin_dialog.h"

namespace brev {

inline constexpr int kBatteryFadeStep = 10;
inline constexpr int kBatteryStayTicks = 30;

class CBatteryMonitor : public CSkinDialog {
public:
    static constexpr UINT IDD = 148;

    CBatteryMonitor(const SkinContext& context, IOsdHost& osd, IDeviceState& state);

    BOOL OnInitDialog() override;

    // The skin's [Battery] picture under `key` (Image_AC, Image_Online, ...),
    // rendered.
    void SetBatteryImage(const char* key);

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    LRESULT OnOsdNotify(WPARAM, LPARAM);

private:
    IOsdHost& m_osd;
    IDeviceState& m_state;
};

// The corner nearest the notification area for a taskbar edge.
[[nodiscard]] const char* BatteryCorner(TaskbarEdge edge);

}  // namespace brev
