#pragma once
// The base of the eight pages: a child dialog of the tab control, drawn in
// the window colour, reading its values in OnInitDialog and writing each
// one to Settings.ini the moment its control changes.

#include "common/dialog/template_dialog.h"
#include "common/settings/settings.h"
#include "settings/brev_settings_app.h"
#include "settings/hotkey_rows.h"
#include "settings/spin_setting.h"

namespace brev {

class CSettingsPage : public CTemplateDialog {
public:
    CSettingsPage(CBrevSettingsApp& app, const DialogTemplate& dialogTemplate, CWnd* parent);

    // Creates the page hidden inside the tab control's widget.
    BOOL CreatePage(QWidget* tabControl);

protected:
    // [Settings] reads and writes through the application's store.
    [[nodiscard]] int ReadInt(const char* key, int defaultValue) const;
    [[nodiscard]] std::string ReadString(const char* key, const char* defaultValue = "") const;
    void WriteInt(const char* key, int value);
    void WriteString(const char* key, const std::string& value);
    // Whether the agent takes a switch key as on (its default when absent).
    [[nodiscard]] bool IsOn(const settings::SwitchKey& key) const;
    // The page font on the controls named.
    void SetPageFont(std::initializer_list<int> ids);
    // A spin setting: its range, and the stored value shown and set (or
    // `value`, where what is in force is kept elsewhere).
    void InitSpin(const SpinSetting& spin);
    void InitSpin(const SpinSetting& spin, int value);
    // An arrow step (UDN_DELTAPOS): the position it moves to, kept within
    // the range, is written and shown.
    void StepSpin(const SpinSetting& spin, const NMHDR* hdr);

    CBrevSettingsApp& m_app;
    // What the page's hotkey rows show (pages with rows only).
    ShownHotkeys m_shownHotkeys;
};

}  // namespace brev
