// Several programs writing one INI file at once, and writers dying mid-write.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/ini/ini.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"

namespace brev {
namespace {

// These tests are about locking and atomic replacement between processes,
// which a killed process exercises whatever the medium. On tmpfs the flush
// to disk costs nothing, so thousands of writes take a second, not a minute
// on a busy disk.
class IniProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("TMPDIR")) {
            oldTmp_ = old;
        }
        if (::access("/dev/shm", W_OK) == 0) {
            ::setenv("TMPDIR", "/dev/shm", 1);
        }
        folder_.emplace();
        ASSERT_FALSE(folder_->path().empty());
        file_ = folder_->file("shared.ini");
    }
    void TearDown() override {
        folder_.reset();
        if (oldTmp_) {
            ::setenv("TMPDIR", oldTmp_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    std::optional<std::string> oldTmp_;
    std::optional<test::TempDir> folder_;
    std::string file_;
};

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(IniProcessTest, FourWritersAtOnceLoseNothing) {
    constexpr int kWriters = 4;
    constexpr int kKeysEach = 500;
    std::vector<test::ChildProcess> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back(std::vector<std::string>{INI_WRITER, file_, "w" + std::to_string(w) + "_",
                                                      std::to_string(kKeysEach)},
                             std::map<std::string, std::string>{}, folder_->file("writer" + std::to_string(w) + ".log"));
        ASSERT_TRUE(writers.back().started());
    }
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_EQ(writers[static_cast<std::size_t>(w)].Wait(std::chrono::seconds(120)), 0)
            << test::ReadFile(folder_->file("writer" + std::to_string(w) + ".log"));
    }

    const CIni ini(file_.c_str());
    int wrong = 0;
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kKeysEach; ++i) {
            const std::string prefix = "w" + std::to_string(w) + "_";
            const std::string key = prefix + std::to_string(i);
            const std::string value = ini.ReadString("Keys", key.c_str(), "<missing>");
            if (value != prefix + "value" + std::to_string(i)) {
                ADD_FAILURE() << key << " = " << value;
                if (++wrong > 10) {
                    return;
                }
            }
        }
    }
    std::vector<std::string> keys;
    EXPECT_EQ(ini.ListKeyNames("Keys", keys), static_cast<DWORD>(kWriters * kKeysEach));
    EXPECT_EQ(FolderEntries(folder_->path()),
              (std::vector<std::string>{"shared.ini", "shared.ini.lock", "writer0.log", "writer1.log",
                                        "writer2.log", "writer3.log"}));
}

// A writer killed at a random moment leaves the old file or the new one:
// every key written before stays with its value, every write the writer
// reported is there, at most the one write in flight may have landed, and
// the next write works.
TEST_F(IniProcessTest, KilledWriterNeverLeavesATornFile) {
    // A big file makes each write long, so the kill usually lands inside one.
    constexpr int kBigKeys = 20000;
    std::string text = "; filler that every write must carry over\n[Big]\n";
    for (int i = 0; i < kBigKeys; ++i) {
        text += "big" + std::to_string(i) + "=value-" + std::to_string(i) + "-abcdefghijklmnopqrstuvwxyz\n";
    }
    const std::string lastBigValue = "value-" + std::to_string(kBigKeys - 1) + "-abcdefghijklmnopqrstuvwxyz";
    ASSERT_TRUE(test::WriteFile(file_, text));
    // Writers only add to [Loop] after it, so the big part stays byte for byte.
    const auto bigPartIntact = [&] { return test::ReadFile(file_).starts_with(text); };

    const unsigned seed = std::random_device{}();
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    const CIni ini(file_.c_str());
    std::map<std::string, std::string> loopKeys;  // what earlier writers left behind
    int tornReads = 0;
    int debrisSeen = 0;
    for (int round = 0; round < 5; ++round) {
        const std::string prefix = "r" + std::to_string(round) + "_";
        const std::string log = folder_->file("round" + std::to_string(round) + ".log");
        const std::size_t killAfter = std::uniform_int_distribution<std::size_t>(1, 6)(random);
        test::ChildProcess writer({INI_WRITER, "--loop", file_, prefix}, {}, log);
        ASSERT_TRUE(writer.started());
        // Readers take no lock; each read while the writer runs must see a whole file.
        ASSERT_TRUE(test::WaitFor(
            [&] {
                if (ini.ReadString("Big", ("big" + std::to_string(kBigKeys - 1)).c_str()) != lastBigValue) {
                    ++tornReads;
                }
                return Lines(test::ReadFile(log)).size() >= killAfter;
            },
            std::chrono::seconds(60)));
        writer.Kill(SIGKILL);
        writer.Wait(std::chrono::seconds(10));
        if (::access((file_ + ".tmp").c_str(), F_OK) == 0) {
            ++debrisSeen;
        }

        const std::vector<std::string> reports = Lines(test::ReadFile(log));
        ASSERT_GE(reports.size(), killAfter);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            ASSERT_EQ(reports[i], std::to_string(i));
        }

        ASSERT_TRUE(bigPartIntact()) << "round " << round;
        for (const auto& [key, value] : loopKeys) {
            EXPECT_EQ(ini.ReadString("Loop", key.c_str(), "<missing>"), value) << key;
        }
        const std::size_t reported = reports.size();
        for (std::size_t i = 0; i <= reported; ++i) {
            const std::string key = prefix + std::to_string(i);
            const std::string value = ini.ReadString("Loop", key.c_str(), "<missing>");
            if (i < reported) {
                EXPECT_EQ(value, std::to_string(i)) << key;
            } else if (value != "<missing>") {
                EXPECT_EQ(value, std::to_string(i)) << key << " (the write in flight)";
            }
            if (value != "<missing>") {
                loopKeys[key] = value;
            }
        }
        EXPECT_FALSE(ini.HasKey("Loop", (prefix + std::to_string(reported + 1)).c_str()));
        std::vector<std::string> loopNames;
        ini.ListKeyNames("Loop", loopNames);
        EXPECT_EQ(loopNames.size(), loopKeys.size());
    }
    RecordProperty("killedWithTemporaryFile", debrisSeen);
    EXPECT_EQ(tornReads, 0);

    // The lock died with its holder and debris does not get in the way.
    CIni after(file_.c_str());
    ASSERT_TRUE(after.WriteInt("Loop", "after", 1));
    EXPECT_EQ(after.ReadInt("Loop", "after", 0), 1);
    EXPECT_FALSE(std::filesystem::exists(file_ + ".tmp"));
    EXPECT_TRUE(bigPartIntact());
}

}  // namespace
}  // namespace brev
