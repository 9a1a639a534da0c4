// Starting real programs without a shell.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/process/program_launcher.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {
namespace {

TEST(LauncherIntegrationTest, StartsProgramsFromTheOwnFolderFirstAndReportsMissingOnes) {
    TempDir dir;
    const std::string marker = dir.file("ran");
    const std::string script = dir.file("tool");
    // The script writes its first argument into the marker, so the marker's text shows what
    // argument the program received.
    WriteFile(script, "#!/bin/sh\necho \"$1\" > '" + marker + "'\n");
    ::chmod(script.c_str(), 0755);
    ProcessLauncher launcher(dir.path());
    // A bare name is looked up in the folder given to the launcher; like WinExec, any result above
    // 31 means the program started.
    EXPECT_GT(launcher.WinExec("tool first", SW_SHOWNORMAL), 31u);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(marker) == "first\n"; }));
    // Double quotes group the path, but the single quotes reach the script unchanged, so the
    // marker reads 'second' with its quotes.
    EXPECT_GT(launcher.WinExec("\"" + script + "\" 'second'", SW_SHOW), 31u);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(marker) == "'second'\n"; })) << "quotes other than double are plain text";
    EXPECT_EQ(launcher.WinExec("no-such-program-anywhere", SW_SHOW), kExecFileNotFound);
    EXPECT_EQ(launcher.WinExec("", SW_SHOW), kExecFileNotFound);
    EXPECT_EQ(launcher.WinExec(dir.file("missing/x"), SW_SHOW), kExecFileNotFound);
}

TEST(LauncherIntegrationTest, ShellSyntaxIsNotInterpreted) {
    TempDir dir;
    const std::string victim = dir.file("victim");
    WriteFile(victim, "keep");
    ProcessLauncher launcher(dir.path());
    // A shell would run rm and delete the victim; here echo only receives ";", "rm" and the path
    // as arguments.
    EXPECT_GT(launcher.WinExec("/bin/echo ; rm " + victim, SW_SHOW), 31u);
    EXPECT_EQ(ReadFile(victim), "keep");
}

}  // namespace
}  // namespace brev::test
