#pragma once
// A private PulseAudio server for tests: its own runtime folder and home in
// a temporary folder, a null sink called "test", and an ALSA configuration
// in that home that routes ALSA's default device and mixer to it, so the
// mixer path and amixer talk to the same server. Everything it starts is
// stopped by its destructor.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

class PulseServer {
public:
    struct Options {
        unsigned channels = 2;
        std::string sinkName = "test";
    };

    PulseServer();
    explicit PulseServer(Options options);
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Starts the server and waits until it answers; false when it does not.
    bool Start();
    void Stop();  // an orderly stop
    void Kill();  // a crash: no goodbye to its clients
    bool Restart();
    bool IsRunning();

    [[nodiscard]] const std::string& SinkName() const { return m_options.sinkName; }
    [[nodiscard]] std::string ServerAddress() const;
    [[nodiscard]] const std::string& Home() const { return m_home; }
    // The variables a client needs to find this server (and its ALSA set-up).
    [[nodiscard]] std::map<std::string, std::string> Environment() const;
    // Puts those variables into this process, for code under test that
    // reads them itself (libpulse, ALSA). Call before either is first used.
    void ExportToThisProcess() const;

    // pactl against this server; its exit status, output into `output`.
    int Pactl(const std::vector<std::string>& args, std::string* output = nullptr) const;
    // Runs another client program (amixer, paplay, ...) against this server.
    int Run(const std::vector<std::string>& argv, std::string* output = nullptr) const;
    ChildProcess Spawn(const std::vector<std::string>& argv) const;

    // The test sink's raw volume per channel (65536 = 100 %), or nothing.
    [[nodiscard]] std::optional<std::vector<long>> SinkVolumes() const;
    // The percent per channel as pactl prints it for the test sink.
    [[nodiscard]] std::optional<std::vector<int>> SinkPercentsShown() const;
    [[nodiscard]] std::optional<bool> SinkMuted() const;
    bool SetSinkVolume(const std::vector<std::string>& perChannel) const;  // "30%", "20000", ...
    bool SetSinkMuted(bool muted) const;
    // Another null sink beside the test sink (a second device to switch to);
    // TRUE once it is there. RemoveNullSink unloads it again.
    bool AddNullSink(const std::string& name, unsigned channels = 2);
    bool RemoveNullSink(const std::string& name);
    // The percent pactl prints for the first channel of any sink; -1 when
    // it prints none.
    [[nodiscard]] int PercentOf(const std::string& sink) const;
    // Record streams connected to the server (level meters among them).
    [[nodiscard]] int RecordStreamCount() const;

    [[nodiscard]] std::string Log() const;

private:
    Options m_options;
    TempDir m_dir;
    std::string m_runtime;
    std::string m_home;
    ChildProcess m_process;
    std::map<std::string, std::string> m_addedSinks;  // name -> module index
};

// Waits for `condition` while running this thread's Qt events and window
// messages, so notifiers, timers and posted messages are seen meanwhile.
bool WaitWithEvents(const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace brev::test
