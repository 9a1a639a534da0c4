/*
 * Gives each test a temporary runtime folder, a receiver process that appends every message it
 * gets to a log, and helpers that parse that log and run the volume tool. The tool runs with the
 * same environment: empty DISPLAY and WAYLAND_DISPLAY values and Qt's offscreen platform. SetUp
 * must run first, since it fills logPath and env. WaitForReceived polls ReadReceived until the log
 * holds enough lines.
 */
#include "tests/integration/ipc/receiver_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace brev::test {

void ReceiverFixture::SetUp() {
    logPath = dir.file("received.log");
    env = {{"XDG_RUNTIME_DIR", dir.path()}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", "offscreen"}};
}

std::unique_ptr<ChildProcess> ReceiverFixture::StartReceiver(const std::string& title) {
    // Each receiver gets its own output file, so a second receiver in one test is not taken as
    // started because of the first one's "ready".
    const std::string out = dir.file("receiver-" + std::to_string(std::rand()) + ".out");
    auto p = std::make_unique<ChildProcess>(std::vector<std::string>{BREV_RECEIVER, "--title", title, "--log", logPath}, env, out);
    EXPECT_TRUE(p->started());
    EXPECT_TRUE(WaitFor([&] { return ReadFile(out).find("ready") != std::string::npos; })) << "receiver did not start";
    return p;
}

std::vector<Received> ReceiverFixture::ReadReceived() const {
    std::vector<Received> out;
    std::istringstream in(ReadFile(logPath));
    std::string line;
    while (std::getline(in, line)) {
        Received r;
        // Lines that do not parse into all four fields are skipped. For example, a half-written
        // "C050 10" gives 2 fields.
        if (std::sscanf(line.c_str(), "%X %lld %lld %lld", &r.message, &r.wParam, &r.lParam, &r.ns) == 4) out.push_back(r);
    }
    return out;
}

bool ReceiverFixture::WaitForReceived(std::size_t count) const {
    return WaitFor([&] { return ReadReceived().size() >= count; });
}

int ReceiverFixture::RunVolCtrl(const std::vector<std::string>& args, std::string* output) const {
    std::vector<std::string> argv{BREV_VOLCTRL};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, env, output);
}

}  // namespace brev::test
