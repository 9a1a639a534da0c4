// Finding and posting to another program's window over the socket folder:
// exact numbers, class lookups, malformed records and strangers.

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/ipc/peer_windows.h"
#include "platform/ipc/record.h"
#include "platform/ipc/socket_folder.h"
#include "platform/fd/unique_fd.h"
#include "platform/timer/manual_clock.h"
#include "platform/window/dialog.h"
#include "platform/window/find_window.h"
#include "tests/integration/ipc/receiver_fixture.h"

namespace brev::test {
namespace {

using PostingIntegrationTest = ReceiverFixture;

std::string AgentSocket() { return ipc::SocketFolder() + "/" + ipc::SocketName("#32770", "Brev3.0"); }

TEST_F(PostingIntegrationTest, LargeMessageNumbersAndParametersTravelUnchanged) {
    auto receiver = StartReceiver("Brevilune Settings");
    SocketPeerWindows peers;
    HWND settings = peers.FindWindowA(nullptr, "Brevilune Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(peers.PostMessageA(settings, 0x11000, 0, 0));
    EXPECT_TRUE(peers.PostMessageA(settings, 0x11020, static_cast<WPARAM>(-2), -3));
    EXPECT_TRUE(peers.PostMessageA(settings, 0xFFFFFFFFu, 0x7FFFFFFF, 0x12345678));
    ASSERT_TRUE(WaitForReceived(3));
    const auto r = ReadReceived();
    EXPECT_EQ(r[0].message, 0x11000u);
    EXPECT_EQ(r[1].message, 0x11020u);
    EXPECT_EQ(r[1].wParam, -2);
    EXPECT_EQ(r[1].lParam, -3);
    EXPECT_EQ(r[2].message, 0xFFFFFFFFu);
    EXPECT_EQ(r[2].wParam, 0x7FFFFFFF);
    EXPECT_EQ(r[2].lParam, 0x12345678);
}

TEST_F(PostingIntegrationTest, LookupsByTitleAloneOrWithTheDialogClass) {
    auto receiver = StartReceiver();
    SocketPeerWindows peers;
    EXPECT_NE(peers.FindWindowA(nullptr, "Brev3.0"), nullptr);
    EXPECT_NE(peers.FindWindowA("#32770", "Brev3.0"), nullptr);
    EXPECT_EQ(peers.FindWindowA("Other", "Brev3.0"), nullptr);
    EXPECT_EQ(peers.FindWindowA(nullptr, "Brev3.1"), nullptr);
    EXPECT_EQ(peers.FindWindowA(nullptr, "brev3.0"), nullptr) << "titles match exactly";
}

TEST_F(PostingIntegrationTest, ThisProgramsOwnWindowsAreFoundFirstAndPostedLocally) {
    ManualClock clock;
    CDialog local(clock);
    ASSERT_TRUE(local.Create());
    local.SetWindowText("Brev Meters 1.0");
    SocketPeerWindows peers;
    const HWND found = FindWindowA(peers, "#32770", "Brev Meters 1.0");
    EXPECT_EQ(found, local.GetSafeHwnd());
    EXPECT_FALSE(IsPeerHandle(found));
    EXPECT_TRUE(PostMessageA(peers, found, 0x8470, 0, 0));
    // And another program finds it through its socket.
    EXPECT_NE(peers.FindWindowA(nullptr, "Brev Meters 1.0"), nullptr);
}

TEST_F(PostingIntegrationTest, RecordsOfTheWrongSizeOrKindAreDropped) {
    auto receiver = StartReceiver();
    UniqueFd fd(ipc::ConnectTo(AgentSocket()));
    ASSERT_TRUE(fd);
    ipc::Record good;
    good.message = 0xC060;
    char shortRec[sizeof good - 1] = {};
    std::memcpy(shortRec, &good, sizeof shortRec);
    char longRec[sizeof good + 8] = {};
    std::memcpy(longRec, &good, sizeof good);
    ipc::Record badMagic = good;
    badMagic.magic = 0xDEADBEEF;
    ASSERT_GT(::send(fd.get(), shortRec, sizeof shortRec, MSG_NOSIGNAL), 0);
    ASSERT_GT(::send(fd.get(), longRec, sizeof longRec, MSG_NOSIGNAL), 0);
    ASSERT_GT(::send(fd.get(), &badMagic, sizeof badMagic, MSG_NOSIGNAL), 0);
    good.message = 0xC065;
    ASSERT_GT(::send(fd.get(), &good, sizeof good, MSG_NOSIGNAL), 0);
    ASSERT_TRUE(WaitForReceived(1));
    fd.reset();
    // One more post after the malformed ones shows the window still listens.
    SocketPeerWindows peers;
    ASSERT_TRUE(peers.PostMessageA(peers.FindWindowA(nullptr, "Brev3.0"), 0xC050, 1, 0));
    ASSERT_TRUE(WaitForReceived(2));
    const auto r = ReadReceived();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].message, 0xC065u);
    EXPECT_EQ(r[1].message, 0xC050u);
}

TEST_F(PostingIntegrationTest, AnotherUsersPostIsDropped) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    auto receiver = StartReceiver();
    // Open the private folder so the stranger can reach the socket at all;
    // the receiver's own check is what must stop it.
    const std::string folder = ipc::SocketFolder();
    const std::string sock = AgentSocket();
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(sock.c_str(), 0777), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(3);
        const int fd = ipc::ConnectTo(sock);
        if (fd < 0) ::_exit(4);
        ipc::Record rec;
        rec.message = 0xC060;
        // The receiver may hang up before or after this arrives; either way
        // the stranger got as far as the receiver's own check.
        [[maybe_unused]] auto sent = ::send(fd, &rec, sizeof rec, MSG_NOSIGNAL);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(folder.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the stranger could not even connect";
    SocketPeerWindows peers;
    ASSERT_TRUE(peers.PostMessageA(peers.FindWindowA(nullptr, "Brev3.0"), 0xC065, 0, 0));
    ASSERT_TRUE(WaitForReceived(1));
    const auto r = ReadReceived();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].message, 0xC065u) << "only our own post arrives";
}

