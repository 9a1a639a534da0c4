#pragma once
// The test StatusNotifierWatcher (status_notifier_watcher.py) on a private
// session bus, and what the tests ask of it: that it runs, and which item
// registered with it.

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "tests/support/dbus/session_bus.h"
#include "tests/support/process/child_process.h"

namespace brev::test {

class TestWatcher {
public:
    // Starts the watcher on `bus`, logging into `folder`.
    TestWatcher(const SessionBus& bus, const std::string& folder)
        : m_log(folder + "/watcher.log"),
          m_err(folder + "/watcher.err"),
          m_process({"/usr/bin/python3", BREV_WATCHER_SCRIPT, m_log}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}},
                    m_err) {}

    // Waits until it holds the watcher's name.
    [[nodiscard]] bool Ready() const {
        return WaitFor([&] { return ReadFile(m_log).find("ready") != std::string::npos; });
    }
    [[nodiscard]] std::string Errors() const { return ReadFile(m_err); }

    // Waits for an item to register: its bus name and object path.
    [[nodiscard]] std::optional<std::pair<std::string, std::string>> Item() const {
        std::string name;
        std::string path;
        WaitFor([&] {
            std::istringstream lines(ReadFile(m_log));
            for (std::string word; lines >> word;) {
                if (word == "registered") lines >> name >> path;
            }
            return !name.empty();
        });
        if (name.empty()) return std::nullopt;
        return std::make_pair(name, path);
    }

private:
    std::string m_log;
    std::string m_err;
    ChildProcess m_process;
};

}  // namespace brev::test
