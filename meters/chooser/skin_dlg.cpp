/*
 * Lists the meter skin files in a drop-down, shows the selected file's description, preview
 * picture and author links, and records the pick in settings only when OK is pressed. Position i
 * in the list and entry i of m_skinFiles name the same file, and every selection path goes through
 * ShowSkin or ShowNothing so the shown fields stay in step. Browsing repoints only the chooser's
 * own m_skin store. OnOK writes the file name and list index, then asks the app to reload its
 * meter skin path.
 */
#include "meters/chooser/skin_dlg.h"

#include <QPainter>
#include <QWidget>

#include "common/glass/glass_frame.h"
#include "common/settings/settings.h"
#include "common/skin/skin_values.h"
#include "meters/brev_meters_app.h"
#include "meters/chooser/chooser_icons.h"
#include "meters/chooser/skin_dlg_template.h"
#include "meters/skin/meter_skin_keys.h"

namespace brev::meters {

namespace {

constexpr const char* kSection = settings::kSectionMeterSettings;

// Turns edge coordinates into position plus size: left 10, top 20, right 50, bottom 60 gives a
// rectangle at (10, 20) that is 40 by 40.
QRect ToQRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Calibri comes first, with the dialog's own family as the fallback when Calibri is missing; used
// at 15 px bold for the two section labels.
QFont HeadingFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Calibri"), CTemplateDialog::DialogFont().family()});
    font.setPixelSize(15);
    font.setWeight(QFont::Bold);
    return font;
}

// All three links share one URL opener, message box and program name.
LinkServices LinkServicesOf(CBrevMetersApp& app, IUrlOpener& urls) {
    return {urls, app.Services().messageBox, app.Services().programName};
}

}  // namespace

BEGIN_MESSAGE_MAP(CSkinDlg, CTemplateDialog)
    ON_MESSAGE(WM_PAINT, &CSkinDlg::OnPaint)
    ON_MESSAGE(WM_NCHITTEST, &CSkinDlg::OnNcHitTest)
    ON_CONTROL(CBN_SELCHANGE, IDC_SKIN_LIST, &CSkinDlg::OnSelChange)
END_MESSAGE_MAP()

CSkinDlg::CSkinDlg(CBrevMetersApp& app, SkinDlgServices services, CWnd* parent)
    : CTemplateDialog(app.Services().timers, kSkinDlg, parent),
      m_app(app),
      m_services(std::move(services)),
      m_headingFont(HeadingFont()),
      m_website(LinkServicesOf(app, m_services.urls)),
      m_email(LinkServicesOf(app, m_services.urls)),
      m_donate(LinkServicesOf(app, m_services.urls)) {}

CSkinDlg::~CSkinDlg() { DestroyWindow(); }

BOOL CSkinDlg::OnInitDialog() {
    SetWindowText(kSkinDlg.caption);
    // Only with glass enabled are the OK and Cancel buttons (ids 1 and 2), the preview and the
    // donate link subclassed to draw on it.
    if (EnableDialogGlass(*this, m_services.compositor)) {
        // The controls that stand on the glass margins.
        for (const int id : {1, 2, IDC_PREVIEW_FRAME, IDC_PREVIEW_LABEL, IDC_DONATE_LINK})
            SubclassForGlass(*this, id, kGlassAllClasses);
    }
    SetDlgItemFont(IDC_SELECT_LABEL, m_headingFont);
    SetDlgItemFont(IDC_ABOUT_LABEL, m_headingFont);
    m_description.SubclassDlgItem(IDC_SKIN_DESCRIPTION, *this);
    m_website.SubclassDlgItem(IDC_SKIN_WEBSITE, *this);
    m_email.SubclassDlgItem(IDC_SKIN_EMAIL, *this);
    m_donate.SubclassDlgItem(IDC_DONATE_LINK, *this);

    // The store starts on the skin now in use; ShowSkin repoints it whenever the selection
    // changes.
    m_skin.SetFilePath(m_app.m_meterSkin.GetFilePath().c_str());
    ListSkins();
    const int index = InitialSelection();
    GetComboBox(IDC_SKIN_LIST).SetCurSel(index);
    // A result of -1 leaves the list empty-selected, so every shown field is cleared.
    if (index >= 0) ShowSkin(index);
    else ShowNothing();
    // With an empty address the donate link keeps whatever it had when subclassed.
    if (!m_services.donateAddress.empty()) m_donate.SetLinkAddress(m_services.donateAddress);
    return TRUE;
}

void CSkinDlg::ListSkins() {
    CComboBox list = GetComboBox(IDC_SKIN_LIST);
    // The shipped skins and the user's own, in name order.
    for (const ListedSkinFile& skin : m_app.Services().paths.ListSkins(SkinKind::Meter)) {
        // The title is added and its file name pushed in the same step, which keeps list position
        // and vector index matched.
        list.AddString(skin.title);
        m_skinFiles.push_back(skin.fileName);
    }
}

