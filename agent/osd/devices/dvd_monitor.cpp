/*
 * Handles the CD/DVD popup and the door moves the hotkeys leave behind. A reload rebuilds the
 * background from the skin's CD section, and a notice shows it when NotifyDVD is 1. OnDoorAction
 * moves the named drive's door as its flag says. Each OnDoorCloseTick counts one second and closes
 * the door once the toggle is clear or the count reaches CD Auto Time. Closing resets the count,
 * clears all door state and stops the close timer.
 */
#include "agent/osd/devices/dvd_monitor.h"

#include <strings.h>

#include "agent/osd/volume/volume_reload.h"
#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "common/skin/skin_keys.h"

namespace brev {

BEGIN_MESSAGE_MAP(CDVDMonitor, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CDVDMonitor::OnOsdReload)
    ON_MESSAGE(WM_OSD_NOTIFY, &CDVDMonitor::OnOsdNotify)
END_MESSAGE_MAP()

int CdDriveIndex(const std::string& key) {
    // The key is compared without regard to case against each of the kCdDriveCount keys; no match,
    // an empty key included, gives -1.
    for (int n = 0; n < settings::kCdDriveCount; ++n) {
        if (::strcasecmp(key.c_str(), settings::CdDriveKey(n).c_str()) == 0) return n;
    }
    return -1;
}

CDVDMonitor::CDVDMonitor(const SkinContext& context, IOsdHost& osd, IDeviceState& state)
    : CSkinDialog(context), m_osd(osd), m_state(state) {}

BOOL CDVDMonitor::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_OSD_RELOAD);
    return TRUE;
}

LRESULT CDVDMonitor::OnOsdReload(WPARAM, LPARAM) {
    volume::ReloadBackground(*this, m_osd, m_state.Settings(), skin::kCdBack);
    return 0;
}

LRESULT CDVDMonitor::OnOsdNotify(WPARAM, LPARAM) {
    const int notify = m_state.Settings().ReadInt(settings::kSectionSettings, settings::kNotifyDVD,
                                                  settings::agent_default::kNotifyDVD);
    if (notify == 1) Show(true);
    return 0;
}

std::string CDVDMonitor::ActionDevice() const {
    const std::string key = m_state.CdActionKey();
    if (key.empty()) return {};
    // A key absent from [CD_Drives] gives an empty path, which the agent takes to mean the first
    // optical drive.
    return m_state.Profile().ReadString(settings::kSectionCdDrives, key.c_str(), "");
}

void CDVDMonitor::OnDoorAction() {
    const int drive = CdDriveIndex(m_state.CdActionKey());
    // The drive's flag picks open or close; a key that names no drive moves nothing.
    if (drive >= 0) m_state.MoveCdDoor(m_state.DoorFlag(drive), ActionDevice());
}

void CDVDMonitor::CloseDoor() {
    m_nDoorSeconds = 0;
    // The door state is cleared and the timer killed even when the key names no drive.
    if (CdDriveIndex(m_state.CdActionKey()) >= 0) m_state.MoveCdDoor(false, ActionDevice());
    m_state.ClearDoors();
    KillTimer(TIMER_DOOR_CLOSE);
}

void CDVDMonitor::OnDoorCloseTick() {
    ++m_nDoorSeconds;
    // A press since the door moved cleared the toggle: close now. One close
    // per tick: with "CD Auto Time" 0 the count just reset to 0 would match
    // it and send the drive a second close.
    if (!m_state.DoorToggle()) {
        CloseDoor();
        return;
    }
    const int autoTime =
        m_state.Profile().ReadInt(settings::kSectionSettings, settings::kCdAutoTime, settings::kCdAutoTimeDefault);
    // The test is equality, not at-least. With autoTime 0 the count is already 1 at the first tick
    // and never matches, so the door stays open until a press clears the toggle.
    if (m_nDoorSeconds == autoTime) CloseDoor();
}

}  // namespace brev
