/*
 * Fills the About page when the dialog initialises: the version title and other texts go into
 * labels, bold fonts go onto them, two links get their addresses, and the application icon is
 * loaded from the program folder. The WM_PAINT handler lets default painting run first and then
 * draws that icon, scaled into the icon placeholder's rectangle. It relies on OnInitDialog having
 * loaded m_icon, and it draws nothing while the image is null.
 */
#include "settings/about_box_dlg.h"

#include <QPainter>

#include <string>

#include "common/version/suite_version.h"
#include "settings/dialog_templates.h"
#include "settings/settings_texts.h"

namespace brev {

using namespace settings_ui;

namespace {

// "Calibri Bold" with an em of `emPixels` and the given weight.
QFont CalibriBold(int emPixels, QFont::Weight weight) {
    // The first installed family in the list is used: Carlito, then Calibri, then DejaVu Sans.
    QFont font;
    font.setFamilies({QStringLiteral("Carlito"), QStringLiteral("Calibri"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(emPixels);
    font.setWeight(weight);
    return font;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAboutBoxDlg, CSettingsPage)
    ON_MESSAGE(WM_PAINT, &CAboutBoxDlg::OnPaint)
END_MESSAGE_MAP()

CAboutBoxDlg::CAboutBoxDlg(CBrevSettingsApp& app, CWnd* parent)
    : CSettingsPage(app, kAboutPage, parent),
      m_developerLink({app.Services().urls, app.Services().messageBox, app.Services().programName}),
      m_creditLink({app.Services().urls, app.Services().messageBox, app.Services().programName}) {}

BOOL CAboutBoxDlg::OnInitDialog() {
    // Heights 20 and 15 are cell heights; these are the matching em sizes.
    m_titleFont = CalibriBold(16, QFont::Bold);
    m_textFont = CalibriBold(12, QFont::Bold);
    // The title is the head text, the suite version and the tail text joined into one string.
    SetDlgItemText(IDC_ABOUT_TITLE, std::string(kAboutTitleHead) + SuiteVersion() + kAboutTitleTail);
    SetDlgItemText(IDC_ABOUT_SUBTITLE, kAboutSubtitle);
    SetDlgItemText(IDC_ABOUT_DEVELOPER, kAboutDeveloper);
    SetDlgItemText(IDC_ABOUT_DEVELOPER_LINK, kAboutDeveloperLink);
    const int credits[] = {IDC_ABOUT_CREDIT1, IDC_ABOUT_CREDIT2, IDC_ABOUT_CREDIT3, IDC_ABOUT_CREDIT4};
    // Each entry of kAboutCredits goes into the label at the same position in credits.
    for (std::size_t i = 0; i < kAboutCredits.size(); ++i) SetDlgItemText(credits[i], kAboutCredits[i]);
    SetDlgItemText(IDC_ABOUT_CREDIT_LINK, kAboutCreditLink);

    SetDlgItemFont(IDC_ABOUT_TITLE, m_titleFont);
    // Every text label except the title gets the smaller bold font; the two link controls are not
    // in this list.
    for (const int id : {IDC_ABOUT_SUBTITLE, IDC_ABOUT_DEVELOPER, IDC_ABOUT_THANKS, IDC_ABOUT_CREDIT4, IDC_ABOUT_CREDIT1,
                         IDC_ABOUT_CREDIT2, IDC_ABOUT_CREDIT3})
        SetDlgItemFont(id, m_textFont);

    // Each link is bound to its dialog control before its address is set.
    m_developerLink.SubclassDlgItem(IDC_ABOUT_DEVELOPER_LINK, *this);
    m_developerLink.SetLinkAddress(kHomepageAddress);
    m_creditLink.SubclassDlgItem(IDC_ABOUT_CREDIT_LINK, *this);
    m_creditLink.SetLinkAddress(kAboutCreditAddress);
    m_icon = QImage(QString::fromStdString(m_app.InFolder(kAppIconImage)));
    return TRUE;
}

LRESULT CAboutBoxDlg::OnPaint(WPARAM wParam, LPARAM lParam) {
    // Default painting runs first, so the page's background and controls lie under the icon.
    DefWindowProc(WM_PAINT, wParam, lParam);
    const auto* ps = reinterpret_cast<const PAINTSTRUCT*>(lParam);
    if (!ps || !ps->hdc || m_icon.isNull()) return 0;
    const RECT r = GetDlgItemRect(IDC_ABOUT_ICON);
    // save and restore keep the smoothing hint from carrying over into later painting with the
    // same painter.
    ps->hdc->save();
    ps->hdc->setRenderHint(QPainter::SmoothPixmapTransform);
    ps->hdc->drawImage(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), m_icon);
    ps->hdc->restore();
    return 0;
}

}  // namespace brev