int CSkinDlg::InitialSelection() const {
    // The skin in use wins: with skins added or removed since SkinCurSel was
    // written, its number names another skin, and OK would switch to it.
    // Before any choice the meters show the default skin: it is the one in use.
    std::string name = m_app.m_settings.ReadString(kSection, kSkinName, "");
    // With no SkinName written, the default skin file is looked for; if that name is empty too,
    // nothing matches by name.
    if (name.empty()) name = m_app.Services().paths.DefaultSkinFileName(SkinKind::Meter);
    for (std::size_t i = 0; i < m_skinFiles.size(); ++i)
        if (!name.empty() && m_skinFiles[i] == name) return static_cast<int>(i);
    // The stored index is kept only inside the list's range: with 5 files, a stored 7 gives -1.
    const int stored = m_app.m_settings.ReadInt(kSection, kSkinCurSel, meter_default::kSkinCurSel);
    return stored >= 0 && stored < static_cast<int>(m_skinFiles.size()) ? stored : -1;
}

void CSkinDlg::OnSelChange() {
    const int index = GetComboBox(IDC_SKIN_LIST).GetCurSel();
    // GetCurSel reports a negative value when nothing is selected, which is ignored here.
    if (index < 0 || index >= static_cast<int>(m_skinFiles.size())) return;
    ShowSkin(index);
}

void CSkinDlg::ShowSkin(int index) {
    m_nSelected = index;
    m_selectedFile = m_skinFiles[static_cast<std::size_t>(index)];
    // Only the chooser's own store follows the list; Settings.ini waits for OK.
    m_skin.SetFilePath(m_app.Services().paths.SkinFile(SkinKind::Meter, m_selectedFile).c_str());
    const skin::SkinDescription about = skin::ReadSkinDescription(m_skin);

    m_description.SetSelectable(true);
    m_description.SetWindowText("");
    m_description.AppendLine(about.NameLine());
    m_description.AppendLine(about.AuthorLine());
    m_description.AppendLine(about.CommentLine());

    m_previewPath = about.preview;
    // A path that fails to load still yields a null image, and OnPaint then draws only the empty
    // frame's hairline.
    m_preview = m_previewPath.empty() ? QImage() : QImage(QString::fromStdString(m_previewPath));
    Invalidate();

    m_website.EnableWindow(about.HasWebsite() ? TRUE : FALSE);
    // The link's address is only replaced when present, and a disabled link keeps its old address.
    if (about.HasWebsite()) m_website.SetLinkAddress(about.website);
    m_email.EnableWindow(about.HasEmail() ? TRUE : FALSE);
    if (about.HasEmail()) m_email.SetLinkAddress(about.MailtoLink());
}

void CSkinDlg::ShowNothing() {
    m_nSelected = -1;
    m_selectedFile.clear();
    m_previewPath.clear();
    m_preview = QImage();
    m_description.SetWindowText("");
    m_website.EnableWindow(FALSE);
    m_email.EnableWindow(FALSE);
    Invalidate();
}

void CSkinDlg::OnOK() {
    if (m_nSelected < 0 || m_selectedFile.empty()) {
        // Nothing chosen: no name to write, nothing to reload.
        EndDialog(IDCANCEL);
        return;
    }
    m_app.m_settings.WriteString(kSection, kSkinName, m_selectedFile.c_str());
    m_app.m_settings.WriteInt(kSection, kSkinCurSel, m_nSelected);
    // Runs after both writes, so the app reads the newly written SkinName.
    m_app.LoadMeterSkinPath();
    EndDialog(IDOK);
}

LRESULT CSkinDlg::OnPaint(WPARAM, LPARAM lParam) {
    const auto* ps = reinterpret_cast<const PAINTSTRUCT*>(lParam);
    if (!ps || !ps->hdc || IsIconic()) return 0;
    QPainter& p = *ps->hdc;
    const QRect client = ToQRect(GetClientRect());
    // The hidden group box marks the area the background painter keeps out of the glass.
    const QRect inner = ToQRect(GetDlgItemRect(IDC_GLASS_MARKER));
    PaintDialogBackground(*this, p, client, inner);

    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect frame = ToQRect(GetDlgItemRect(IDC_PREVIEW_FRAME));
    if (!m_preview.isNull()) p.drawImage(frame, m_preview);
    // A hairline keeps the picture's edge, or the empty frame, in view.
    p.setPen(QColor(0, 0, 0, 60));
    p.setBrush(Qt::NoBrush);
    // Pulling in the right and bottom edges by one pixel keeps the 1-pixel outline inside the
    // frame's rectangle.
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    // The icon places are in dialog units and are turned into pixels through the dialog's base
    // units.
    p.drawImage(ToQRect(MapDialogRect(kThemeIconPlace, BaseUnits())), ThemeIcon());
    p.drawImage(ToQRect(MapDialogRect(kAboutIconPlace, BaseUnits())), AboutIcon());
    p.restore();
    return 0;
}

// Every hit test answers caption, so a press on the dialog's surface drags the window.
LRESULT CSkinDlg::OnNcHitTest(WPARAM, LPARAM) { return HTCAPTION; }

}  // namespace brev::meters
