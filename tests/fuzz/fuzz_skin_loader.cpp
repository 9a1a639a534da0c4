// A skin as a user may download it: any skin file, any picture bytes, any
// sound bytes, loaded by the agent's reload and shown by a volume change.
// Input: skin text, then "\x00\xff" and the picture's bytes, then "\x00\xff"
// and the sound's bytes.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "common/messages/program_messages.h"
#include "tests/fuzz/agent_fuzz_rig.h"

namespace {

void Write(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brev::fuzz::AgentFuzzRig& rig = brev::fuzz::SharedRig();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSeparator("\x00\xff", 2);
    const std::size_t first = input.find(kSeparator);
    const std::string_view skin = input.substr(0, first);
    std::string_view picture, sound;
    if (first != std::string_view::npos) {
        const std::string_view rest = input.substr(first + 2);
        const std::size_t second = rest.find(kSeparator);
        picture = rest.substr(0, second);
        if (second != std::string_view::npos) sound = rest.substr(second + 2);
    }

    brev::test::AgentRig& agent = rig.Agent();
    const std::string folder = agent.SkinFolder();
    Write(agent.dir.file("Skins/Test.ini"), skin);
    for (const char* name : {"back.png", "meter.png", "peak.png", "mute.png", "Tray/0.ico", "Tray/5.ico"})
        Write(folder + "/" + name, picture);
    Write(folder + "/change.wav", sound);

    agent.dlg->PostMessage(brev::WM_AGENT_RELOAD);
    rig.Run(50);
    if (!agent.dlg || agent.dlg->GetSafeHwnd() == nullptr) return 0;
    agent.DeviceReports(false, 0.55f);
    rig.Run(200);
    if (!agent.dlg || agent.dlg->GetSafeHwnd() == nullptr) return 0;
    agent.DeviceReports(true, 0.55f);
    rig.Run(3000);
    if (!agent.dlg || agent.dlg->GetSafeHwnd() == nullptr) return 0;
    agent.DeviceReports(false, 0.3f);
    rig.Run(3000);
    return 0;
}
