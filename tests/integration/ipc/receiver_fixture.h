#pragma once
// A private socket folder and a running stand-in agent for one test.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/process/child_process.h"
#include "tests/support/process/scoped_env.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

struct Received {
    unsigned message = 0;
    long long wParam = 0;
    long long lParam = 0;
    long long ns = 0;
};

class ReceiverFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // Starts a receiver window titled `title`; waits until it listens.
    std::unique_ptr<ChildProcess> StartReceiver(const std::string& title = "Brev3.0");
    [[nodiscard]] std::vector<Received> ReadReceived() const;
    // Waits until `count` messages have arrived.
    bool WaitForReceived(std::size_t count) const;
    // Runs BrevVolCtrl with one argument string; its exit status.
    int RunVolCtrl(const std::vector<std::string>& args, std::string* output = nullptr) const;

    TempDir dir;
    // Every test gets its own socket folder, so nothing running on the
    // machine is reached and tests cannot see each other.
    ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", dir.path().c_str()};
    std::map<std::string, std::string> env;
    std::string logPath;
};

}  // namespace brev::test
