#pragma once
// CMonitorDlg: the Power Mode page: the power action, the idle time before
// it is carried out, and the hotkey that starts it.

#include "settings/settings_page.h"

namespace brev {

class IHotKeys;

class CMonitorDlg final : public CSettingsPage {
public:
    CMonitorDlg(CBrevSettingsApp& app, CWnd* parent);
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnIdleStep(NMHDR* hdr, LRESULT* result);
    void OnAction();
    void OnUpdateHotKey();
};

}  // namespace brev
