#pragma once
// A popup host over the settings file: what a program's application object
// hands its popups when it needs nothing special. UseFade is read from the
// file on every call; the volume-display flag may be set from another thread
// (the sound server's callback) and is read and cleared on the UI thread.

#include <atomic>
#include <string>

#include "common/skin/popup_host.h"
#include "platform/layer/working_set.h"
#include "platform/msgbox/message_box.h"

namespace brev {

class CIni;

class SettingsPopupHost : public IPopupHost {
public:
    // `settings` is Settings.ini's store; `caption` the program's name for
    // message boxes. All references must outlive the host.
    SettingsPopupHost(const CIni& settings, IWorkingSet& workingSet, IMessageBox& messageBox, std::string caption);

    [[nodiscard]] BOOL UseFade() override;
    [[nodiscard]] ScreenChoice PopupScreen() override;
    [[nodiscard]] RECT GetAnchorRect() const override { return m_anchor; }
    void SetAnchorRect(const RECT& rect) override { m_anchor = rect; }
    [[nodiscard]] BOOL IsVolumeDisplayed() const override { return m_volumeDisplayed.load() ? TRUE : FALSE; }
    void ClearVolumeDisplay() override { m_volumeDisplayed.store(false); }
    void TrimWorkingSet() override { m_workingSet.Trim(); }
    int MessageBox(const std::string& text, UINT type) override;

    // Set on every volume change, from any thread.
    void SetVolumeDisplayed() { m_volumeDisplayed.store(true); }

private:
    const CIni& m_settings;
    IWorkingSet& m_workingSet;
    IMessageBox& m_messageBox;
    std::string m_caption;
    RECT m_anchor;
    std::atomic<bool> m_volumeDisplayed{false};
};

}  // namespace brev
