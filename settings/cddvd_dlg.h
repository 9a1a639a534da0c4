#pragma once
// CCDDVDDlg: the CD/DVD page: a door hotkey for each of up to five optical
// drives (the ones the agent found at its start, in its profile), and the
// time after which an opened door closes again.

#include <string>
#include <vector>

#include "settings/settings_page.h"

namespace brev {

class CCDDVDDlg final : public CSettingsPage {
public:
    CCDDVDDlg(CBrevSettingsApp& app, CWnd* parent);
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnTimeStep(NMHDR* hdr, LRESULT* result);
    void OnUpdateHotKeys();

    std::vector<std::string> m_drives;  // the drive of each row, in the agent's order
};

}  // namespace brev
