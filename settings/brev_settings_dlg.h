#pragma once
// CBrevSettingsDlg: the settings window. A header picture per page above
// the tabs, the tabs with their pages, the footer picture and three links
// on the glass frame, and Apply, which asks the agent to reload and closes.
// The window can be dragged by any empty point of its surface.

#include <array>

#include <QImage>

#include "common/controls/hyperlink.h"
#include "common/dialog/template_dialog.h"
#include "settings/brev_settings_app.h"
#include "settings/my_tab_ctrl.h"

namespace brev {

class CBrevSettingsDlg final : public CTemplateDialog {
public:
    explicit CBrevSettingsDlg(CBrevSettingsApp& app);
    ~CBrevSettingsDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    [[nodiscard]] CMyTabCtrl& TabCtrl() { return m_cTabCtrl; }
    // The page whose header picture shows, and the pictures themselves.
    [[nodiscard]] int HeaderPage() const { return m_nHeaderPage; }
    [[nodiscard]] const QImage& HeaderImage() const { return m_header; }
    [[nodiscard]] const QImage& FooterImage() const { return m_footer; }
    [[nodiscard]] int HeaderLoads() const { return m_nHeaderLoads; }
    [[nodiscard]] CHyperLink& Link(int id);

    DECLARE_MESSAGE_MAP()

private:
    void ShowHeaderImage(int page);
    // TRUE when the screen point lies strictly inside the footer's area.
    [[nodiscard]] BOOL InFooterArea(LPARAM screenPoint) const;
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    void OnApply();
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcMouseMove(WPARAM wParam, LPARAM lParam);

    CBrevSettingsApp& m_app;
    CMyTabCtrl m_cTabCtrl;
    CHyperLink m_homepageLink;
    CHyperLink m_emailLink;
    CHyperLink m_donateLink;
    QImage m_header;
    QImage m_footer;
    int m_nHeaderPage = -1;
    int m_nHeaderLoads = 0;
};

}  // namespace brev
