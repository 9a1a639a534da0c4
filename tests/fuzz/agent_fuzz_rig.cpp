#include "tests/fuzz/agent_fuzz_rig.h"

#include <QGuiApplication>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/window/wnd.h"

namespace brev::fuzz {

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the fuzzer ends the process from inside its own loop,
    // and Qt torn down by the exit handlers before or after the windows that
    // still use it would crash on the way out.
    static QGuiApplication& app = *new QGuiApplication(argc, argv);
    (void)app;
}

AgentFuzzRig& SharedRig() {
    // Never destroyed, for the same reason as the application.
    static AgentFuzzRig& rig = *new AgentFuzzRig;
    return rig;
}

test::AgentRig& AgentFuzzRig::Agent() {
    if (m_rig && m_rig->dlg && m_rig->dlg->GetSafeHwnd() != nullptr) {
        ForgetLayerHistory();
        return *m_rig;
    }
    EnsureApplication();
    m_rig.reset();
    m_rig = std::make_unique<test::AgentRig>();
    m_rig->WriteSkin();
    m_rig->WriteSettings("[Settings]\nSkinName=Test.ini\n");
    if (!m_rig->Start()) std::abort();  // the fixture itself is broken
    Run(3000);                          // the start-up display ends
    return *m_rig;
}

void AgentFuzzRig::ForgetLayerHistory() {
    // The fake layers record every push with its surface, for tests that
    // look back at a fade; over thousands of inputs that record alone would
    // fill the fuzzer's memory limit. Only the picture on show is kept.
    for (const auto& record : m_rig->layers.created) {
        if (record->pushes.size() > 1) record->pushes.erase(record->pushes.begin(), record->pushes.end() - 1);
        record->moves.clear();
        record->zOrders.clear();
    }
}

void AgentFuzzRig::Run(std::uint64_t ms) {
    if (!m_rig) return;
    // Steps of 20 ms: each runs what the timers due in it posted, so a fade
    // still goes through its steps while an input costs little time.
    for (std::uint64_t t = 0; t < ms; t += 20) {
        QCoreApplication::processEvents();
        PumpPostedMessages();
        if (!m_rig->dlg || m_rig->dlg->GetSafeHwnd() == nullptr) return;
        m_rig->Tick(20);
    }
    QCoreApplication::processEvents();
    PumpPostedMessages();
}

std::string AgentFuzzRig::SocketPath() const {
    if (!m_rig) return {};
    const std::string folder = m_rig->dir.file("brevilune");
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    std::string found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string path = folder + "/" + e->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
            found = path;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace brev::fuzz
