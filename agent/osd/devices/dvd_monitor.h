#pragma once
// CDVDMonitor: the CD/DVD picture shown for the door hotkeys, and the place
// where the door really moves: at the end of the fade-in, with the door
// action the hotkeys left. A second timer then closes the door again after
// the profile's "CD Auto Time" seconds (0: never), or at the next tick once
// another press has cleared the door toggle.

#include "agent/osd/devices/device_state.h"
#include "agent/osd/osd_host.h"
#include "common/skin/skin_dialog.h"

namespace brev {

class CDVDMonitor : public CSkinDialog {
public:
    static constexpr UINT IDD = 136;

    CDVDMonitor(const SkinContext& context, IOsdHost& osd, IDeviceState& state);

    BOOL OnInitDialog() override;

    [[nodiscard]] int DoorSeconds() const { return m_nDoorSeconds; }
    [[nodiscard]] bool DoorActionPending() const { return m_bDoorAction; }

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    LRESULT OnOsdNotify(WPARAM, LPARAM);
    void OnDoorAction() override;
    void OnDoorCloseTick() override;

private:
    // The device path [CD_Drives] holds for the action key; empty when none.
    [[nodiscard]] std::string ActionDevice() const;
    void CloseDoor();

    IOsdHost& m_osd;
    IDeviceState& m_state;
};

// 0 to 4 for "CD Drive 0" to "CD Drive 4" (any letter case); -1 otherwise.
[[nodiscard]] int CdDriveIndex(const std::string& key);

}  // namespace brev
