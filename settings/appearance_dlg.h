#pragma once
// CApearenceDlg: the Appearance page. The installed skins with each one's
// description, preview and author links; skin sounds; where on the screen
// the popups stand.

#include <QImage>

#include <string>
#include <vector>

#include "common/controls/history_edit.h"
#include "common/controls/hyperlink.h"
#include "common/ini/ini.h"
#include "settings/settings_page.h"

namespace brev {

class CApearenceDlg final : public CSettingsPage {
public:
    CApearenceDlg(CBrevSettingsApp& app, CWnd* parent);
    BOOL OnInitDialog() override;

    // What the page holds, for whoever looks.
    [[nodiscard]] const std::vector<std::string>& SkinFiles() const { return m_skinFiles; }
    [[nodiscard]] const std::string& PreviewPath() const { return m_previewPath; }
    [[nodiscard]] const QImage& Preview() const { return m_preview; }
    [[nodiscard]] CHyperLink& WebsiteLink() { return m_website; }
    [[nodiscard]] CHyperLink& EmailLink() { return m_email; }
    [[nodiscard]] const CHistoryEdit& Description() const { return m_description; }

    DECLARE_MESSAGE_MAP()

private:
    void ListSkins();
    // The entry to select at start: the skin the agent shows (the one
    // SkinName names, or the default skin when it names none), else none (-1).
    [[nodiscard]] int InitialSelection() const;
    void OnSkinSelected();
    // Shows the entry's description and preview; writes nothing.
    void ShowSkin(int index);
    void OnPlaySounds();
    void OnPosition(UINT id);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);

    CIni m_skin;
    int m_nSelected = -1;
    CHistoryEdit m_description;
    CHyperLink m_website;
    CHyperLink m_email;
    std::string m_skinFile;
    std::vector<std::string> m_skinFiles;
    std::string m_previewPath;
    QImage m_preview;
};

}  // namespace brev
