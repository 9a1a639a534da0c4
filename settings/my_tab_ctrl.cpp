/*
 * Holds the settings window's eight pages and switches between them. The constructor only makes
 * the page objects. Init must follow: it binds the owner's tab widget, adds the tabs and keyboard
 * shortcuts, creates every page inside the widget and lays them out. Tab presses and shortcuts
 * both end in OnLButtonDown, which swaps the shown page and leaves the PendingHeader request that
 * the owner serves later.
 */
#include "settings/my_tab_ctrl.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QShortcut>
#include <QTabBar>

#include "common/dialog/control_widgets.h"
#include "settings/about_box_dlg.h"
#include "settings/appearance_dlg.h"
#include "settings/brightness_dlg.h"
#include "settings/cddvd_dlg.h"
#include "settings/dialog_templates.h"
#include "settings/main_settings_dlg.h"
#include "settings/monitor_dlg.h"
#include "settings/usb_dlg.h"
#include "settings/volume_dlg.h"

namespace brev {

CMyTabCtrl::CMyTabCtrl(CBrevSettingsApp& app, CTemplateDialog& owner) : m_owner(owner) {
    using namespace settings_ui;
    // The slot index is the tab index: it must match the order of kTabTexts and of the header
    // images.
    m_Dialog[0] = std::make_unique<CMainSettingsDlg>(app, &owner);
    m_Dialog[1] = std::make_unique<CApearenceDlg>(app, &owner);
    m_Dialog[2] = std::make_unique<CBrightnessDlg>(app, &owner);
    m_Dialog[3] = std::make_unique<CMonitorDlg>(app, &owner);
    m_Dialog[4] = std::make_unique<CUsbDlg>(app, &owner);
    m_Dialog[5] = std::make_unique<CCDDVDDlg>(app, &owner);
    m_Dialog[6] = std::make_unique<CVolumeDlg>(app, &owner);
    m_Dialog[7] = std::make_unique<CAboutBoxDlg>(app, &owner);
}

CMyTabCtrl::~CMyTabCtrl() = default;

BOOL CMyTabCtrl::Init(int id) {
    // A control of any other kind casts to null, and Init fails before a tab or page exists.
    m_tab = dynamic_cast<detail::TabControlWidget*>(m_owner.GetDlgItem(id));
    if (!m_tab) return FALSE;
    for (const char* text : kTabTexts) m_tab->Bar()->addTab(QString::fromLatin1(text));
    m_tab->Bar()->setCurrentIndex(0);
    // These lambdas and the shortcuts' ones hold this, so this object is to outlive the tab widget
    // and the owner's window. The index is focused first so that OnLButtonDown reads the pressed
    // tab.
    m_tab->onTabPressed = [this](int index) {
        SetCurFocus(index);
        OnLButtonDown();
    };
    // The bar's size follows its tabs; let it settle before measuring.
    m_tab->resize(m_tab->size());
    QResizeEvent settle(m_tab->size(), m_tab->size());
    QCoreApplication::sendEvent(m_tab, &settle);

    // Keyboard users reach every page too.
    QWidget* window = m_owner.Face();
    // Qt can deliver Shift+Tab as Key_Backtab, so both forms are bound to step back.
    const std::pair<QKeyCombination, int> keys[] = {{Qt::CTRL | Qt::Key_Tab, +1},
                                                    {Qt::CTRL | Qt::Key_PageDown, +1},
                                                    {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
                                                    {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
                                                    {Qt::CTRL | Qt::Key_PageUp, -1}};
    for (const auto& [key, delta] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), window);  // owned by the window
        // With the window context, the keys work whichever child of the window has the focus.
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, [this, step = delta] { StepTab(step); });
    }

    m_tabCurrent = 0;
    // Each page is created hidden inside the tab widget, so the widget must be bound first.
    for (auto& page : m_Dialog) page->CreatePage(m_tab);
    m_Dialog[0]->ShowWindow(SW_SHOW);
    for (int i = 1; i < m_nNumberOfPages; ++i) m_Dialog[static_cast<std::size_t>(i)]->ShowWindow(SW_HIDE);
    SetRectangle();
    return TRUE;
}

void CMyTabCtrl::SetRectangle() {
    const QRect client = m_tab->rect();
    const QRect item = m_tab->ItemRect(0);
    const int x = item.left();
    // The page rectangle runs from (item.left, item.bottom + 2) to (client.right, client.bottom).
    // For example, client right 399 and bottom 299 with item left 2 and bottom 19 give 2, 21, 399,
    // 299.
    const int y = item.bottom() + 1 + 1;  // the row below the item's last one
    const RECT r{x, y, x + (client.right() + 1 - item.left() - 1), y + (client.bottom() + 1 - (item.bottom() + 1) - 2)};
    for (int i = 0; i < m_nNumberOfPages; ++i) {
        CSettingsPage& page = *m_Dialog[static_cast<std::size_t>(i)];
        page.MoveWindow(r);
        // Page 0 is raised above its overlapping siblings, and the shown and hidden states repeat
        // what Init set.
        if (i == 0) {
            page.Face()->raise();
            page.ShowWindow(SW_SHOW);
        } else {
            page.ShowWindow(SW_HIDE);
        }
    }
}

void CMyTabCtrl::SetCurFocus(int index) {
    // An index out of range, or any call before Init, changes nothing.
    if (m_tab && index >= 0 && index < m_nNumberOfPages) m_tab->Bar()->setCurrentIndex(index);
}

// Before Init this reports tab 0, which matches m_tabCurrent.
int CMyTabCtrl::GetCurFocus() const { return m_tab ? m_tab->Bar()->currentIndex() : 0; }

void CMyTabCtrl::OnLButtonDown() {
    const int focused = GetCurFocus();
    // The old page is hidden before the new one is shown, so only one page is visible at a time,
    // and the keyboard focus moves into the new page.
    if (focused != m_tabCurrent && focused >= 0 && focused < m_nNumberOfPages) {
        m_Dialog[static_cast<std::size_t>(m_tabCurrent)]->ShowWindow(SW_HIDE);
        m_tabCurrent = focused;
        m_Dialog[static_cast<std::size_t>(m_tabCurrent)]->ShowWindow(SW_SHOW);
        m_Dialog[static_cast<std::size_t>(m_tabCurrent)]->SetFocus();
    }
    // The request is set even when the tab did not change, so a press on the shown tab still asks
    // for its header.
    PendingHeader::index = focused;
    PendingHeader::pending = true;
    // The window serves the request from its PreTranslateMessage, which
    // sees posted messages only: give it one.
    m_owner.PostMessage(WM_NULL);
}

void CMyTabCtrl::StepTab(int delta) {
    // Adding the page count keeps the sum non-negative before the modulo. From tab 0 with -1 this
    // gives (0 - 1 + 8) % 8 = 7, and from tab 7 with +1 it gives 0.
    SetCurFocus((GetCurFocus() + delta + m_nNumberOfPages) % m_nNumberOfPages);
    OnLButtonDown();
}

RECT CMyTabCtrl::GetItemRect(int index) const {
    if (!m_tab) return {};
    // The rectangle is shifted by the widget's position, from the tab widget's own coordinates
    // into the owner's. Before Init it is empty.
    const QRect r = m_tab->ItemRect(index).translated(m_tab->pos());
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace brev
