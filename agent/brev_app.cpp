#include "agent/brev_app.h"


#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "agent/agent_texts.h"
#include "agent/brev_dlg.h"
#include "agent/first_settings.h"
#include "agent/power_action_table.h"
#include "common/messages/program_messages.h"
#include "common/paths/settings_folder.h"
#include "common/skin/skin_keys.h"
#include "common/skin/skin_path.h"
#include "common/version/os_name.h"
#include "platform/cdrom/cd_drives.h"
#include "platform/layer/working_set.h"
#include "platform/msgbox/message_box.h"
#include "platform/power/power_actions.h"
#include "platform/sound/sound_player.h"
#include "platform/window/find_window.h"
#include "common/paths/regular_file.h"

namespace brev {

namespace {

// Key names compare without regard to case, as the profile functions do.
bool CIniKeyEquals(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

CBrevApp::CBrevApp(AgentServices& services)
    : m_services(services),
      m_skinContext{services.timers, *this, services.layers, services.screen},
      m_popups(m_skinContext, *this, *this, *this, *this) {
    const std::string profile = settings::AgentProfilePath();
    if (!profile.empty()) m_profile.SetFilePath(profile.c_str());
}

CBrevApp::~CBrevApp() = default;

BOOL CBrevApp::PrepareStart() {
    // One agent per user: a second start finds the first one's hidden main
    // dialog and ends. There is no visible window to bring forward.
    if (FindWindowA(m_services.peers, kDialogClass, kAgentTitle)) return FALSE;
    if (!IsNTFamily()) {
        MessageBox(agent::kNotNtText, MB_OK);
        return FALSE;
    }
    DetectCdDrives(kDriveCdDvd);
    WriteFirstSettings(m_services.paths);
    NoteUnsavableSettings();
    const std::string settingsPath = m_services.paths.SettingsFile();
    if (paths::IsRegularFile(settingsPath)) m_settings.SetFilePath(settingsPath.c_str());
    LoadSkinFromSettings();
    return TRUE;
}

BOOL CBrevApp::InitInstance() {
    if (!PrepareStart()) return FALSE;
    CBrevDlg dlg(*this);
    SetMainWnd(&dlg);
    m_mainDlg = &dlg;
    dlg.DoModal();
    m_mainDlg = nullptr;
    SetMainWnd(nullptr);
    return FALSE;
}

void CBrevApp::NoteUnsavableSettings() {
    const std::string problem = SettingsFolderProblem(m_services.paths);
    if (problem.empty()) return;
    m_unsavedSettingsText = agent::kSettingsUnsavedHead + problem + agent::kSettingsUnsavedTail;
    // Standard error always; the box, where there is a desktop to show it
    // on, comes once the main dialog runs (CBrevDlg), so the agent's start
    // never waits for a click.
    std::fprintf(stderr, "%s: %s\n", m_services.programName.c_str(), m_unsavedSettingsText.c_str());
}

void CBrevApp::LoadSkinFromSettings() {
    // A settings file naming no skin (the meters wrote theirs first, or
    // there is none and none can be made) shows the default skin, as the
    // first start would have named it. A named skin that is gone leaves the
    // store as it is: no popups rather than another skin than the chosen.
    const std::string name = m_settings.ReadString(settings::kSectionSettings, settings::kSkinName);
    const std::string path = m_services.paths.ChosenSkinFile(SkinKind::Agent, name);
    if (!path.empty()) m_skin.SetFilePath(path.c_str());
}

void CBrevApp::DetectCdDrives(UINT types) {
    if (!(types & kDriveCdDvd)) return;
    const std::vector<std::string> drives = m_services.cdDrives.OpticalDrives();
    // The table holds exactly the drives present now: a drive seen at an
    // earlier start and gone since is not offered nor moved by its key.
    if (drives.empty()) {
        if (m_profile.HasSection(settings::kSectionCdDrives)) m_profile.RemoveSection(settings::kSectionCdDrives);
        return;
    }
    std::vector<std::string> stored;
    m_profile.ListKeyNames(settings::kSectionCdDrives, stored);
    for (const std::string& key : stored) {
        bool current = false;
        for (std::size_t n = 0; n < drives.size(); ++n)
            current = current || CIniKeyEquals(key, settings::CdDriveKey(static_cast<int>(n)));
        if (!current) m_profile.RemoveKey(settings::kSectionCdDrives, key.c_str());
    }
    // The profile's folder may not exist yet on a first start.
    std::error_code ec;
    std::filesystem::create_directories(settings::AgentProfileFolder(), ec);
    for (std::size_t n = 0; n < drives.size(); ++n) {
        m_profile.WriteString(settings::kSectionCdDrives, settings::CdDriveKey(static_cast<int>(n)).c_str(),
                              drives[n].c_str());
        if (n < m_cdDrives.size()) m_cdDrives[n] = drives[n];
    }
}

bool CBrevApp::DoorFlag(int drive) const {
    return drive >= 0 && drive < static_cast<int>(m_doorFlags.size()) && m_doorFlags[static_cast<std::size_t>(drive)];
}

void CBrevApp::ClearDoors() {
    m_doorFlags = {};
    m_bDoorToggle = false;
}

void CBrevApp::RunPowerAction() {
    const std::string action = m_settings.ReadString(settings::kSectionSettings, settings::kAction,
                                                     settings::agent_default::kAction);
    if (const std::optional<UINT> code = agent::PowerActionCode(action)) {
        PerformPowerAction(*code);
        return;
    }
    // A timer, not a wait: the popups go on fading out meanwhile.
    if (action == settings::kActionTurnOffMonitor && m_mainDlg) m_mainDlg->TurnMonitorOffSoon();
}

BOOL CBrevApp::PerformPowerAction(UINT code) {
    const std::optional<SystemPowerAction> action = agent::SystemActionFor(code);
    if (!action) return TRUE;
    return m_services.powerActions.Request(*action);
}

void CBrevApp::MoveCdDoor(bool open, const std::string& device) {
    // No drive named: the first optical drive, found now.
    std::string target = device;
    if (target.empty()) {
        const std::vector<std::string> drives = m_services.cdDrives.OpticalDrives();
        if (drives.empty()) return;
        target = drives.front();
    }
    m_services.cdDrives.MoveDoor(target, open);
}

std::string CBrevApp::BuildSkinPath(const char* section, const char* key) const {
    return skin::BuildSkinPath(m_skin, section, key);
}

void CBrevApp::PlaySkinSound(const char* name) {
    if (m_settings.ReadInt(settings::kSectionSettings, settings::kPlaySounds, settings::agent_default::kPlaySounds) != 1)
        return;
    const std::string path = BuildSkinPath(skin::kSound, name);
    if (paths::IsRegularFile(path)) m_services.sounds.PlayAsync(path);
}

ScreenChoice CBrevApp::PopupScreen() {
    // Read at every placement, like the Notify keys at every event.
    return ParseScreenChoice(
        m_settings.ReadString(settings::kSectionSettings, settings::kScreen, settings::agent_default::kScreen));
}

BOOL CBrevApp::UseFade() {
    return m_settings.ReadInt(settings::kSectionSettings, settings::kUseFade, settings::agent_default::kUseFade) != 0
               ? TRUE
               : FALSE;
}

RECT CBrevApp::GetAnchorRect() const { return m_anchorRect; }

void CBrevApp::SetAnchorRect(const RECT& rect) { m_anchorRect = rect; }

void CBrevApp::TrimWorkingSet() {
    // Giving pages back cannot fail in a way worth telling the user about
    // here, so the old failure message has nothing to report.
    m_services.workingSet.Trim();
}

int CBrevApp::MessageBox(const std::string& text, UINT type) {
    return m_services.messageBox.MessageBox(text, m_services.programName, type);
}

FadeSettings CBrevApp::Fade() const { return {m_nFadeSpeed, m_nAlpha, m_nShowTime}; }

int CBrevApp::SetWinPos() const {
    return m_settings.ReadInt(settings::kSectionSettings, settings::kSetWinPos, settings::agent_default::kSetWinPos);
}

}  // namespace brev
