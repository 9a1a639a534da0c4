// Profile reads answered from memory while the file is unchanged, and every
// way another program can change the file seen by the very next read.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "platform/profile/profile_cache.h"
#include "platform/profile/profile_text.h"
#include "tests/support/process/temp_dir.h"

namespace brev {
namespace {

using test::WriteFile;

// Builds the answer from the returned count rather than from the NUL, so it holds exactly the
// bytes the call reported; a missing key shows up as the marker "<def>", which cannot be mistaken
// for a real value.
std::string Get(const std::string& file, const char* section, const char* key) {
    char buffer[256];
    const DWORD n = GetPrivateProfileStringA(section, key, "<def>", buffer, sizeof buffer, file.c_str());
    return std::string(buffer, n);
}

// The read before the loop is the one that loads the file. Every read after it, including
// differently cased section and key names, a missing key and both list calls, must then be
// answered without another load.
TEST(ProfileCacheTest, AnUnchangedFileIsReadFromDiskOnce) {
    const std::string file = std::string(BREV_TEST_DATA_DIR) + "/settled.ini";
    ASSERT_EQ(Get(file, "Settings", "Position"), "BottomRight");
    // The count is taken only after the first read, so the load that the first read needed is not
    // counted against the loop.
    const std::uint64_t loads = profile::FileLoads();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Get(file, "Settings", "UseFade"), "1");
        ASSERT_EQ(Get(file, "settings", "FADESPEED"), "10");
        ASSERT_EQ(Get(file, "Meter_Settings", "Alpha"), "200");
        ASSERT_EQ(Get(file, "Settings", "Missing"), "<def>");
    }
    // One buffer serves both list calls and their contents go unchecked; only a non-zero result
    // and the unchanged load count matter here.
    char list[256];
    ASSERT_GT(GetPrivateProfileSectionNamesA(list, sizeof list, file.c_str()), 0u);
    ASSERT_GT(GetPrivateProfileSectionA("Settings", list, sizeof list, file.c_str()), 0u);
    EXPECT_EQ(profile::FileLoads(), loads) << "an unchanged file was read again";
}

// Rewrites `path` in place (same inode) and puts its modification time back.
void RewriteInPlaceKeepingTimes(const std::string& path, const std::string& text) {
    // The times are read before the write, because truncating and writing would move the
    // modification time forward.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    // O_TRUNC on the existing path keeps the same inode, unlike writing a new file and renaming it
    // into place.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // futimens takes the access time first and the modification time second. With "Alpha=140" the
    // same length as "Alpha=100", inode, size and modification time all match the old file and
    // only the bytes differ.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

// Restores the cache's caution when a test ends.
struct TrustFresh {
    // The destructor always sets caution back to false, whatever the constructor set, so a failed
    // assertion cannot leave trust switched on for later tests.
    explicit TrustFresh(bool trust) { profile::TrustFreshCopiesForTests(trust); }
    ~TrustFresh() { profile::TrustFreshCopiesForTests(false); }
};

TEST(ProfileCacheTest, EveryChangeToTheFileIsSeenByTheNextRead) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
        std::string expected;  // [Settings] Alpha afterwards
        // Seen by its identity alone; a same-size rewrite within one tick of
        // the clock file times come from keeps every time, and only the
        // caution with fresh copies catches it.
        bool identityTells = true;
    };
    // Each change keeps "[Settings]\nAlpha=100\n" readable only through its new state. Same-size
    // replacements use a three-digit value, so size alone cannot reveal them.
    const Case cases[] = {
        {"written by the profile functions",
         [](const std::string& f) { WritePrivateProfileStringA("Settings", "Alpha", "120", f.c_str()); }, "120"},
        {"replaced by a file of the same size",
         [](const std::string& f) {
             // Writing beside the file and renaming over it gives the path a new inode while the
             // size stays the same.
             WriteFile(f + ".new", "[Settings]\nAlpha=130\n");
             std::rename((f + ".new").c_str(), f.c_str());
         },
         "130"},
        {"rewritten in place, same size, times put back",
         [](const std::string& f) { RewriteInPlaceKeepingTimes(f, "[Settings]\nAlpha=140\n"); }, "140", false},
        {"rewritten in place, longer", [](const std::string& f) { WriteFile(f, "[Settings]\nAlpha=1500\n"); }, "1500"},
        {"removed", [](const std::string& f) { std::remove(f.c_str()); }, "<def>"},
        {"replaced by a folder",
         [](const std::string& f) {
             // The file has to go before mkdir can reuse its name; reads then find no file to read
             // and give the default.
             std::remove(f.c_str());
             ::mkdir(f.c_str(), 0700);
         },
         "<def>"},
        {"replaced by a pipe",
         [](const std::string& f) {
             // A pipe at the path must give the default, just as a missing file does.
             std::remove(f.c_str());
             ::mkfifo(f.c_str(), 0600);
         },
         "<def>"},
    };
    // The first pass keeps the cache's usual caution; the second lets a fresh copy be trusted at
    // once, so only identity checks can catch a change.
    for (const bool trustAtOnce : {false, true}) {
        const TrustFresh trust(trustAtOnce);
        for (const Case& c : cases) {
            // With trust on, the in-place rewrite that keeps every time is invisible by design, so
            // that case runs only in the cautious pass.
            if (trustAtOnce && !c.identityTells) continue;
            SCOPED_TRACE(std::string(c.name) + (trustAtOnce ? ", copies trusted at once" : ""));
            // A new folder per case keeps a folder or pipe left by one case out of the next.
            test::TempDir dir;
            const std::string file = dir.file("Settings.ini");
            WriteFile(file, "[Settings]\nAlpha=100\n");
            // This first read loads the file, and the second read is measured against the count
            // taken here.
            ASSERT_EQ(Get(file, "Settings", "Alpha"), "100");
            const std::uint64_t loads = profile::FileLoads();
            ASSERT_EQ(Get(file, "Settings", "Alpha"), "100");
            if (trustAtOnce) {
                // The copy must be in use before the change is made, or a pass would prove nothing
                // about detecting changes.
                ASSERT_EQ(profile::FileLoads(), loads) << "the copy was not kept";
            }
            c.change(file);
            EXPECT_EQ(Get(file, "Settings", "Alpha"), c.expected);
        }
    }
}

