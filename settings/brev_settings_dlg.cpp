/*
 * Runs the settings window. On init it keeps the window unique by its title, sets up the glass
 * frame, the tab control and three links, and loads the first page's header picture.
 * PreTranslateMessage handles messages from other programs: it applies a header change queued in
 * PendingHeader, switches tabs on the agent's page requests, and raises the window when asked to
 * come forward. Painting draws the dialog background, then the header and footer pictures at fixed
 * places. Every point hit-tests as caption, so mouse input arrives as non-client messages; these
 * drag the window and, over the footer area, show a hand and open the donate address.
 */
#include "settings/brev_settings_dlg.h"

#include <QPainter>
#include <QWidget>

#include "common/glass/glass_frame.h"
#include "common/messages/program_messages.h"
#include "platform/ipc/peer_windows.h"
#include "platform/shell/url_opener.h"
#include "platform/window/find_window.h"
#include "settings/dialog_templates.h"
#include "settings/settings_page.h"
#include "settings/settings_texts.h"

namespace brev {

using namespace settings_ui;

namespace {

// RECT's right and bottom edges become a width and height: left 10 and right 30 give a width of
// 20.
QRect ToQRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

QPoint PointOf(LPARAM lParam) {
    // The coordinates are the low and high 16-bit words, read as signed so that points left of or
    // above the primary screen stay negative: 0xFFF6 gives -10.
    const auto v = static_cast<std::uintptr_t>(lParam);
    return {static_cast<std::int16_t>(LOWORD(v)), static_cast<std::int16_t>(HIWORD(v))};
}

// Page index of a page request from the agent, or -1.
int RequestedPage(UINT message) {
    // The indexes are tab positions handed to the tab control's SetCurFocus; any other message
    // gives -1 and falls through.
    switch (message) {
    case WM_SETTINGS_SHOW_APPEARANCE: return 1;
    case WM_SETTINGS_SHOW_ABOUT: return 7;
    case WM_SETTINGS_SHOW_HOME: return 0;
    default: return -1;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CBrevSettingsDlg, CTemplateDialog)
    ON_MESSAGE(WM_PAINT, &CBrevSettingsDlg::OnPaint)
    ON_COMMAND(IDC_APPLY, &CBrevSettingsDlg::OnApply)
    ON_MESSAGE(WM_NCHITTEST, &CBrevSettingsDlg::OnNcHitTest)
    ON_MESSAGE(WM_NCLBUTTONDOWN, &CBrevSettingsDlg::OnNcLButtonDown)
    ON_MESSAGE(WM_NCMOUSEMOVE, &CBrevSettingsDlg::OnNcMouseMove)
END_MESSAGE_MAP()

CBrevSettingsDlg::CBrevSettingsDlg(CBrevSettingsApp& app)
    : CTemplateDialog(app.Services().timers, kSettingsWindow), m_app(app), m_cTabCtrl(app, *this),
      m_homepageLink({app.Services().urls, app.Services().messageBox, app.Services().programName}),
      m_emailLink({app.Services().urls, app.Services().messageBox, app.Services().programName}),
      m_donateLink({app.Services().urls, app.Services().messageBox, app.Services().programName}) {}

CBrevSettingsDlg::~CBrevSettingsDlg() {
    // The pages' windows live inside this one's; they go first.
    for (int i = 0; i < CMyTabCtrl::kPageCount; ++i) m_cTabCtrl.Page(i).DestroyWindow();
    DestroyWindow();
}

// Any id other than the email and donate ids yields the homepage link.
CHyperLink& CBrevSettingsDlg::Link(int id) {
    if (id == IDC_EMAIL_LINK) return m_emailLink;
    if (id == IDC_DONATE_LINK) return m_donateLink;
    return m_homepageLink;
}

BOOL CBrevSettingsDlg::OnInitDialog() {
    SetWindowText(kSettingsTitle);
    // When another window answers to the title, this one asks it forward and closes itself with
    // IDCANCEL; if none is found, initialisation goes on.
    if (!IsReachableByTitle()) {
        // Another program's settings window took the title between the
        // start-up's look and now: it stays the one window.
        IPeerWindows& peers = m_app.Services().peers;
        if (HWND other = peers.FindWindowA(kDialogClass, kSettingsTitle)) {
            peers.PostMessageA(other, WM_SETTINGS_COME_FORWARD, 0, 0);
            EndDialog(IDCANCEL);
            return TRUE;
        }
    }
    // Controls are subclassed for glass only when the glass frame is enabled; otherwise they keep
    // their usual drawing.
    if (EnableDialogGlass(*this, m_app.Services().compositor)) {
        for (const int id : {1, 2, IDC_DONATE_LINK, IDC_EMAIL_LINK, IDC_HOMEPAGE_LINK, IDC_APPLY})
            SubclassForGlass(*this, id, kGlassAllClasses);
    }
    // Page 0's header shows before the tabs are set up.
    ShowHeaderImage(0);
    m_cTabCtrl.Init(IDC_TAB);
    m_homepageLink.SubclassDlgItem(IDC_HOMEPAGE_LINK, *this);
    m_homepageLink.SetLinkAddress(kHomepageAddress);
    m_emailLink.SubclassDlgItem(IDC_EMAIL_LINK, *this);
    m_emailLink.SetLinkAddress(kEmailAddress);
    m_donateLink.SubclassDlgItem(IDC_DONATE_LINK, *this);
    m_donateLink.SetLinkAddress(kDonateAddress);
    SetDlgItemFont(IDC_APPLY, m_app.m_pageFont);
    return TRUE;
}

void CBrevSettingsDlg::ShowHeaderImage(int page) {
    if (page < 0 || page >= CMyTabCtrl::kPageCount) return;
    // Out-of-range pages return above, so this index stays within the page count; the footer is
    // reloaded with every header.
    m_header = QImage(QString::fromStdString(m_app.InFolder(kHeaderImages[static_cast<std::size_t>(page)])));
    m_footer = QImage(QString::fromStdString(m_app.InFolder(kFooterImage)));
    m_nHeaderPage = page;
    // Counts each load, including reloads of the same page.
    ++m_nHeaderLoads;
    Invalidate();
}

BOOL CBrevSettingsDlg::PreTranslateMessage(MSG* msg) {
    // A header change queued in the shared PendingHeader flags is applied on the next message this
    // window pre-translates, and the flag is then cleared.
    if (PendingHeader::pending) {
        ShowHeaderImage(PendingHeader::index);
        PendingHeader::pending = false;
    }
    // An agent page request selects the tab and then simulates the click that shows it; the
    // message is consumed.
    if (const int page = RequestedPage(msg->message); page >= 0) {
        m_cTabCtrl.SetCurFocus(page);
        m_cTabCtrl.OnLButtonDown();
        return TRUE;
    }
    if (msg->message == WM_SETTINGS_COME_FORWARD) {
        BringToFront();
        return TRUE;
    }
    return CTemplateDialog::PreTranslateMessage(msg);
}

LRESULT CBrevSettingsDlg::OnPaint(WPARAM, LPARAM lParam) {
    const auto* ps = reinterpret_cast<const PAINTSTRUCT*>(lParam);
    // Missing paint data or a minimised window paints nothing.
    if (!ps || !ps->hdc || IsIconic()) return 0;
    QPainter& p = *ps->hdc;
    const QRect client = ToQRect(GetClientRect());
    const QRect inner = ToQRect(GetDlgItemRect(IDC_GLASS_MARKER));
    // The background fills the client area, with inner as the rectangle of the glass marker
    // control; the pictures are drawn over it at fixed positions.
    PaintDialogBackground(*this, p, client, inner);
    if (!m_header.isNull()) p.drawImage(kHeaderX, kHeaderY, m_header);
    if (!m_footer.isNull()) p.drawImage(kFooterX, kFooterY, m_footer);
    return 0;
}

void CBrevSettingsDlg::OnApply() {
    IPeerWindows& peers = m_app.Services().peers;
    // Reload is requested only if an agent window with its title is found; the window closes
    // either way, with IDCANCEL.
    if (HWND agent = FindWindowA(peers, nullptr, kAgentTitle)) PostMessageA(peers, agent, WM_AGENT_RELOAD, 0, 0);
    EndDialog(IDCANCEL);
}

// Every point answers as caption, so the whole surface drags the window and mouse input comes as
// non-client messages carrying screen coordinates.
LRESULT CBrevSettingsDlg::OnNcHitTest(WPARAM, LPARAM) { return HTCAPTION; }

BOOL CBrevSettingsDlg::InFooterArea(LPARAM screenPoint) const {
    const QWidget* face = Face();
    if (!face) return FALSE;
    const QPoint at = face->mapFromGlobal(PointOf(screenPoint));
    const RECT r = GetDlgItemRect(IDC_FOOTER_AREA);
    // The bounds are strict on every side, and the right and bottom edges lose one more pixel:
    // with left 10 and right 20, x counts only from 11 to 18.
    return at.x() > r.left && at.x() < r.right - 1 && at.y() > r.top && at.y() < r.bottom - 1 ? TRUE : FALSE;
}

LRESULT CBrevSettingsDlg::OnNcMouseMove(WPARAM wParam, LPARAM lParam) {
    if (InFooterArea(lParam)) {
        SetCursorShape(CursorShape::Hand);
        return 0;
    }
    // Outside the footer, default cursor handling runs.
    return DefWindowProc(WM_NCMOUSEMOVE, wParam, lParam);
}

LRESULT CBrevSettingsDlg::OnNcLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (InFooterArea(lParam)) {
        SetCursorShape(CursorShape::Hand);
        // The donate address opens on the press, and default handling still runs afterwards, so a
        // drag can start from the footer.
        m_app.Services().urls.ShellExecute(kDonateAddress);
    }
    return DefWindowProc(WM_NCLBUTTONDOWN, wParam, lParam);
}

}  // namespace brev
