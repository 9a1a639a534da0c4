/*
 * Keeps the USB Detection check boxes and their [Settings] keys in step. OnInitDialog marks each
 * box from its switch key and disables the three kind boxes while "all" is marked. OnKind writes
 * one kind's key per click. OnAll writes the "all" key and, when it turns on, zeroes the three
 * kinds.
 */
#include "settings/usb_dlg.h"

#include "common/settings/settings.h"
#include "settings/dialog_templates.h"

namespace brev {

using namespace settings_ui;
namespace keys = settings;

namespace {

// Ids inside the click range other than these three map to null, and OnKind writes nothing for
// them.
const char* KeyOf(UINT id) {
    switch (id) {
    case IDC_HW_MEDIA: return keys::kHardwareMedia;
    case IDC_HW_NET: return keys::kHardwareNet;
    case IDC_HW_COM: return keys::kHardwareCom;
    default: return nullptr;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CUsbDlg, CSettingsPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_HW_MEDIA, IDC_HW_COM, &CUsbDlg::OnKind)
    ON_CONTROL(BN_CLICKED, IDC_HW_ALL, &CUsbDlg::OnAll)
END_MESSAGE_MAP()

CUsbDlg::CUsbDlg(CBrevSettingsApp& app, CWnd* parent) : CSettingsPage(app, kUsbPage, parent) {}

BOOL CUsbDlg::OnInitDialog() {
    const auto check = [this](const settings::SwitchKey& key) { return IsOn(key) ? BST_CHECKED : BST_UNCHECKED; };
    CheckDlgButton(IDC_HW_MEDIA, check(keys::kHardwareMediaSwitch));
    CheckDlgButton(IDC_HW_NET, check(keys::kHardwareNetSwitch));
    CheckDlgButton(IDC_HW_COM, check(keys::kHardwareComSwitch));
    CheckDlgButton(IDC_HW_ALL, check(keys::kHardwareAllSwitch));
    // The state is read back from the box just set, so the three kind boxes are enabled only when
    // the stored "all" switch is off.
    const BOOL filtered = IsDlgButtonChecked(IDC_HW_ALL) == BST_CHECKED ? FALSE : TRUE;
    for (const int id : {IDC_HW_MEDIA, IDC_HW_NET, IDC_HW_COM}) EnableDlgItem(id, filtered);
    SetPageFont({IDC_HW_GROUP, IDC_HW_ALL});
    return TRUE;
}

void CUsbDlg::OnKind(UINT id) {
    // The key receives 1 or 0 from the box's state after the click.
    if (const char* key = KeyOf(id)) WriteInt(key, IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED ? 1 : 0);
}

void CUsbDlg::OnAll() {
    const bool all = IsDlgButtonChecked(IDC_HW_ALL) == BST_CHECKED;
    for (const int id : {IDC_HW_MEDIA, IDC_HW_NET, IDC_HW_COM}) {
        EnableDlgItem(id, all ? FALSE : TRUE);
        // Off again: the three start over unmarked (nothing is written for
        // them; "all" wrote their 0 when it was checked).
        if (!all) CheckDlgButton(id, BST_UNCHECKED);
    }
    // Turning "all" on zeroes the three keys but leaves their boxes marked as they were, only
    // disabled.
    if (all) {
        WriteInt(keys::kHardwareMedia, 0);
        WriteInt(keys::kHardwareNet, 0);
        WriteInt(keys::kHardwareCom, 0);
    }
    // The "all" key is written last, after the kind keys it overrides.
    WriteInt(keys::kHardwareAll, all ? 1 : 0);
}

}  // namespace brev
