#pragma once
// CUsbDlg: the USB Detection page: which kinds of hardware arriving or
// leaving show a popup, or all of them.

#include "settings/settings_page.h"

namespace brev {

class CUsbDlg final : public CSettingsPage {
public:
    CUsbDlg(CBrevSettingsApp& app, CWnd* parent);
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnKind(UINT id);
    void OnAll();
};

}  // namespace brev
