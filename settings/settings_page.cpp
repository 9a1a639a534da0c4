/*
 * Gives the pages their shared plumbing: creation inside the tab widget with the application's
 * page background, [Settings] reads and writes through the application's store, the page font, and
 * spin setup and stepping. Pages read with these in OnInitDialog and write from their control
 * handlers.
 */
#include "settings/settings_page.h"

#include <algorithm>

#include <QPalette>
#include <QWidget>

#include "common/settings/settings.h"

namespace brev {

// The base dialog receives the application's timer service. The page keeps the application itself
// for its store, font and background colour.
CSettingsPage::CSettingsPage(CBrevSettingsApp& app, const DialogTemplate& dialogTemplate, CWnd* parent)
    : CTemplateDialog(app.Services().timers, dialogTemplate, parent), m_app(app) {}

BOOL CSettingsPage::CreatePage(QWidget* tabControl) {
    // If creation fails, the palette is left untouched and FALSE goes back to the tab control's
    // Init.
    if (!CreateIn(tabControl)) return FALSE;
    // Pages take the window colour; edits, lists and combo boxes keep their own.
    QPalette palette = Face()->palette();
    palette.setColor(QPalette::Window, m_app.m_pageBackground);
    Face()->setPalette(palette);
    return TRUE;
}

// Every read and write here uses the one [Settings] section, so keys from different pages share
// one namespace.
int CSettingsPage::ReadInt(const char* key, int defaultValue) const {
    return m_app.m_settings.ReadInt(settings::kSectionSettings, key, defaultValue);
}

std::string CSettingsPage::ReadString(const char* key, const char* defaultValue) const {
    return m_app.m_settings.ReadString(settings::kSectionSettings, key, defaultValue);
}

bool CSettingsPage::IsOn(const settings::SwitchKey& key) const { return settings::IsSwitchedOn(m_app.m_settings, key); }

void CSettingsPage::WriteInt(const char* key, int value) {
    m_app.m_settings.WriteInt(settings::kSectionSettings, key, value);
}

void CSettingsPage::WriteString(const char* key, const std::string& value) {
    m_app.m_settings.WriteString(settings::kSectionSettings, key, value.c_str());
}

// With no stored key, the spin's own default is shown and set.
void CSettingsPage::InitSpin(const SpinSetting& spin) { InitSpin(spin, ReadInt(spin.key, spin.defaultValue)); }

void CSettingsPage::InitSpin(const SpinSetting& spin, int value) {
    CSpinButtonCtrl arrows = GetSpinButtonCtrl(spin.spin);
    arrows.SetRange32(spin.lower, spin.upper);
    arrows.SetPos32(value);
    // The edit shows the stored value as it is, even outside the range.
    SetDlgItemInt(spin.edit, value);
}

void CSettingsPage::StepSpin(const SpinSetting& spin, const NMHDR* hdr) {
    const auto* step = reinterpret_cast<const NMUPDOWN*>(hdr);
    // The target is the control's position before the step plus the step, clamped to the range. At
    // 20 in 1..20, a step of +1 writes 20 again; at 25 outside the range, a step of -1 writes 20.
    const int target = std::clamp(step->iPos + step->iDelta, spin.lower, spin.upper);
    WriteInt(spin.key, target);
}

void CSettingsPage::SetPageFont(std::initializer_list<int> ids) {
    // Every listed control gets the one font the application holds.
    for (const int id : ids) SetDlgItemFont(id, m_app.m_pageFont);
}

}  // namespace brev
