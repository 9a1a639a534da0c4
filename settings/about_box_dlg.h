#pragma once
// CAboutBoxDlg: the About page: name and version, a line on what the suite
// does, who makes it, and thanks. It writes nothing.

#include <QFont>
#include <QImage>

#include "common/controls/hyperlink.h"
#include "settings/settings_page.h"

namespace brev {

class CAboutBoxDlg final : public CSettingsPage {
public:
    CAboutBoxDlg(CBrevSettingsApp& app, CWnd* parent);
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);

    QFont m_titleFont;
    QFont m_textFont;
    CHyperLink m_developerLink;
    CHyperLink m_creditLink;
    QImage m_icon;
};

}  // namespace brev