TEST_F(PostingIntegrationTest, WithoutARuntimeFolderTheyMeetInADeepCacheFolder) {
    const std::string runUser = "/run/user/" + std::to_string(::getuid());
    struct stat st {};
    if (::lstat(runUser.c_str(), &st) == 0) GTEST_SKIP() << runUser << " exists; the cache folder is not reached";
    // Deeper than a socket address can name: the programs still meet.
    std::string cache = dir.path();
    for (int i = 0; i < 3; ++i) cache += "/a-rather-long-folder-name-for-the-cache-" + std::to_string(i);
    ASSERT_GT(cache.size() + std::strlen("/brevilune/%2332770~Brev3.0"), 107u);
    env["XDG_RUNTIME_DIR"] = "";
    env["XDG_CACHE_HOME"] = cache;
    auto receiver = StartReceiver();
    EXPECT_EQ(RunVolCtrl({"-VU", "33"}), 0);
    ASSERT_TRUE(WaitForReceived(1));
    EXPECT_EQ(ReadReceived()[0].wParam, 33);
    EXPECT_EQ(::lstat((cache + "/brevilune/%2332770~Brev3.0").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
}

TEST_F(PostingIntegrationTest, AFolderOthersCanEnterIsRefused) {
    const std::string folder = ipc::SocketFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    EXPECT_EQ(ipc::SocketFolder(), "");
    SocketPeerWindows peers;
    EXPECT_EQ(peers.FindWindowA(nullptr, "Brev3.0"), nullptr);
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(ipc::SocketFolder(), folder);
}

}  // namespace
}  // namespace brev::test

namespace brev::test {
namespace {

// What a program that died hard leaves behind: its socket, bound once and
// never removed, that nobody listens on.
bool LeaveDeadSocket(const std::string& path) {
    const UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (!fd || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

TEST_F(PostingIntegrationTest, ManyWindowsStartedAtOnceOverADeadOnesSocketLeaveExactlyOneListening) {
    // Twenty programs that run once per user, started together after one of
    // them died hard: one must keep the title and the others leave. A
    // program that probes the name between another's bind and listen must
    // not take it for a dead one's and replace it.
    constexpr int kRounds = 40;
    constexpr int kPrograms = 20;
    ASSERT_FALSE(ipc::SocketFolder().empty());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(LeaveDeadSocket(AgentSocket()));
        std::vector<std::unique_ptr<ChildProcess>> programs;
        std::vector<std::string> outs;
        for (int n = 0; n < kPrograms; ++n) {
            outs.push_back(dir.file("round" + std::to_string(round) + "-" + std::to_string(n) + ".out"));
            programs.push_back(std::make_unique<ChildProcess>(
                std::vector<std::string>{BREV_RECEIVER, "--title", "Brev3.0", "--log", logPath, "--single", "1"}, env,
                outs.back()));
        }
        // Each says whether it kept the title, and the losers end.
        ASSERT_TRUE(WaitFor([&] {
            for (const std::string& out : outs) {
                const std::string said = ReadFile(out);
                if (said.find("ready") == std::string::npos && said.find("lost") == std::string::npos) return false;
            }
            return true;
        }, std::chrono::seconds(30)));
        int listening = 0;
        for (const std::string& out : outs) listening += ReadFile(out).find("ready") != std::string::npos ? 1 : 0;
        EXPECT_EQ(listening, 1) << "programs that believe they hold the title";
        int running = 0;
        EXPECT_TRUE(WaitFor([&] {
            running = 0;
            for (auto& p : programs) running += p->IsRunning() ? 1 : 0;
            return running <= 1;
        }, std::chrono::seconds(10)));
        EXPECT_EQ(running, 1);
        // The one left is the one others find.
        SocketPeerWindows peers;
        EXPECT_NE(peers.FindWindowA(nullptr, "Brev3.0"), nullptr);
        programs.clear();  // ends them; the next round starts from a dead socket again
        ::unlink(AgentSocket().c_str());
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace brev::test
