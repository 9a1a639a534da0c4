#pragma once
// CSkinDlg: the meters' skin chooser, run modally by "Change Skin...". It
// lists the files of "Meter Skins", shows the chosen one's description,
// preview and author links, and only on OK writes SkinName and SkinCurSel
// and points the program's meter skin store at the chosen file. Browsing
// and Cancel change nothing.

#include <QFont>
#include <QImage>

#include <string>
#include <vector>

#include "common/controls/history_edit.h"
#include "common/controls/hyperlink.h"
#include "common/dialog/template_dialog.h"
#include "common/ini/ini.h"

namespace brev {
class ICompositor;
class IUrlOpener;
}

namespace brev::meters {

class CBrevMetersApp;

struct SkinDlgServices {
    IUrlOpener& urls;
    const ICompositor& compositor;
    std::string donateAddress;  // link 1003
};

class CSkinDlg final : public CTemplateDialog {
public:
    CSkinDlg(CBrevMetersApp& app, SkinDlgServices services, CWnd* parent = nullptr);
    ~CSkinDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // What the chooser holds, for whoever looks.
    [[nodiscard]] const std::vector<std::string>& SkinFiles() const { return m_skinFiles; }
    [[nodiscard]] int SelectedIndex() const { return m_nSelected; }
    [[nodiscard]] const std::string& SelectedFile() const { return m_selectedFile; }
    [[nodiscard]] const std::string& PreviewPath() const { return m_previewPath; }
    [[nodiscard]] const QImage& Preview() const { return m_preview; }
    [[nodiscard]] const CIni& ShownSkin() const { return m_skin; }
    [[nodiscard]] const CHistoryEdit& Description() const { return m_description; }
    [[nodiscard]] CHyperLink& WebsiteLink() { return m_website; }
    [[nodiscard]] CHyperLink& EmailLink() { return m_email; }
    [[nodiscard]] CHyperLink& DonateLink() { return m_donate; }

    DECLARE_MESSAGE_MAP()

private:
    void ListSkins();
    // The entry to select at start, or -1 for none.
    [[nodiscard]] int InitialSelection() const;
    void OnSelChange();
    void ShowSkin(int index);
    void ShowNothing();
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);

    CBrevMetersApp& m_app;
    SkinDlgServices m_services;
    CIni m_skin;  // the file being shown
    QImage m_preview;
    int m_nSelected = -1;
    std::string m_selectedFile;
    std::string m_previewPath;
    std::vector<std::string> m_skinFiles;  // by list position
    QFont m_headingFont;
    CHistoryEdit m_description;
    CHyperLink m_website;
    CHyperLink m_email;
    CHyperLink m_donate;
};

}  // namespace brev::meters
