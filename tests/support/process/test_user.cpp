/*
 * Finds or creates an unprivileged user and builds command lines that run programs as that user in
 * a clean environment. Under root, the switch to that user goes through setpriv; otherwise the
 * current user is returned unswitched and commands run as that user. UserOwnedDir gives such a
 * user a private folder, and when switching it hands each written file over to them.
 */
#include "tests/support/process/test_user.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

namespace {

constexpr char kUserName[] = "brevilune-test";

std::optional<TestUser> FromPasswd(const passwd* pw, bool switched) {
    if (pw == nullptr) return std::nullopt;
    // A passwd entry without a home directory gets "/".
    return TestUser{pw->pw_uid, pw->pw_gid, pw->pw_name, pw->pw_dir ? pw->pw_dir : "/", switched};
}

bool HasVariable(const std::vector<std::string>& env, const std::string& name) {
    for (const std::string& e : env)
        if (e.rfind(name + "=", 0) == 0) return true;
    return false;
}

}  // namespace

std::vector<std::string> TestUser::Command(const std::vector<std::string>& argv,
                                           const std::vector<std::string>& env) const {
    std::vector<std::string> command;
    if (switched) {
        // --init-groups also sets the user's supplementary groups.
        command = {"setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid), "--init-groups"};
    }
    // A clean environment: nothing of root's own leaks into the user's programs.
    command.insert(command.end(), {"env", "-i"});
    command.insert(command.end(), env.begin(), env.end());
    // Defaults come after `env`. For a switched user, {"LANG=C"} with argv {"true"} gives setpriv
    // and its options, then env, -i, LANG=C, HOME=<home>, PATH=/usr/local/bin:/usr/bin:/bin and
    // finally true.
    if (!HasVariable(env, "HOME")) command.push_back("HOME=" + home);
    if (!HasVariable(env, "PATH")) command.push_back("PATH=/usr/local/bin:/usr/bin:/bin");
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}

std::optional<TestUser> UnprivilegedTestUser() {
    // Not root: the current user is returned with switched false, so Command adds no setpriv.
    if (::geteuid() != 0) return FromPasswd(::getpwuid(::geteuid()), false);
    if (auto user = FromPasswd(::getpwnam(kUserName), true)) return user;
    // Two tests may create it at once: useradd locks the user files, the
    // loser fails, and the user is there either way.
    RunProgram({"useradd", "--system", "--user-group", "--create-home", "--home-dir",
                std::string("/var/lib/") + kUserName, "--shell", "/usr/sbin/nologin", kUserName});
    // Looked up again whatever useradd returned; nothing comes back when the user still does not
    // exist.
    return FromPasswd(::getpwnam(kUserName), true);
}

UserOwnedDir::UserOwnedDir(const TestUser& user) : m_user(user) {
    std::string templ = "/tmp/brev-user-XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr) return;
    // Ownership changes only for a switched user. If chmod or chown fails, the folder is removed
    // and m_path stays empty.
    if (::chmod(templ.c_str(), 0700) != 0 || (user.switched && ::chown(templ.c_str(), user.uid, user.gid) != 0)) {
        std::error_code ec;
        std::filesystem::remove_all(templ, ec);
        return;
    }
    m_path = templ;
}

UserOwnedDir::~UserOwnedDir() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

bool UserOwnedDir::Write(const std::string& name, const std::string& text) const {
    const std::string path = file(name);
    if (m_path.empty() || !WriteFile(path, text)) return false;
    // Without switching, the file already belongs to the user running the tests.
    return !m_user.switched || ::chown(path.c_str(), m_user.uid, m_user.gid) == 0;
}

}  // namespace brev::test