// Twenty files read in three rounds: each answer must stay bound to its own file, never to another
// file's copy.
TEST(ProfileCacheTest, ManyFilesAndQuestionsKeepEveryAnswerRight) {
    test::TempDir dir;
    std::vector<std::string> files;
    for (int i = 0; i < 20; ++i) {
        files.push_back(dir.file("f" + std::to_string(i) + ".ini"));
        WriteFile(files.back(), "[S]\nk=" + std::to_string(i) + "\n");
    }
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) {
            ASSERT_EQ(Get(files[static_cast<std::size_t>(i)], "S", "k"), std::to_string(i));
        }
    }
    // More distinct questions than the copy keeps answers for.
    std::string text = "[S]\n";
    // Each value is three times its key number, for example key7=21, so a wrong key shows up as a
    // wrong number.
    for (int k = 0; k < 5000; ++k) text += "key" + std::to_string(k) + "=" + std::to_string(k * 3) + "\n";
    // Rewriting the file after it has already been read also checks that this change is noticed.
    WriteFile(files[0], text);
    for (int round = 0; round < 2; ++round) {
        // Stepping by 7 asks 715 distinct keys. The second round asks them all again after the
        // first round has already filled the copy.
        for (int k = 0; k < 5000; k += 7) {
            ASSERT_EQ(Get(files[0], "S", ("key" + std::to_string(k)).c_str()), std::to_string(k * 3));
        }
    }
}

// Answers found from a section's first header, as the cache finds them in a
// large file, are the answers of a walk over the whole file.
TEST(ProfileSectionStartsTest, AnswersFromTheSectionsStartAreThoseOfTheWholeFile) {
    // The samples cover a BOM with CRLF, a commented-out header, a padded header, later duplicates
    // in other cases, empty and unclosed headers, NUL bytes, a key outside any section, an empty
    // file and a header without a line end. The explicit length keeps the bytes past the NUL.
    const std::vector<std::string> files = {
        "[Settings]\nA=1\nB = two \n",
        "\xEF\xBB\xBF[Settings]\r\nA=1\r\n[Other]\r\nA=2\r\n",
        "junk line\n;[Settings]\nA=0\n[ settings ]\nA=1\n[SETTINGS]\nA=2\nB=3\n",
        "[Settings]\nB=1\n[Other]\nA=x\n[settings]\nA=late\n",
        "[]\nA=empty name\n[Set\0tings]\nA=nul\n[Settings\nA=no close\n",
        std::string("[Settings]\nA=before nul\0after\n[Settings]\nA=second\n", 48),
        "A=outside\n[Settings]\n\n; A=comment\nother text\nA=\n",
        "",
        "[Settings]",
    };
    // Questions cover exact, differently cased and padded names, another section, an empty name, a
    // name prefix, and a missing section.
    const std::vector<std::pair<std::string, std::string>> questions = {
        {"Settings", "A"}, {"settings", "b"}, {" Settings ", " A "}, {"Other", "A"}, {"", "A"}, {"Set", "A"},
        {"Missing", "A"},
    };
    for (const std::string& file : files) {
        // The starts are scanned once per file and reused for every question asked of it.
        const profile::SectionStarts starts = profile::ScanSectionStarts(file);
        for (const auto& [section, key] : questions) {
            SCOPED_TRACE(testing::Message() << "file " << testing::PrintToString(file) << " [" << section << "] "
                                            << key);
            const std::string_view from = profile::FromSection(file, starts, section);
            // Both the single-value scan and the section-lines scan must give the same answer from
            // the view as from the full text.
            EXPECT_EQ(profile::ScanValue(from, section, key), profile::ScanValue(file, section, key));
            EXPECT_EQ(profile::ScanSectionLines(from, section), profile::ScanSectionLines(file, section));
        }
    }
}

}  // namespace
}  // namespace brev
