#pragma once
// CMyTabCtrl: the eight tabs and their pages. A click on a tab shows its
// page and leaves a header request for the window, which serves it the next
// time a message passes its PreTranslateMessage.

#include <array>
#include <memory>

#include "platform/win/types.h"

namespace brev {

class CBrevSettingsApp;
class CSettingsPage;
class CTemplateDialog;

namespace detail {
class TabControlWidget;
}

// The header request: process-wide, written by the tab control, consumed by
// the window, both on the one user-interface thread.
struct PendingHeader {
    static inline int index = 0;
    static inline bool pending = false;
};

class CMyTabCtrl {
public:
    static constexpr int kPageCount = 8;
    static constexpr std::array<const char*, kPageCount> kTabTexts = {
        "Home", "Appearance", "Brightness", "Power Mode", "USB Detection", "CD/DVD", "Sound", "About"};

    // The pages are made here, as objects; their windows come with Init.
    CMyTabCtrl(CBrevSettingsApp& app, CTemplateDialog& owner);
    ~CMyTabCtrl();
    CMyTabCtrl(const CMyTabCtrl&) = delete;
    CMyTabCtrl& operator=(const CMyTabCtrl&) = delete;

    // Takes the template's tab control `id` of the owner, inserts the tabs,
    // creates every page, shows page 0 and lays the pages out.
    BOOL Init(int id);

    // The tab that has the focus; moving it shows nothing by itself.
    void SetCurFocus(int index);
    [[nodiscard]] int GetCurFocus() const;
    // A press on the tab control: shows the focused tab's page when it is
    // not the one shown, and leaves the header request in every case.
    void OnLButtonDown();
    // Ctrl+Tab / Ctrl+Page Down and Ctrl+Shift+Tab / Ctrl+Page Up: the next
    // or previous tab, as a click on it.
    void StepTab(int delta);

    [[nodiscard]] int ShownPage() const { return m_tabCurrent; }
    [[nodiscard]] CSettingsPage& Page(int index) const { return *m_Dialog[static_cast<std::size_t>(index)]; }
    // Tab `index` in the owner's client pixels.
    [[nodiscard]] RECT GetItemRect(int index) const;

private:
    void SetRectangle();

    CTemplateDialog& m_owner;
    std::array<std::unique_ptr<CSettingsPage>, kPageCount> m_Dialog;
    int m_tabCurrent = 0;
    int m_nNumberOfPages = kPageCount;
    detail::TabControlWidget* m_tab = nullptr;  // the owner's control
};

}  // namespace brev
