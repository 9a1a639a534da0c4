#include "settings/appearance_dlg.h"

#include <array>

#include <QPainter>

#include "common/placement/placement.h"
#include "common/settings/settings.h"
#include "settings/dialog_templates.h"
#include "settings/settings_texts.h"

namespace brev {

using namespace settings_ui;
namespace keys = settings;

namespace {

struct PositionButton {
    int id;
    const char* key;
    const char* word;
    PopupPlace place;
};

// In the order the keys are written.
constexpr std::array<PositionButton, 5> kPositions = {{
    {IDC_POS_TOP_LEFT, keys::kPosTopLeft, keys::kPositionTopLeft, PopupPlace::TopLeft},
    {IDC_POS_TOP_RIGHT, keys::kPosTopRight, keys::kPositionTopRight, PopupPlace::TopRight},
    {IDC_POS_BOTTOM_LEFT, keys::kPosBottomLeft, keys::kPositionBottomLeft, PopupPlace::BottomLeft},
    {IDC_POS_BOTTOM_RIGHT, keys::kPosBottomRight, keys::kPositionBottomRight, PopupPlace::BottomRight},
    {IDC_POS_CENTER, keys::kPosCenter, keys::kPositionCenter, PopupPlace::Center},
}};

constexpr char kAboutSection[] = "About";

// The skin file's folder with its separator, then `value`; empty for an
// empty value; cut to 259 characters.
std::string SkinImagePath(const std::string& skinFile, const std::string& value) {
    if (value.empty()) return {};
    const auto slash = skinFile.find_last_of('/');
    std::string path = (slash == std::string::npos ? std::string() : skinFile.substr(0, slash + 1)) + value;
    if (path.size() > 259) path.resize(259);
    return path;
}

}  // namespace

BEGIN_MESSAGE_MAP(CApearenceDlg, CSettingsPage)
    ON_CONTROL(LBN_SELCHANGE, IDC_SKIN_LIST, &CApearenceDlg::OnSkinSelected)
    ON_CONTROL(BN_CLICKED, IDC_PLAY_SOUNDS, &CApearenceDlg::OnPlaySounds)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_POS_CENTER, IDC_POS_TOP_LEFT, &CApearenceDlg::OnPosition)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_POS_TOP_RIGHT, IDC_POS_TOP_RIGHT, &CApearenceDlg::OnPosition)
    ON_MESSAGE(WM_PAINT, &CApearenceDlg::OnPaint)
END_MESSAGE_MAP()

CApearenceDlg::CApearenceDlg(CBrevSettingsApp& app, CWnd* parent)
    : CSettingsPage(app, kAppearancePage, parent),
      m_website({app.Services().urls, app.Services().messageBox, app.Services().programName}),
      m_email({app.Services().urls, app.Services().messageBox, app.Services().programName}) {}

BOOL CApearenceDlg::OnInitDialog() {
    m_description.SubclassDlgItem(IDC_SKIN_DESCRIPTION, *this);
    m_website.SubclassDlgItem(IDC_SKIN_WEBSITE, *this);
    m_email.SubclassDlgItem(IDC_SKIN_EMAIL, *this);
    ListSkins();
    // The skin the agent shows, selected but not written: opening the page
    // changes nothing.
    const int selection = InitialSelection();
    if (selection >= 0) {
        GetListBox(IDC_SKIN_LIST).SetCurSel(selection);
        ShowSkin(selection);
    }
    CheckDlgButton(IDC_PLAY_SOUNDS, IsOn(keys::kPlaySoundsSwitch) ? BST_CHECKED : BST_UNCHECKED);
    // The agent places its popups by the Position word alone; with none
    // (or one naming no place) no button is the place in force.
    const PopupPlace place = PlaceOfWord(ReadString(keys::kPosition, keys::agent_default::kPosition));
    for (const PositionButton& p : kPositions) CheckDlgButton(p.id, p.place == place ? BST_CHECKED : BST_UNCHECKED);
    SetPageFont({IDC_SKINS_LABEL, IDC_PLAY_SOUNDS, IDC_PREVIEW_LABEL, IDC_POSITION_GROUP, IDC_ABOUT_SKIN_LABEL});
    return TRUE;
}

