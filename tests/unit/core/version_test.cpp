// The version classification table and the environment setting that makes
// the program report an older system.

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/version/os_name.h"
#include "tests/support/process/scoped_env.h"

namespace brev {
namespace {

// Checks how a platform id and a major.minor version map to a name, how the NT and newer-family
// tests judge that name, and how an environment variable makes the parameterless GetOSName,
// IsNTFamily and GetVersionExA report an older system. EnvGuard sets that variable for one scope,
// so each loop case starts from its own setting.
OSVERSIONINFOA Version(DWORD platform, DWORD major, DWORD minor) {
    OSVERSIONINFOA v;
    v.dwPlatformId = platform;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    return v;
}

struct Row {
    DWORD platform, major, minor;
    const char* name;
    bool nt;
    bool isNew;
};

TEST(VersionTest, NamesAndFamiliesFollowTheTable) {
    // An unlisted minor on the 9x platform and an unknown platform id both expect an empty name
    // and neither flag, while NT 5.2 and every later major share one newer name.
    const Row rows[] = {
        {VER_PLATFORM_WIN32s, 3, 11, "Windows 3.11", false, false},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, "Windows\t95", false, false},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, "Windows\t98", false, false},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, "Windows\tMe", false, false},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 20, "", false, false},
        {VER_PLATFORM_WIN32_NT, 4, 0, "WindowsNT", true, false},
        {VER_PLATFORM_WIN32_NT, 5, 0, "Windows2000", true, false},
        {VER_PLATFORM_WIN32_NT, 5, 1, "WindowsXP", true, false},
        {VER_PLATFORM_WIN32_NT, 5, 2, "WindowsNew", true, true},
        {VER_PLATFORM_WIN32_NT, 6, 0, "WindowsNew", true, true},
        {VER_PLATFORM_WIN32_NT, 10, 0, "WindowsNew", true, true},
        {3, 10, 0, "", false, false},
    };
    for (const Row& r : rows) {
        const std::string name = GetOSName(Version(r.platform, r.major, r.minor));
        EXPECT_EQ(name, r.name) << r.platform << ":" << r.major << "." << r.minor;
        EXPECT_EQ(IsNTFamily(name), r.nt ? TRUE : FALSE) << r.name;
        EXPECT_EQ(IsWindowsNew(name), r.isNew ? TRUE : FALSE) << r.name;
    }
}

// The version setting for one scope.
struct EnvGuard : test::ScopedEnv {
    explicit EnvGuard(const char* value) : ScopedEnv(kVersionOverrideVariable, value) {}
};

TEST(VersionTest, ReportsNt10UnlessTheEnvironmentSaysOtherwise) {
    struct Case {
        const char* env;
        const char* name;
    };
    // Unset gives the newest name, "major.minor" picks an NT version, a "1:" prefix picks platform
    // 1, and text that does not parse whole falls back to the default.
    const Case cases[] = {
        {nullptr, "WindowsNew"}, {"5.1", "WindowsXP"},   {"5.0", "Windows2000"}, {"1:4.10", "Windows\t98"},
        {"4.0", "WindowsNT"},    {"garbage", "WindowsNew"}, {"5.1x", "WindowsNew"},
    };
    for (const Case& c : cases) {
        EnvGuard env(c.env);
        EXPECT_EQ(GetOSName(), c.name) << (c.env ? c.env : "(unset)");
    }
    // This is set after the loop's guards are gone, so the parameterless family check sees 4.10 on
    // platform 1 and reports non-NT.
    EnvGuard env("1:4.10");
    EXPECT_FALSE(IsNTFamily());
}

TEST(VersionTest, GetVersionExRefusesAWrongSizeField) {
    OSVERSIONINFOA v;
    // A wrong size is refused and the major version then reads zero; with sizeof and the variable
    // unset, NT 10.0 comes back.
    v.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&v));
    EXPECT_EQ(v.dwMajorVersion, 0u);
    v.dwOSVersionInfoSize = sizeof v;
    EnvGuard env(nullptr);
    EXPECT_TRUE(GetVersionExA(&v));
    EXPECT_EQ(v.dwMajorVersion, 10u);
    EXPECT_EQ(v.dwPlatformId, VER_PLATFORM_WIN32_NT);
}

}  // namespace
}  // namespace brev
