/*
 * Runs python3-dbusmock's logind template as a separate process on a private dbus-daemon, whose
 * address a program uses as its system bus. Start launches the mock with call logging and waits
 * until it answers a Ping; only then do the other setters work. Those setters configure it through
 * dbus-send calls that add sessions and replace methods. Calls and CallsOf read back the mock's
 * call log file. The destructor stops the mock.
 */
#include "tests/support/dbus/logind_mock.h"

#include <unistd.h>

#include <chrono>
#include <map>
#include <sstream>

namespace brev::test {

namespace {

// The logind bus name, object path and manager interface used for every dbus-send.
constexpr char kService[] = "org.freedesktop.login1";
constexpr char kPath[] = "/org/freedesktop/login1";
constexpr char kManager[] = "org.freedesktop.login1.Manager";

}  // namespace

LogindMock::~LogindMock() {
    if (m_mock) m_mock->Terminate();
}

// This fails at once if the private bus did not start. The "-l" option makes dbusmock write every
// call it receives to calls.log, and readiness is a Ping retried for up to 20 seconds.
bool LogindMock::Start() {
    if (!m_bus.started()) return false;
    // The system's python, where python3-dbusmock is installed.
    m_mock = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "logind", "-l",
                                 m_dir.file("calls.log")},
        std::map<std::string, std::string>{{"DBUS_SYSTEM_BUS_ADDRESS", m_bus.address()}}, m_dir.file("dbusmock.log"));
    return m_mock->started() &&
           WaitFor([&] { return Send({kPath, "org.freedesktop.DBus.Peer.Ping"}); }, std::chrono::seconds(20));
}

// The first argument is the object path and the second the interface.method. Each dbus-send gets
// 10 seconds, and only exit status 0 counts as success.
bool LogindMock::Send(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"dbus-send", "--system", "--print-reply", std::string("--dest=") + kService};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, {{"DBUS_SYSTEM_BUS_ADDRESS", m_bus.address()}}, nullptr, std::chrono::seconds(10)) == 0;
}

// Adds a session owned by this test process's uid. GetSessionByPID is then replaced to return that
// session's path for any pid, so id "c1" yields "/org/freedesktop/login1/session/c1".
bool LogindMock::AddOwnSession(const std::string& id) {
    const std::string uid = std::to_string(::getuid());
    const std::string path = std::string(kPath) + "/session/" + id;
    return Send({kPath, "org.freedesktop.DBus.Mock.AddSession", "string:" + id, "string:seat0", "uint32:" + uid,
                 "string:tester", "boolean:true"}) &&
           Send({kPath, "org.freedesktop.DBus.Mock.AddMethod", std::string("string:") + kManager,
                 "string:GetSessionByPID", "string:u", "string:o", "string:ret = '" + path + "'"});
}

// The method's output signature and code are both empty, so it returns nothing and does nothing;
// the call is still logged.
bool LogindMock::RecordBrightness(const std::string& id) {
    return Send({std::string(kPath) + "/session/" + id, "org.freedesktop.DBus.Mock.AddMethod",
                 "string:org.freedesktop.login1.Session", "string:SetBrightness", "string:ssu", "string:", "string:"});
}

// Replaces `method` with one that raises a D-Bus exception named `errorName`.
bool LogindMock::Refuse(const std::string& method, const std::string& inSignature, const std::string& errorName) {
    return Send({kPath, "org.freedesktop.DBus.Mock.AddMethod", std::string("string:") + kManager, "string:" + method,
                 "string:" + inSignature, "string:",
                 "string:raise dbus.exceptions.DBusException('refused by the test', name='" + errorName + "')"});
}

// Each log line loses everything up to its first space; lines without a space are skipped.
std::vector<std::string> LogindMock::Calls() const {
    std::vector<std::string> calls;
    std::istringstream log(ReadFile(m_dir.file("calls.log")));
    std::string line;
    while (std::getline(log, line)) {
        // "<time> Method args"
        const auto space = line.find(' ');
        if (space != std::string::npos) calls.push_back(line.substr(space + 1));
    }
    return calls;
}

std::vector<std::string> LogindMock::CallsOf(const std::string& method) const {
    std::vector<std::string> of;
    for (const std::string& call : Calls()) {
        // The call is kept on an exact name or the name followed by a space, so "SetBrightness"
        // does not match "SetBrightnessX ...".
        if (call == method || call.rfind(method + " ", 0) == 0) of.push_back(call);
    }
    return of;
}

}  // namespace brev::test