void CApearenceDlg::ListSkins() {
    // Name order, whatever order the folders give: the list reads the same
    // on every machine. The user's own skins stand among the shipped ones.
    std::vector<ListedSkinFile> skins = m_app.Paths().ListSkins(SkinKind::Agent);
    if (skins.size() > static_cast<std::size_t>(kMaxSkins)) skins.resize(static_cast<std::size_t>(kMaxSkins));
    CListBox list = GetListBox(IDC_SKIN_LIST);
    for (const ListedSkinFile& skin : skins) {
        list.AddString(skin.title);
        m_skinFiles.push_back(skin.fileName);
    }
}

int CApearenceDlg::InitialSelection() const {
    // The skin in use, by its name: SkinCurSel may number another skin
    // since skins came or went. With no name the agent shows the default
    // skin; a name no listed skin has is a skin the agent cannot show.
    std::string name = ReadString(keys::kSkinName);
    if (name.empty()) name = m_app.Paths().DefaultSkinFileName(SkinKind::Agent);
    for (std::size_t i = 0; i < m_skinFiles.size(); ++i)
        if (!name.empty() && m_skinFiles[i] == name) return static_cast<int>(i);
    return -1;
}

void CApearenceDlg::OnSkinSelected() {
    const int index = GetListBox(IDC_SKIN_LIST).GetCurSel();
    if (index < 0 || index >= static_cast<int>(m_skinFiles.size())) return;
    WriteString(keys::kSkinName, m_skinFiles[static_cast<std::size_t>(index)]);
    WriteInt(keys::kSkinCurSel, index);
    ShowSkin(index);
}

void CApearenceDlg::ShowSkin(int index) {
    m_nSelected = index;
    m_skinFile = m_skinFiles[static_cast<std::size_t>(index)];
    const std::string skinPath = m_app.Paths().SkinFile(SkinKind::Agent, m_skinFile);
    m_skin.SetFilePath(skinPath.c_str());

    m_description.SetSelectable(true);
    m_description.SetWindowText("");
    m_description.AppendLine(kSkinNamePrefix + m_skin.ReadString(kAboutSection, "Name", ""));
    m_description.AppendLine(kAuthorPrefix + m_skin.ReadString(kAboutSection, "Author", ""));
    m_description.AppendLine(kCommentPrefix + m_skin.ReadString(kAboutSection, "Comment", ""));

    m_previewPath = SkinImagePath(skinPath, m_skin.ReadString(kAboutSection, "Preview", ""));
    m_preview = m_previewPath.empty() ? QImage() : QImage(QString::fromStdString(m_previewPath));
    Invalidate();

    const std::string website = m_skin.ReadString(kAboutSection, "Website", "");
    m_website.EnableWindow(website.empty() ? FALSE : TRUE);
    if (!website.empty()) m_website.SetLinkAddress(website);
    const std::string email = m_skin.ReadString(kAboutSection, "Email", "");
    m_email.EnableWindow(email.empty() ? FALSE : TRUE);
    if (!email.empty()) m_email.SetLinkAddress("mailto:" + email);
}

void CApearenceDlg::OnPlaySounds() {
    WriteInt(keys::kPlaySounds, IsDlgButtonChecked(IDC_PLAY_SOUNDS) == BST_CHECKED ? 1 : 0);
}

void CApearenceDlg::OnPosition(UINT id) {
    const PositionButton* chosen = nullptr;
    for (const PositionButton& p : kPositions) {
        WriteInt(p.key, static_cast<UINT>(p.id) == id ? 1 : 0);
        if (static_cast<UINT>(p.id) == id) chosen = &p;
    }
    if (chosen) WriteString(keys::kPosition, chosen->word);
}

LRESULT CApearenceDlg::OnPaint(WPARAM wParam, LPARAM lParam) {
    DefWindowProc(WM_PAINT, wParam, lParam);
    const auto* ps = reinterpret_cast<const PAINTSTRUCT*>(lParam);
    if (!ps || !ps->hdc || IsIconic()) return 0;
    const RECT r = GetDlgItemRect(IDC_PREVIEW_FRAME);
    const QRect frame(r.left, r.top, r.right - r.left, r.bottom - r.top);
    QPainter& p = *ps->hdc;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_preview.isNull()) p.drawImage(frame, m_preview);
    // A hairline keeps the picture's edge, or the empty frame, in view.
    p.setPen(QColor(0, 0, 0, 60));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    p.restore();
    return 0;
}

}  // namespace brev
