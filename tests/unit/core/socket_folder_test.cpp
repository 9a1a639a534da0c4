// Where the programs' sockets meet, and what makes a folder unfit for them.

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/ipc/socket_folder.h"
#include "tests/support/process/scoped_env.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {
namespace {

using ipc::FolderPlaces;
using ipc::FolderProblem;
using ipc::OpenSocketFolder;

// Gives the permission bits, including setuid, setgid and sticky, of the path itself rather than a
// link's target, or 0 when lstat fails. A folder made 0700 gives 0700.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777u : 0u;
}

struct FolderChoiceTest : ::testing::Test {
    TempDir dir;
    // The runtime folder is left empty, and the other three paths point into the temp dir without
    // being created, so each test makes only what it needs.
    FolderPlaces places{"", dir.file("run-user"), dir.file("cache"), dir.file("home")};
};

TEST_F(FolderChoiceTest, TheRuntimeFolderComesFirst) {
    ASSERT_EQ(::mkdir(dir.file("runtime").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(places.runUserDir.c_str(), 0700), 0);
    // Both the runtime and the run folder exist here, and the runtime one must be chosen.
    places.runtimeDir = dir.file("runtime");
    const auto state = OpenSocketFolder(places);
    EXPECT_TRUE(state.Usable());
    EXPECT_EQ(state.path, dir.file("runtime/brevilune"));
    // The brevilune subfolder is created private, with mode 0700.
    EXPECT_EQ(ModeOf(state.path), 0700u);
}

TEST_F(FolderChoiceTest, WithoutOneTheUsersRunFolderIfItIsPrivate) {
    ASSERT_EQ(::mkdir(places.runUserDir.c_str(), 0700), 0);
    const auto state = OpenSocketFolder(places);
    EXPECT_TRUE(state.Usable());
    EXPECT_EQ(state.path, places.runUserDir + "/brevilune");
}

TEST_F(FolderChoiceTest, ElseTheUsersCacheFolderWhichIsMadeWhenMissing) {
    struct Case {
        const char* name;
        std::function<void(const std::string& runUser)> prepare;
    };
    // getpwnam may return null; the chown in the last case is then skipped.
    const passwd* nobody = ::getpwnam("nobody");
    const Case cases[] = {
        {"no run folder", [](const std::string&) {}},
        {"a run folder others may enter", [](const std::string& r) { ::mkdir(r.c_str(), 0755); }},
        {"a link for a run folder",
         [this](const std::string& r) {
             ::mkdir(dir.file("elsewhere").c_str(), 0700);
             ::symlink(dir.file("elsewhere").c_str(), r.c_str());
         }},
        {"another user's run folder",
         [nobody](const std::string& r) {
             ::mkdir(r.c_str(), 0700);
             // The result is stored only to silence the unused-result warning. chown to another
             // user usually needs privileges and may not happen.
             if (nobody) [[maybe_unused]] const int ignored = ::chown(r.c_str(), nobody->pw_uid, nobody->pw_gid);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        // A cache path three levels deep that does not exist yet, so OpenSocketFolder has to make
        // cache, deep and er itself.
        FolderPlaces p{"", fresh.file("run-user"), fresh.file("cache/deep/er"), fresh.file("home")};
        c.prepare(p.runUserDir);
        const auto state = OpenSocketFolder(p);
        EXPECT_TRUE(state.Usable()) << ipc::DescribeFolderProblem(state);
        EXPECT_EQ(state.path, fresh.file("cache/deep/er/brevilune"));
        EXPECT_EQ(ModeOf(state.path), 0700u);
        // The folders made on the way to the target get 0700 too, not just the last one.
        EXPECT_EQ(ModeOf(fresh.file("cache/deep")), 0700u) << "folders made on the way are private too";
    }
}

TEST_F(FolderChoiceTest, WithoutACacheVariableTheHomesCacheFolder) {
    // An empty value and a relative path both fall back to home/.cache.
    for (const char* cache : {"", "relative/cache"}) {
        places.cacheHome = cache;
        const auto state = OpenSocketFolder(places);
        EXPECT_TRUE(state.Usable());
        EXPECT_EQ(state.path, dir.file("home/.cache/brevilune")) << cache;
    }
}

TEST_F(FolderChoiceTest, NoPlaceAtAllIsAFolderThatCannotBeMade) {
    // With all four places empty there is nowhere to create a folder, and the problem must still
    // come with readable text.
    const auto state = OpenSocketFolder(FolderPlaces{"", "", "", ""});
    EXPECT_EQ(state.problem, FolderProblem::CannotCreate);
    EXPECT_FALSE(ipc::DescribeFolderProblem(state).empty());
}

TEST(SocketFolderTest, WithoutARuntimeFolderNoFolderInTmpIsUsed) {
    // A folder in /tmp can be made first by any local user, who then keeps
    // the programs from meeting.
    TempDir dir;
    // XDG_RUNTIME_DIR is unset and XDG_CACHE_HOME is pointed at the temp dir while these objects
    // live.
    const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const ScopedEnv cache("XDG_CACHE_HOME", dir.file("cache").c_str());
    const std::string runUser = "/run/user/" + std::to_string(::getuid());
    struct stat st {};
    // Applies the same test a run folder must pass: a directory, owned by this user, with no group
    // or other bits. When it passes, SocketFolder picks it and the cache expectation cannot apply.
    const bool runUserUsable = ::lstat(runUser.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
                               (st.st_mode & 077) == 0;
    if (runUserUsable) GTEST_SKIP() << runUser << " is this user's own; the cache folder is not reached";
    EXPECT_EQ(ipc::SocketFolder(), dir.file("cache/brevilune"));
}

TEST(SocketFolderTest, EachProblemReadsAsAUserWouldSayIt) {
    struct Case {
        ipc::SocketFolderState state;
        const char* text;
    };
    const Case cases[] = {
        {{"/f", FolderProblem::None}, ""},
        {{"/f", FolderProblem::OpenToOthers, 0, 0777}, "is open to other users (mode 0777)"},
        {{"/f", FolderProblem::OpenToOthers, 0, 01770}, "is open to other users (mode 1770)"},
        {{"/f", FolderProblem::NotOurs, 0, 0, 1001}, "belongs to another user (user id 1001)"},
        {{"/f", FolderProblem::SymbolicLink}, "is a symbolic link, not a folder of its own"},
        {{"/f", FolderProblem::NotAFolder}, "is not a folder"},
        {{"/f", FolderProblem::CannotCreate, EACCES}, "cannot be made (Permission denied)"},
    };
    // FolderProblem::None must describe as the empty string, while every other problem gives a
    // non-empty phrase.
    for (const Case& c : cases) EXPECT_EQ(ipc::DescribeFolderProblem(c.state), c.text);
}

}  // namespace
}  // namespace brev::test
