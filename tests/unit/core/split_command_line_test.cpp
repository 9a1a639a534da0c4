// How a stored program command line is split without a shell.

#include <gtest/gtest.h>

#include "platform/process/program_launcher.h"

namespace brev {
namespace {

TEST(SplitCommandLineTest, BlanksSeparateAndQuotesGroup) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"", {}},
        {"pavucontrol", {"pavucontrol"}},
        {"  pavucontrol   --tab=3 ", {"pavucontrol", "--tab=3"}},
        {"\"/opt/My Mixer/mix\" -a", {"/opt/My Mixer/mix", "-a"}},
        {"mix \"\"", {"mix", ""}},
        {"mix ; rm -rf x", {"mix", ";", "rm", "-rf", "x"}},  // no shell: just words
        {"mix $(id)", {"mix", "$(id)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

}  // namespace
}  // namespace brev
