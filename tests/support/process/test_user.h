#pragma once
// An unprivileged user of the tests' own, for what refuses to run as root
// (a Wayland compositor) or must meet the permissions an ordinary user meets.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace brev::test {

struct TestUser {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;
    std::string home;
    // FALSE when the tests already run unprivileged and this is their own
    // user: then nothing needs switching.
    bool switched = false;

    // `argv` run as this user with exactly `env` as its environment (HOME
    // and a plain PATH added when `env` has none), through setpriv.
    [[nodiscard]] std::vector<std::string> Command(const std::vector<std::string>& argv,
                                                   const std::vector<std::string>& env) const;
};

// Running as root: the user "brevilune-test", created (a system user with a
// home of its own and no login shell) when missing. Otherwise the user the
// tests run as. Nothing when root cannot create it.
std::optional<TestUser> UnprivilegedTestUser();

// A fresh folder in /tmp that only `user` may enter (0700, theirs), removed
// with everything in it.
class UserOwnedDir {
public:
    explicit UserOwnedDir(const TestUser& user);
    ~UserOwnedDir();
    UserOwnedDir(const UserOwnedDir&) = delete;
    UserOwnedDir& operator=(const UserOwnedDir&) = delete;
    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Writes a file there that the user owns and may read.
    bool Write(const std::string& name, const std::string& text) const;

private:
    TestUser m_user;
    std::string m_path;
};

}  // namespace brev::test
