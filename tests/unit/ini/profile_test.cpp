// The profile functions: what CIni relies on, and how files on disk fare.

#include "platform/profile/profile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/unit/ini/name_list.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/process/test_user.h"

namespace brev {
namespace {

using namespace std::string_literals;

using test::ReadFile;
using test::SplitList;
using test::WriteFile;

// lstat reports the path itself, without following a link, so a dangling symlink, a folder or a
// pipe all count as present.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

class ProfileTest : public ::testing::Test {
protected:
    // The buffer is filled with 'X' and has one spare byte past the size passed in. The check
    // confirms the returned count is exactly where the terminating NUL was written.
    std::string Get(const char* section, const char* key, const char* def = "<def>", DWORD size = 256) {
        std::vector<char> buffer(size + 1, 'X');
        const DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file_.c_str());
        EXPECT_EQ(n, std::strlen(buffer.data()));
        return std::string(buffer.data(), n);
    }

    test::TempDir folder_;
    // file_ depends on folder_, and members are initialised in declaration order, so folder_ must
    // stay declared first.
    std::string file_ = folder_.file("test.ini");
};

TEST_F(ProfileTest, ReadsValueOrDefault) {
    WriteFile(file_,
               "; leading comment\n"
               "[Settings]\n"
               "Alpha=240\n"
               "  Mixer Name  =  my mixer  \n"
               "Empty=\n"
               "; Hidden=1\n"
               "Volup hotkey=628\n"
               "[Other]\n"
               "Alpha=1\n"
               "[settings]\n"
               "Late=1\n");
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        std::string expected;
    };
    // Each row names a section, key and default, and gives the expected answer, including null
    // section, key or default.
    const Case cases[] = {
        {"Settings", "Alpha", "x", "240"},
        {"SETTINGS", "alpha", "x", "240"},               // names ignore case
        {"Settings", "Mixer Name", "x", "my mixer"},     // blanks around name and value dropped
        {" Settings ", " Mixer Name ", "x", "my mixer"},
        {"Settings", "Empty", "x", ""},                  // present but empty: not the default
        {"Settings", "Missing", "x", "x"},
        {"Settings", "Missing", nullptr, ""},
        {"Settings", "; Hidden", "x", "x"},              // comments are not keys
        {"Settings", "VOLUP HOTKEY", "x", "628"},
        {"Other", "Alpha", "x", "1"},
        {"Settings", "Late", "x", "x"},                  // only the first [Settings] counts
        {"Nowhere", "Alpha", "x", "x"},
        {nullptr, "Alpha", "x", "x"},
        {"Settings", nullptr, "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get(c.section, c.key, c.def), c.expected)
            << (c.section ? c.section : "(null)") << "/" << (c.key ? c.key : "(null)");
    }
    // With no buffer to write into, the call reports nothing copied.
    EXPECT_EQ(GetPrivateProfileStringA("Settings", "Alpha", "x", nullptr, 10, file_.c_str()), 0u);
}

TEST_F(ProfileTest, MissingFileGivesDefault) {
    // The read neither creates the file nor its folder contents; the path stays absent.
    EXPECT_EQ(Get("Settings", "Alpha", "dflt"), "dflt");
    EXPECT_FALSE(Exists(file_));
}

TEST_F(ProfileTest, CutsValueToSizeMinusOne) {
    WriteFile(file_, "[S]\nk=abcdef\n");
    struct Case {
        DWORD size;
        DWORD result;
        std::string text;
    };
    // A buffer of size N receives at most N-1 characters plus a NUL, and the result counts the
    // characters. For example, size 4 gives "abc" and 3, and size 1 gives "" and 0.
    const Case cases[] = {{1, 0, ""}, {2, 1, "a"}, {4, 3, "abc"}, {6, 5, "abcde"}, {7, 6, "abcdef"}, {100, 6, "abcdef"}};
    for (const Case& c : cases) {
        std::vector<char> buffer(c.size, 'X');
        EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer.data(), c.size, file_.c_str()), c.result) << c.size;
        EXPECT_EQ(std::string(buffer.data()), c.text) << c.size;
    }
    char small[3];
    // The default is cut by the same rule: "defaultText" in 3 bytes becomes "de" with a result of
    // 2.
    EXPECT_EQ(GetPrivateProfileStringA("S", "missing", "defaultText", small, sizeof small, file_.c_str()), 2u);
    EXPECT_STREQ(small, "de");
}

