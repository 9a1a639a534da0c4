/*
 * Implements IPopupHost over Settings.ini. UseFade and PopupScreen read the file on each call. The
 * working set and message boxes are delegated to the injected objects, with the stored caption
 * added to every box.
 */
#include "common/skin/settings_popup_host.h"

#include <utility>

#include "common/ini/ini.h"
#include "common/settings/settings.h"

namespace brev {

SettingsPopupHost::SettingsPopupHost(const CIni& settings, IWorkingSet& workingSet, IMessageBox& messageBox,
                                     std::string caption)
    : m_settings(settings), m_workingSet(workingSet), m_messageBox(messageBox), m_caption(std::move(caption)) {}

BOOL SettingsPopupHost::UseFade() {
    // Any non-zero value is TRUE; an absent key reads as 1.
    return m_settings.ReadInt(settings::kSectionSettings, settings::kUseFade, settings::agent_default::kUseFade) != 0
               ? TRUE
               : FALSE;
}

ScreenChoice SettingsPopupHost::PopupScreen() {
    // An absent key reads as "Primary"; any unrecognised word also gives Primary.
    return ParseScreenChoice(
        m_settings.ReadString(settings::kSectionSettings, settings::kScreen, settings::agent_default::kScreen));
}

int SettingsPopupHost::MessageBox(const std::string& text, UINT type) {
    return m_messageBox.MessageBox(text, m_caption, type);
}

}  // namespace brev
