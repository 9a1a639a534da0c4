#include "volctrl/volctrl_app.h"

#include "common/messages/hotkey_ids.h"
#include "common/messages/program_messages.h"
#include "volctrl/volume_command.h"

namespace brev {

std::string KeyNameProblemText(const std::string& name) {
    std::string text = name.empty() ? std::string("-KEY needs the name of a hotkey.")
                                    : "No hotkey is named \"" + name + "\".";
    text += "\n\nThe names are (in any letter case):";
    const char* separator = "\n";
    for (const HotKeyRow& row : kHotKeyTable) {
        text += separator;
        text += row.action;
        separator = ", ";
    }
    return text + ".";
}

CBrevVolCtrlApp::CBrevVolCtrlApp(IPeerWindows& windows, IMessageBox& box, std::string caption, std::string commandLine)
    : m_lpCmdLine(std::move(commandLine)), m_windows(windows), m_box(box), m_caption(std::move(caption)) {}

BOOL CBrevVolCtrlApp::InitInstance() {
    // The agent is looked for before the command is read, so even a request
    // for help says when the agent is not running.
    HWND agent = m_windows.FindWindowA(nullptr, kAgentTitle);
    if (!agent) {
        m_box.MessageBox(kAgentNotFoundText, m_caption, MB_OK);
        return FALSE;
    }
    const VolumeCommand cmd = ParseVolumeCommand(m_lpCmdLine);
    const auto level = static_cast<WPARAM>(static_cast<std::intptr_t>(cmd.value));
    const bool volumeSwitch = cmd.switchWord == "-VU" || cmd.switchWord == "-VD";
    // A level no volume can have is refused, as the agent refuses -5: nothing
    // changes, and the command still counts as done.
    if (volumeSwitch && cmd.valueOutOfRange) return TRUE;
    if (cmd.switchWord == "-VU") return m_windows.PostMessageA(agent, WM_AGENT_VOLUME_UP, level, 0);
    if (cmd.switchWord == "-VD") return m_windows.PostMessageA(agent, WM_AGENT_VOLUME_DOWN, level, 0);
    if (cmd.switchWord == "-VM") return m_windows.PostMessageA(agent, WM_AGENT_MUTE, 0, 0);
    if (cmd.switchWord == "-VUM") return m_windows.PostMessageA(agent, WM_AGENT_UNMUTE, 0, 0);
    if (cmd.switchWord == "-KEY") {
        // The agent hears what a press of that hotkey sends it, so it acts
        // as for the key, whichever desktop bound the command.
        const std::optional<int> id = HotKeyIdByName(cmd.argument);
        if (!id) {
            m_box.MessageBox(KeyNameProblemText(cmd.argument), m_caption, MB_OK);
            return FALSE;
        }
        return m_windows.PostMessageA(agent, WM_HOTKEY, static_cast<WPARAM>(static_cast<UINT>(*id)), 0);
    }
    if (cmd.switchWord == "-HELP") {
        m_box.MessageBox(kVolCtrlHelpText, m_caption, MB_OK);
        return TRUE;
    }
    if (cmd.switchWord.empty()) m_box.MessageBox(kVolCtrlHelpText, m_caption, MB_OK);
    return FALSE;
}

}  // namespace brev