// A section added after an existing one is set off by a blank line.
TEST_F(ProfileTest, WriteCreatesFileSectionAndKey) {
    ASSERT_TRUE(WritePrivateProfileStringA("Settings", "Alpha", "240", file_.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Settings", "ShowTime", "18", file_.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("HotKeys", "MUTE HOTKEY", "77", file_.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("settings", "ALPHA", "200", file_.c_str()));
    // The file keeps the key's first spelling; new keys join their section.
    EXPECT_EQ(ReadFile(file_),
              "[Settings]\n"
              "Alpha=200\n"
              "ShowTime=18\n"
              "\n"
              "[HotKeys]\n"
              "MUTE HOTKEY=77\n");
}

TEST_F(ProfileTest, NullValueRemovesKeyNullKeyRemovesSection) {
    WriteFile(file_, "[A]\nx=1\ny=2\nX=dup\n\n[B]\nz=3\n\n[C]\nw=4\n");
    // Removing "X" in section "a" removes both x=1 and X=dup, since keys match without regard to
    // case.
    ASSERT_TRUE(WritePrivateProfileStringA("a", "X", nullptr, file_.c_str()));
    EXPECT_EQ(Get("A", "x"), "<def>");  // the duplicate does not surface
    EXPECT_EQ(Get("A", "y"), "2");
    // Removing section B takes its header, its lines and the blank line after them.
    ASSERT_TRUE(WritePrivateProfileStringA("B", nullptr, nullptr, file_.c_str()));
    EXPECT_EQ(ReadFile(file_), "[A]\ny=2\n\n[C]\nw=4\n");
    // Removing the last section also drops the blank line that separated it from the one before.
    ASSERT_TRUE(WritePrivateProfileStringA("C", nullptr, nullptr, file_.c_str()));
    EXPECT_EQ(ReadFile(file_), "[A]\ny=2\n");
}

TEST_F(ProfileTest, RemovingWhatIsMissingCreatesNothing) {
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", nullptr, file_.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("S", nullptr, nullptr, file_.c_str()));
    EXPECT_FALSE(Exists(file_));
}

TEST_F(ProfileTest, SectionAndNameListsAreDoubleNull) {
    WriteFile(file_, "[One]\na=1\n; note\n junk line \n\nb = 2\n[Two]\n[one]\nc=3\n[]\n");
    std::vector<char> buffer(256, 'X');
    // "ONE" matches [One]. Comments and blank lines are skipped, the junk line is kept but
    // trimmed, and "b = 2" comes back as "b=2". The later [one] and its c=3 are left out.
    const DWORD n = GetPrivateProfileSectionA("ONE", buffer.data(), 256, file_.c_str());
    EXPECT_EQ(SplitList(buffer.data()), (std::vector<std::string>{"a=1", "junk line", "b=2"}));
    // The count covers each line and its NUL, 3+9+3 plus 3 = 18, but not the final NUL that ends
    // the list.
    EXPECT_EQ(n, std::strlen("a=1") + std::strlen("junk line") + std::strlen("b=2") + 3);
    EXPECT_EQ(buffer[n], '\0');

    // The repeated [one] and the empty [] are not listed, so the result is "One\0Two\0" with a
    // count of 3+1+3+1 = 8.
    const DWORD m = GetPrivateProfileSectionNamesA(buffer.data(), 256, file_.c_str());
    EXPECT_EQ(SplitList(buffer.data()), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(m, 8u);

    // A section with no lines gives 0 and an empty list.
    EXPECT_EQ(GetPrivateProfileSectionA("Two", buffer.data(), 256, file_.c_str()), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(GetPrivateProfileSectionA("Missing", buffer.data(), 256, file_.c_str()), 0u);
}

// When the list does not fit, the result is size minus 2 and the last two bytes are both NUL, so
// the list still ends in a double NUL.
TEST_F(ProfileTest, ListThatDoesNotFitGivesSizeMinusTwo) {
    WriteFile(file_, "[S]\nalpha=1\nbeta=2\n");  // list "alpha=1\0beta=2\0\0": 15 + 1 bytes
    for (DWORD size : {2u, 5u, 9u, 15u}) {
        std::vector<char> buffer(size, 'X');
        EXPECT_EQ(GetPrivateProfileSectionA("S", buffer.data(), size, file_.c_str()), size - 2) << size;
        EXPECT_EQ(buffer[size - 2], '\0');
        EXPECT_EQ(buffer[size - 1], '\0');
    }
    // Sixteen bytes is exactly the list plus its final NUL, so it fits and returns 15.
    std::vector<char> exact(16, 'X');
    EXPECT_EQ(GetPrivateProfileSectionA("S", exact.data(), 16, file_.c_str()), 15u);
}

TEST_F(ProfileTest, WriteSectionReplacesLines) {
    WriteFile(file_, "[A]\nold=1\nolder=2\n\n; about B\n[B]\nb=1\n");
    const char lines[] = "new=1\0other=two\0";
    // Only [A]'s lines are replaced; the blank line and the comment above [B] stay where they
    // were.
    ASSERT_TRUE(WritePrivateProfileSectionA("a", lines, file_.c_str()));
    EXPECT_EQ(ReadFile(file_), "[A]\nnew=1\nother=two\n\n; about B\n[B]\nb=1\n");
    ASSERT_TRUE(WritePrivateProfileSectionA("C", "c=3\0", file_.c_str()));
    EXPECT_EQ(Get("C", "c"), "3");
    // An empty list empties the section, so B's keys disappear.
    ASSERT_TRUE(WritePrivateProfileSectionA("B", "\0", file_.c_str()));
    EXPECT_EQ(Get("B", "b"), "<def>");
    // A null list removes the section entirely, leaving only A and B in the names list.
    ASSERT_TRUE(WritePrivateProfileSectionA("C", nullptr, file_.c_str()));
    std::vector<char> names(64);
    GetPrivateProfileSectionNamesA(names.data(), 64, file_.c_str());
    EXPECT_EQ(SplitList(names.data()), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ProfileTest, KeepsCommentsUnknownLinesAndLineEnds) {
    const std::string original =
        "\xEF\xBB\xBF; made by hand\r\n"
        "[Settings]\r\n"
        "Alpha = 240\r\n"
        "this line means nothing\r\n"
        "\r\n"
        "[Skin]\r\n"
        "Name=Glass";  // no line end at the end
    WriteFile(file_, original);
    // The BOM before the comment does not turn the first line into anything but a comment.
    EXPECT_EQ(Get("Settings", "Alpha"), "240");  // the byte-order mark is not part of the text
    // New keys follow the section's last non-blank line and use the file's CRLF line ends. The
    // last line, which had no line end, gets one before Author is appended.
    ASSERT_TRUE(WritePrivateProfileStringA("Settings", "ShowTime", "18", file_.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Skin", "Author", "me", file_.c_str()));
    EXPECT_EQ(ReadFile(file_),
              "\xEF\xBB\xBF; made by hand\r\n"
              "[Settings]\r\n"
              "Alpha = 240\r\n"
              "this line means nothing\r\n"
              "ShowTime=18\r\n"
              "\r\n"
              "[Skin]\r\n"
              "Name=Glass\r\n"
              "Author=me\r\n");
}

// Writing the value a key already has must leave the file untouched; the inode check shows it was
// not rewritten and renamed over.
TEST_F(ProfileTest, UnchangedWriteLeavesFileAlone) {
    WriteFile(file_, "[S]\nk=v\n");
    struct stat before {};
    ASSERT_EQ(::stat(file_.c_str(), &before), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", file_.c_str()));
    struct stat after {};
    ASSERT_EQ(::stat(file_.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);  // not replaced
}

// After a write the file keeps its 0640 permissions. The folder holds only the file and its lock
// file, which stays; no temporary file is left behind.
TEST_F(ProfileTest, WriteKeepsModeAndLeavesNoTemporaryFile) {
    WriteFile(file_, "[S]\nk=v\n");
    ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "w", file_.c_str()));
    struct stat info {};
    ASSERT_EQ(::stat(file_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"test.ini", "test.ini.lock"}));
}

// A symlink at the temporary name pointing elsewhere must be replaced, not written through: the
// victim keeps its text and the temporary name is gone afterwards.
TEST_F(ProfileTest, TemporaryDebrisIsReplacedNotFollowed) {
    WriteFile(file_, "[S]\nk=v\n");
    const std::string victim = folder_.file("victim");
    WriteFile(victim, "precious");
    // A dead writer's half file, or something planted under the temporary name.
    ASSERT_EQ(::symlink(victim.c_str(), (file_ + ".tmp").c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "w", file_.c_str()));
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_EQ(Get("S", "k"), "w");
    EXPECT_FALSE(Exists(file_ + ".tmp"));
}

// The link stays a link, and the file it points to gets the new text.
TEST_F(ProfileTest, WriteThroughSymlinkUpdatesTarget) {
    const std::string real = folder_.file("real.ini");
    WriteFile(real, "[S]\nk=v\n");
    ASSERT_EQ(::symlink(real.c_str(), file_.c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "w", file_.c_str()));
    struct stat info {};
    ASSERT_EQ(::lstat(file_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadFile(real), "[S]\nk=w\n");
}

TEST_F(ProfileTest, CreateMakesANewFileOnlyAndLeavesAnyOtherAlone) {
    ASSERT_TRUE(CreatePrivateProfileFile(file_.c_str(), "[S]\nk=v\n"));
    EXPECT_EQ(ReadFile(file_), "[S]\nk=v\n");
    EXPECT_EQ(Get("S", "k"), "v");
    EXPECT_FALSE(Exists(file_ + ".tmp"));
    // There now: neither the text nor anything else of it changes.
    struct stat before {};
    ASSERT_EQ(::stat(file_.c_str(), &before), 0);
    // A second create on an existing file fails and leaves both its text and its inode unchanged.
    EXPECT_FALSE(CreatePrivateProfileFile(file_.c_str(), "[S]\nk=other\n"));
    struct stat after {};
    ASSERT_EQ(::stat(file_.c_str(), &after), 0);
    EXPECT_EQ(ReadFile(file_), "[S]\nk=v\n");
    EXPECT_EQ(before.st_ino, after.st_ino);
    // An empty file is a file.
    const std::string empty = folder_.file("empty.ini");
    WriteFile(empty, "");
    // An empty file already exists, so create refuses it just the same.
    EXPECT_FALSE(CreatePrivateProfileFile(empty.c_str(), "[S]\n"));
    EXPECT_EQ(ReadFile(empty), "");
    // Through a link the file it names is the one asked about.
    const std::string link = folder_.file("link.ini");
    ASSERT_EQ(::symlink(file_.c_str(), link.c_str()), 0);
    // The link resolves to an existing file, so create refuses and the target is untouched.
    EXPECT_FALSE(CreatePrivateProfileFile(link.c_str(), "[S]\n"));
    EXPECT_EQ(ReadFile(file_), "[S]\nk=v\n");
    // A path in a folder that does not exist, and an empty path, both fail.
    EXPECT_FALSE(CreatePrivateProfileFile(folder_.file("no/such/folder.ini").c_str(), "[S]\n"));
    EXPECT_FALSE(CreatePrivateProfileFile("", "[S]\n"));
}

TEST_F(ProfileTest, RefusesWhatWouldBreakTheFileStructure) {
    WriteFile(file_, "[S]\nk=v\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each row would otherwise add lines or headers: line breaks in a value or a name, keys with
    // '=' or starting with '[' or ';', empty or blank keys, a ']' in a section name, or an empty
    // or null section.
    const Case cases[] = {
        {"S", "k", "line\n[Injected]\nx=1"},
        {"S", "k", "carriage\rreturn"},
        {"S", "a=b", "v"},
        {"S", "[x]", "v"},
        {"S", ";comment", "v"},
        {"S", "", "v"},
        {"S", "   ", "v"},
        {"S", "two\nlines", "v"},
        {"Bad]Name", "k", "v"},
        {"", "k", "v"},
        {"Two\nLines", "k", "v"},
        {nullptr, "k", "v"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, file_.c_str()))
            << (c.section ? c.section : "(null)") << "/" << c.key << "/" << c.value;
    }
    // Section writes are refused too, if any line is a header or holds a line break.
    EXPECT_FALSE(WritePrivateProfileSectionA("S", "ok=1\0[Injected]\0", file_.c_str()));
    EXPECT_FALSE(WritePrivateProfileSectionA("S", "a\nb=1\0", file_.c_str()));
    // The file is byte for byte what it was before any of the refused writes.
    EXPECT_EQ(ReadFile(file_), "[S]\nk=v\n");
}

// Null, empty and unreachable paths all fail without creating anything.
TEST_F(ProfileTest, WriteFailsWhereNoFileCanBe) {
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", folder_.file("no/such/folder.ini").c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", nullptr));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", ""));
    // A folder where the file should be: reads give defaults, writes fail.
    ASSERT_EQ(::mkdir(file_.c_str(), 0755), 0);
    EXPECT_EQ(Get("S", "k"), "<def>");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", file_.c_str()));
}

TEST_F(ProfileTest, UnreadableFileIsNotReplaced) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    WriteFile(file_, "[S]\nprecious=1\n");
    // Mode 0200 lets the file be written but not read. A write must fail rather than replace text
    // it cannot read; root is skipped because it can read the file anyway.
    ASSERT_EQ(::chmod(file_.c_str(), 0200), 0);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", file_.c_str()));
    // Read permission is restored so the test itself can check that the text survived.
    ASSERT_EQ(::chmod(file_.c_str(), 0600), 0);
    EXPECT_EQ(ReadFile(file_), "[S]\nprecious=1\n");
}

TEST_F(ProfileTest, FifoInPlaceOfFileNeitherHangsNorIsReplaced) {
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    // The read returns the default instead of waiting on the pipe.
    EXPECT_EQ(Get("S", "k"), "<def>");
    // The write fails and the pipe stays at the path instead of being replaced by a regular file.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", file_.c_str()));
    struct stat info {};
    ASSERT_EQ(::lstat(file_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(ProfileTest, JunkFilesReadAsFarAsTheyMakeSense) {
    // The fixed seed gives the same junk bytes on every run, so failures can be repeated.
    std::mt19937 random(1234);
    std::string binary(64 * 1024, '\0');
    for (char& c : binary) {
        c = static_cast<char>(random());
    }
    const std::string longLine(100 * 1024, 'q');
    struct Case {
        const char* name;
        std::string content;
        std::string expectedK;  // value of [S] k, or "<def>"
    };
    const Case cases[] = {
        {"binary", binary, "<def>"},
        {"binary then section", binary + "\n[S]\nk=after junk\n", "after junk"},
        {"nul bytes", "[S]\nk=ab\0cd\n\0\0\0\nz=1\n"s, "ab"},
        {"nul in header", "[S\0]\nk=1\n"s, "<def>"},
        {"long line", "[S]\n" + longLine + "\nk=" + longLine + "\n", longLine},
        {"no sections", "k=1\nplain text\n", "<def>"},
        {"unclosed header", "[S\nk=1\n", "<def>"},
        {"only line ends", "\n\n\r\n\r\r\n", "<def>"},
        {"empty", "", "<def>"},
    };
    for (const Case& c : cases) {
        WriteFile(file_, c.content);
        // The 200 KiB buffer holds the 100 KiB value in full, so nothing is cut.
        EXPECT_EQ(Get("S", "k", "<def>", 200 * 1024), c.expectedK) << c.name;
        std::vector<char> buffer(1024);
        // The list calls' results go unchecked; they only have to survive the junk.
        GetPrivateProfileSectionNamesA(buffer.data(), 1024, file_.c_str());
        GetPrivateProfileSectionA("S", buffer.data(), 1024, file_.c_str());
        // A write keeps the junk and adds what was asked.
        ASSERT_TRUE(WritePrivateProfileStringA("Added", "key", "value", file_.c_str())) << c.name;
        EXPECT_EQ(Get("Added", "key"), "value") << c.name;
        // The file's old contents must survive unchanged as the start of the new file, with the
        // added section after them.
        EXPECT_EQ(ReadFile(file_).substr(0, c.content.size()), c.content) << c.name;
    }
}

}  // namespace
}  // namespace brev

namespace brev {
namespace {

// How a write fares on a file the writer may or may not write, run as an
// unprivileged user of the tests' own in a folder that user owns, so a
// rename over the file would succeed whatever the file's own permissions.
struct PermissionCase {
    // Shown in the trace, so a failure names its case.
    const char* what;
    bool ownedByWriter;  // else by another user (the tests' own, root)
    mode_t mode;
    // When set, shared.ini is a hard link to the same inode as the file.
    bool secondName;     // a hard link beside it
    // Whether both writes are expected to succeed and change the text.
    bool written;
};

TEST(ProfilePermissionTest, AFileTheUserCannotWriteIsNeverReplacedAndOtherNamesOfItKeepUp) {
    // Without root to switch users, the permission checks cannot be made and the test is skipped.
    const std::optional<test::TestUser> user = test::UnprivilegedTestUser();
    if (!user || !user->switched) GTEST_SKIP() << "needs root to act as another user";
    const PermissionCase cases[] = {
        {"the user's own file", true, 0644, false, true},
        {"the user's own file made read-only", true, 0444, false, false},
        {"another user's file", false, 0644, false, false},
        {"another user's file open to all", false, 0666, false, true},
        {"the user's own file with a second name", true, 0644, true, true},
        {"the user's own read-only file with a second name", true, 0444, true, false},
    };
    for (const PermissionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder owned by the user, so the user could always rename over
        // the file.
        const test::UserOwnedDir folder(*user);
        ASSERT_FALSE(folder.path().empty());
        const std::string file = folder.file("Settings.ini");
        const std::string other = folder.file("shared.ini");
        const std::string before = "[Meter_Settings]\nMeter_PosX=100\n";
        ASSERT_TRUE(test::WriteFile(file, before));
        // Without chown the file stays owned by the test process's own user.
        if (c.ownedByWriter) {
            ASSERT_EQ(::chown(file.c_str(), user->uid, user->gid), 0);
        }
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (c.secondName) {
            ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
        }
        struct stat was {};
        ASSERT_EQ(::stat(file.c_str(), &was), 0);

        // Two writes as the user; what the program says goes to a file.
        const std::string said = folder.file("stderr");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Exit codes 100 and 101 mark setup failures; they lie above the 0 to 3 that the two
            // writes produce.
            if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(100);
            // The group is set first, since after giving up root with setuid the process could no
            // longer change its group.
            if (::setgid(user->gid) != 0 || ::setuid(user->uid) != 0) ::_exit(101);
            // Bit 1 of the exit code records the first write and bit 2 the second, so 3 means both
            // succeeded.
            const BOOL first = WritePrivateProfileStringA("Meter_Settings", "Meter_PosX", "150", file.c_str());
            const BOOL second = WritePrivateProfileStringA("Meter_Settings", "Meter_PosX", "200", file.c_str());
            ::_exit((first ? 1 : 0) | (second ? 2 : 0));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // Codes of 100 and up mean the child never got as far as the writes.
        ASSERT_LT(WEXITSTATUS(status), 100) << "the child could not become the user";

        struct stat now {};
        ASSERT_EQ(::stat(file.c_str(), &now), 0);
        // Whether or not the writes went through, neither the owner nor the mode of the file may
        // change.
        EXPECT_EQ(now.st_uid, was.st_uid) << "the owner stays";
        EXPECT_EQ(now.st_mode & 07777, c.mode) << "the permissions stay";
        if (c.written) {
            EXPECT_EQ(WEXITSTATUS(status), 3);
            EXPECT_EQ(test::ReadFile(file), "[Meter_Settings]\nMeter_PosX=200\n");
            if (c.secondName) {
                // The hard link sees the new text and the inode is unchanged, so the file was
                // rewritten in place, not replaced.
                EXPECT_EQ(test::ReadFile(other), test::ReadFile(file)) << "the other name was split off";
                EXPECT_EQ(now.st_ino, was.st_ino);
            }
            EXPECT_EQ(test::ReadFile(said), "");
        } else {
            // An exit code of 0 means both writes reported failure.
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the writes reported success";
            EXPECT_EQ(test::ReadFile(file), before);
            EXPECT_EQ(now.st_ino, was.st_ino) << "replaced";
            if (c.secondName) {
                EXPECT_EQ(test::ReadFile(other), before);
            }
            // Said once, naming the file, for both writes.
            const std::string text = test::ReadFile(said);
            EXPECT_NE(text.find(file), std::string::npos) << text;
            // Two refused writes produce one stderr line naming the file, not one line per write.
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        }
    }
}

// The file is 0444, so any user lacking the rights writes nothing. A root writer is refused as
// well, since a file nobody may write is left as it is.
TEST_F(ProfileTest, EvenAWriterAllowedEverythingLeavesAFileNobodyMayWriteAlone) {
    // Root may write any file; one made read-only for everybody was frozen
    // on purpose and stays as it is.
    WriteFile(file_, "[S]\nk=v\n");
    ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
    struct stat was {};
    ASSERT_EQ(::stat(file_.c_str(), &was), 0);
    // Both refused writes together must leave exactly one line on stderr.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "w", file_.c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "other", "x", file_.c_str()));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(file_), "[S]\nk=v\n");
    struct stat now {};
    ASSERT_EQ(::stat(file_.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(now.st_mode & 07777, 0444u);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // A write that changes nothing asks nothing of the file.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", file_.c_str()));
}

}  // namespace
}  // namespace brev
