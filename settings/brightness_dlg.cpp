/*
 * Drives the Brightness page: three hotkey rows, the per-press step spin, a trackbar from 5 to 255
 * for the default brightness, a restore button and the method list. The trackbar both previews and
 * stores. m_brightness, built from the brightness service, is first told the method and then
 * receives each level, while the level is also written under the default-brightness key. The
 * hotkeys read at init are kept in m_shownHotkeys, and the update button writes the rows against
 * them.
 */
#include "settings/brightness_dlg.h"

#include <array>

#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "settings/dialog_templates.h"
#include "settings/hotkey_rows.h"

namespace brev {

using namespace settings_ui;
namespace keys = settings;
namespace agent_default = settings::agent_default;

namespace {

// Three rows, one each for the BRIGHTUP, BRIGHTDN and BRIGHTDEF hotkeys, read and written together
// by the hotkey row helpers.
constexpr std::array<HotkeyRow, 3> kBrightnessKeyRows = {{
    {"BRIGHTUP", 1022, 1007, 1010, 1013, 1016, 1101, "BRIGHTUP MODIFIER", "BRIGHTUP HOTKEY"},
    {"BRIGHTDN", 1023, 1008, 1011, 1014, 1017, 1102, "BRIGHTDN MODIFIER", "BRIGHTDN HOTKEY"},
    {"BRIGHTDEF", 1024, 1009, 1012, 1015, 1018, 1103, "BRIGHTDEF MODIFIER", "BRIGHTDEF HOTKEY"},
}};

// The bounds 1 and 20 and the agent default go with the tick key to InitSpin and StepSpin.
constexpr SpinSetting kTick{IDC_BRIGHT_TICK, IDC_BRIGHT_TICK_SPIN, keys::kBrightTick, 1, 20, agent_default::kBrightTick};

constexpr int kDimmest = 5;
constexpr int kBrightest = 255;
constexpr int kUnchanged = 128;

// The method list, in its order.
struct MethodItem {
    BrightnessMethod method;
    const char* text;
};
// An index in this array is also the combo box index: OnInitDialog adds the texts in this order,
// and OnMethod maps the selection back through it.
constexpr std::array<MethodItem, 3> kMethods = {{
    {BrightnessMethod::Auto, "Auto"},
    {BrightnessMethod::Gamma, "Gamma ramp"},
    {BrightnessMethod::Backlight, "Backlight and DDC/CI"},
}};

// Falls back to the agent default when the key is absent; ParseBrightnessMethod turns the text
// into a method.
BrightnessMethod MethodIn(const CIni& settings) {
    return ParseBrightnessMethod(settings.ReadString(keys::kSectionSettings, keys::kBrightnessMethod,
                                                     agent_default::kBrightnessMethod));
}

}  // namespace

BEGIN_MESSAGE_MAP(CBrightnessDlg, CSettingsPage)
    ON_NOTIFY(UDN_DELTAPOS, IDC_BRIGHT_TICK_SPIN, &CBrightnessDlg::OnTickStep)
    ON_MESSAGE(WM_HSCROLL, &CBrightnessDlg::OnHScroll)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_BRIGHT_TRACKBAR, &CBrightnessDlg::OnReleased)
    ON_CONTROL(BN_CLICKED, IDC_BRIGHT_RESTORE, &CBrightnessDlg::OnRestoreDefault)
    ON_CONTROL(BN_CLICKED, IDC_UPDATE_HOTKEYS, &CBrightnessDlg::OnUpdateHotKeys)
    ON_CONTROL(CBN_SELCHANGE, IDC_BRIGHT_METHOD, &CBrightnessDlg::OnMethod)
END_MESSAGE_MAP()

CBrightnessDlg::CBrightnessDlg(CBrevSettingsApp& app, CWnd* parent)
    : CSettingsPage(app, kBrightnessPage, parent), m_brightness(app.Services().brightness) {}

BOOL CBrightnessDlg::OnInitDialog() {
    CSliderCtrl level = GetSliderCtrl(IDC_BRIGHT_TRACKBAR);
    // The range is set before the position, so the stored level is not clamped to the trackbar's
    // default range.
    level.SetRange(kDimmest, kBrightest);
    m_shownHotkeys = ReadHotkeyRows(*this, m_app.m_settings, kBrightnessKeyRows);
    InitSpin(kTick);
    level.SetPos(ReadInt(keys::kDefaultBrightness, agent_default::kDefaultBrightness));
    CComboBox methods = GetComboBox(IDC_BRIGHT_METHOD);
    for (const MethodItem& item : kMethods) methods.AddString(item.text);
    // The agent's reading of the key: unknown text is Auto there too.
    const BrightnessMethod method = MethodIn(m_app.m_settings);
    for (std::size_t i = 0; i < kMethods.size(); ++i)
        if (kMethods[i].method == method) methods.SetCurSel(static_cast<int>(i));
    // The preview uses the stored method from the start, before any selection change.
    m_brightness.Choose(method);
    SetPageFont({IDC_BRIGHT_HEADING, IDC_BRIGHT_TICK_LABEL, IDC_BRIGHT_GROUP, IDC_UPDATE_HOTKEYS});
    return TRUE;
}

void CBrightnessDlg::OnTickStep(NMHDR* hdr, LRESULT* result) {
    StepSpin(kTick, hdr);
    *result = 0;
}

LRESULT CBrightnessDlg::OnHScroll(WPARAM wParam, LPARAM lParam) {
    // Scroll messages from any other control are ignored.
    if (static_cast<int>(lParam) != IDC_BRIGHT_TRACKBAR) return 0;
    // While the thumb is dragged the screen follows; the release stores it.
    // A move by keyboard or by a click beside the thumb has no release, so
    // it is stored at once.
    if (LOWORD(wParam) == TB_THUMBTRACK) m_brightness.SetBrightness(static_cast<int>(HIWORD(wParam)));
    else ApplyAndWrite();
    return 0;
}

void CBrightnessDlg::OnReleased(NMHDR*, LRESULT* result) {
    ApplyAndWrite();
    *result = 0;
}

void CBrightnessDlg::OnRestoreDefault() {
    // Restore puts 128 on the screen, on the trackbar and in the store, in that order.
    m_brightness.SetBrightness(kUnchanged);
    GetSliderCtrl(IDC_BRIGHT_TRACKBAR).SetPos(kUnchanged);
    WriteInt(keys::kDefaultBrightness, kUnchanged);
}

void CBrightnessDlg::OnUpdateHotKeys() { WriteHotkeyRows(*this, m_app.m_settings, kBrightnessKeyRows, m_app.Services().hotkeys, m_shownHotkeys); }

void CBrightnessDlg::OnMethod() {
    const int index = GetComboBox(IDC_BRIGHT_METHOD).GetCurSel();
    // No selection (-1) or an index past the table leaves the stored method unchanged.
    if (index < 0 || static_cast<std::size_t>(index) >= kMethods.size()) return;
    const BrightnessMethod method = kMethods[static_cast<std::size_t>(index)].method;
    // The name is written first; Choose then switches the live preview to the new method.
    WriteString(keys::kBrightnessMethod, BrightnessMethodName(method));
    m_brightness.Choose(method);
}

void CBrightnessDlg::ApplyAndWrite() {
    // The level is read back from the trackbar rather than from the message, so the keyboard,
    // click and release paths all store the same value.
    const int level = GetSliderCtrl(IDC_BRIGHT_TRACKBAR).GetPos();
    m_brightness.SetBrightness(level);
    WriteInt(keys::kDefaultBrightness, level);
}

}  // namespace brev
