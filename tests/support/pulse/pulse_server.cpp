/*
 * Runs a private PulseAudio server for a test and drives it with pactl. Construction lays out a
 * runtime folder, a home and an ALSA configuration inside one temporary folder. Environment points
 * clients at them, and Start, Pactl, Run and Spawn all pass it on. The server process lives in one
 * ChildProcess, which Stop, Kill and Restart stop or replace, and the sink queries parse what
 * pactl prints. WaitWithEvents polls a condition while pumping this thread's events.
 */
#include "tests/support/pulse/pulse_server.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>

#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <regex>
#include <sstream>
#include <utility>

#include "platform/window/wnd.h"

namespace brev::test {

PulseServer::PulseServer() : PulseServer(Options{}) {}

// m_dir is declared before m_runtime and m_home, so it already exists when their paths are built
// from it.
PulseServer::PulseServer(Options options)
    : m_options(std::move(options)), m_runtime(m_dir.file("runtime")), m_home(m_dir.file("home")) {
    ::mkdir(m_runtime.c_str(), 0700);
    ::mkdir(m_home.c_str(), 0700);
    // ALSA's default device and mixer go to this server through the pulse plugin.
    WriteFile(m_home + "/.asoundrc", "pcm.!default { type pulse }\nctl.!default { type pulse }\n");
}

PulseServer::~PulseServer() { Stop(); }

std::string PulseServer::ServerAddress() const { return "unix:" + m_runtime + "/pulse/native"; }

std::map<std::string, std::string> PulseServer::Environment() const {
    // PULSE_SERVER names the same socket under the runtime folder that Start clears.
    return {{"XDG_RUNTIME_DIR", m_runtime},
            {"HOME", m_home},
            {"PULSE_SERVER", ServerAddress()},
            {"XDG_CONFIG_HOME", m_home + "/.config"}};
}

void PulseServer::ExportToThisProcess() const {
    for (const auto& [k, v] : Environment()) ::setenv(k.c_str(), v.c_str(), 1);
}

bool PulseServer::Start() {
    if (IsRunning()) return true;
    // A killed server leaves its socket and pid file behind.
    ::unlink((m_runtime + "/pulse/native").c_str());
    ::unlink((m_runtime + "/pulse/pid").c_str());
    // With one channel this reads "module-null-sink sink_name=test channels=1 channel_map=mono".
    const std::string sink = "module-null-sink sink_name=" + m_options.sinkName +
                             " channels=" + std::to_string(m_options.channels) +
                             (m_options.channels == 1 ? " channel_map=mono" : "");
    // -n skips the default configuration, so only the two modules given here are loaded. An exit
    // idle time of -1 keeps the server alive without clients, and auth-anonymous lets clients
    // connect without a cookie.
    m_process = ChildProcess({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=false",
                              "--log-target=stderr", "--load=" + sink,
                              "--load=module-native-protocol-unix auth-anonymous=1"},
                             Environment(), m_dir.file("pulseaudio.log"));
    if (!m_process.started()) return false;
    // Ready when a client gets an answer.
    return WaitFor([this] { return m_process.IsRunning() && Pactl({"info"}) == 0; }, std::chrono::seconds(15));
}

void PulseServer::Stop() { m_process.Terminate(); }

void PulseServer::Kill() {
    m_process.Kill(SIGKILL);
    // The wait reaps the old process, so the move assignment below finds nothing left to stop. If
    // the 5 seconds run out first, that assignment's Terminate stops it.
    m_process.Wait(std::chrono::seconds(5));
    m_process = ChildProcess();
}

bool PulseServer::Restart() {
    // Start removes a leftover socket and pid file, so Restart works after Kill too.
    Stop();
    return Start();
}

bool PulseServer::IsRunning() { return m_process.IsRunning(); }

int PulseServer::Pactl(const std::vector<std::string>& args, std::string* output) const {
    std::vector<std::string> argv{"pactl"};
    argv.insert(argv.end(), args.begin(), args.end());
    // Output holds standard error as well as standard output, since RunProgram logs both to one
    // file.
    return Run(argv, output);
}

int PulseServer::Run(const std::vector<std::string>& argv, std::string* output) const {
    // Each client run gets 10 seconds before it counts as failed with -1.
    return RunProgram(argv, Environment(), output, std::chrono::seconds(10));
}

ChildProcess PulseServer::Spawn(const std::vector<std::string>& argv) const {
    // Spawned clients all append to one clients.log in the server's folder.
    return ChildProcess(argv, Environment(), m_dir.file("clients.log"));
}

std::optional<std::vector<long>> PulseServer::SinkVolumes() const {
    std::string out;
    if (Pactl({"get-sink-volume", m_options.sinkName}, &out) != 0) return std::nullopt;
    // "Volume: front-left: 65536 / 100% / 0.00 dB,   front-right: ..."
    static const std::regex kChannel(R"(([a-z-]+): (\d+) /)");
    std::vector<long> raw;
    // Each match is one channel, in the order pactl prints them; group 2 is the raw figure before
    // the first slash, for example 65536 for 100%.
    for (auto it = std::sregex_iterator(out.begin(), out.end(), kChannel); it != std::sregex_iterator(); ++it) {
        raw.push_back(std::stol((*it)[2].str()));
    }
    if (raw.empty()) return std::nullopt;
    return raw;
}

std::optional<std::vector<int>> PulseServer::SinkPercentsShown() const {
    std::string out;
    if (Pactl({"get-sink-volume", m_options.sinkName}, &out) != 0) return std::nullopt;
    // "Volume: front-left: 45875 /  70% / -9.29 dB, ..."
    static const std::regex kChannel(R"(([a-z-]+): \d+ / +(\d+)% /)");
    std::vector<int> shown;
    // The percent follows padding blanks, hence " +" in the pattern: "45875 /  70%" gives 70.
    for (auto it = std::sregex_iterator(out.begin(), out.end(), kChannel); it != std::sregex_iterator(); ++it) {
        shown.push_back(std::stoi((*it)[2].str()));
    }
    if (shown.empty()) return std::nullopt;
    return shown;
}

std::optional<bool> PulseServer::SinkMuted() const {
    std::string out;
    if (Pactl({"get-sink-mute", m_options.sinkName}, &out) != 0) return std::nullopt;
    // Any other output gives nothing rather than a guess.
    if (out.find("Mute: yes") != std::string::npos) return true;
    if (out.find("Mute: no") != std::string::npos) return false;
    return std::nullopt;
}

bool PulseServer::SetSinkVolume(const std::vector<std::string>& perChannel) const {
    std::vector<std::string> args{"set-sink-volume", m_options.sinkName};
    args.insert(args.end(), perChannel.begin(), perChannel.end());
    return Pactl(args) == 0;
}

bool PulseServer::SetSinkMuted(bool muted) const {
    return Pactl({"set-sink-mute", m_options.sinkName, muted ? "1" : "0"}) == 0;
}

bool PulseServer::AddNullSink(const std::string& name, unsigned channels) {
    std::string index;
    // load-module prints the new module's index; the trailing newline and blanks are cut so the
    // index can be passed to unload-module.
    if (Pactl({"load-module", "module-null-sink", "sink_name=" + name, "channels=" + std::to_string(channels)},
              &index) != 0)
        return false;
    while (!index.empty() && std::isspace(static_cast<unsigned char>(index.back()))) index.pop_back();
    // Adding the same name again replaces its stored index.
    m_addedSinks[name] = index;
    return true;
}

bool PulseServer::RemoveNullSink(const std::string& name) {
    const auto it = m_addedSinks.find(name);
    if (it == m_addedSinks.end()) return false;
    // The entry is dropped even when unloading fails; the result reports that failure.
    const bool ok = Pactl({"unload-module", it->second}) == 0;
    m_addedSinks.erase(it);
    return ok;
}

int PulseServer::PercentOf(const std::string& sink) const {
    std::string out;
    if (Pactl({"get-sink-volume", sink}, &out) != 0) return -1;
    static const std::regex kFirst(R"([a-z-]+: \d+ / +(\d+)% /)");
    std::smatch m;
    // Only the first channel's percent is read; a failed pactl also gives -1.
    return std::regex_search(out, m, kFirst) ? std::stoi(m[1].str()) : -1;
}

int PulseServer::RecordStreamCount() const {
    std::string out;
    if (Pactl({"list", "short", "source-outputs"}, &out) != 0) return -1;
    int lines = 0;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // Counts non-empty lines, one per record stream in the short listing.
        if (!line.empty()) ++lines;
    }
    return lines;
}

// The server's own messages, since it logs to standard error and that goes to this file.
std::string PulseServer::Log() const { return ReadFile(m_dir.file("pulseaudio.log")); }

bool WaitWithEvents(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    return WaitFor(
        [&] {
            // Qt events run only when an application object exists; the condition is tested after
            // both pumps.
            if (QCoreApplication::instance()) QCoreApplication::processEvents();
            PumpPostedMessages();
            return condition();
        },
        timeout);
}

}  // namespace brev::test
