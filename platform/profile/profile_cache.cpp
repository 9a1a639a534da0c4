#include "platform/profile/profile_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <list>
#include <mutex>
#include <unordered_map>

#include "platform/profile/profile_file.h"
#include "platform/profile/profile_text.h"

namespace brev::profile {
namespace {

// Longer than one tick of the kernel's coarse clock at any tick rate.
constexpr long long kQuietNs = 25'000'000;
// Files remembered at once: the settings file, a skin, a meter skin, a few
// more; the least recently used goes first.
constexpr std::size_t kMaxFiles = 8;
// Distinct questions remembered per file; a caller asking ever new names
// starts the list over rather than growing it without end.
constexpr std::size_t kMaxAnswers = 4096;

long long Ns(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime = 0;
    long long ctime = 0;

    static Identity Of(const struct stat& st) {
        return {st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), Ns(st.st_ctim)};
    }
    friend bool operator==(const Identity&, const Identity&) = default;
};

struct CachedFile {
    std::string path;
    Identity identity;
    bool trusted = false;  // quiet before it was read: its identity tells every change
    std::string text;
    std::unordered_map<std::string, std::optional<std::string>> values;
    std::unordered_map<std::string, std::vector<std::string>> sectionLines;
    std::optional<std::vector<std::string>> sectionNames;
    std::optional<SectionStarts> sectionStarts;  // made at the first question

    // The text from the first header of `section` on: a large file is walked
    // once, not once for every new question.
    std::string_view From(std::string_view section) {
        if (!sectionStarts) sectionStarts = ScanSectionStarts(text);
        return FromSection(text, *sectionStarts, section);
    }

    std::size_t Answers() const { return values.size() + sectionLines.size(); }
};

std::mutex g_mutex;
std::list<CachedFile> g_files;  // most recently used first
std::atomic<std::uint64_t> g_loads{0};
std::atomic<bool> g_trustFresh{false};

// The current copy of `file`, moved to the front; nullptr when the file is
// missing or cannot be read (every question then has no answer).
CachedFile* Current(const char* file) {
    if (file == nullptr || *file == '\0') return nullptr;
    auto it = g_files.begin();
    while (it != g_files.end() && it->path != file) ++it;

    struct stat st {};
    const bool present = ::stat(file, &st) == 0 && S_ISREG(st.st_mode);
    if (!present) {
        if (it != g_files.end()) g_files.erase(it);
        return nullptr;
    }
    if (it != g_files.end() && it->trusted && it->identity == Identity::Of(st)) {
        g_files.splice(g_files.begin(), g_files, it);
        return &g_files.front();
    }

    timespec before {};
    ::clock_gettime(CLOCK_REALTIME, &before);
    std::optional<LoadedFile> loaded = LoadProfileFile(file);
    ++g_loads;
    if (it != g_files.end()) g_files.erase(it);
    if (!loaded || !loaded->exists) return nullptr;
    CachedFile fresh;
    fresh.path = file;
    fresh.identity = Identity::Of(loaded->info);
    const long long changed = std::max(fresh.identity.mtime, fresh.identity.ctime);
    fresh.trusted = g_trustFresh.load() || changed + kQuietNs < Ns(before);
    fresh.text = std::move(loaded->text);
    g_files.push_front(std::move(fresh));
    if (g_files.size() > kMaxFiles) g_files.pop_back();
    return &g_files.front();
}

void MakeRoom(CachedFile& f) {
    if (f.Answers() < kMaxAnswers) return;
    f.values.clear();
    f.sectionLines.clear();
}

std::string QuestionKey(std::string_view section, std::string_view key) {
    std::string k(section);
    k += '\0';
    k += key;
    return k;
}

}  // namespace

std::optional<std::string> CachedValue(const char* file, std::string_view section, std::string_view key) {
    const std::lock_guard lock(g_mutex);
    CachedFile* f = Current(file);
    if (!f) return std::nullopt;
    const std::string question = QuestionKey(section, key);
    if (auto hit = f->values.find(question); hit != f->values.end()) return hit->second;
    MakeRoom(*f);
    std::optional<std::string> answer;
    if (const auto value = ScanValue(f->From(section), section, key)) answer = std::string(*value);
    f->values.emplace(question, answer);
    return answer;
}

std::vector<std::string> CachedSectionLines(const char* file, std::string_view section) {
    const std::lock_guard lock(g_mutex);
    CachedFile* f = Current(file);
    if (!f) return {};
    const std::string question(section);
    if (auto hit = f->sectionLines.find(question); hit != f->sectionLines.end()) return hit->second;
    MakeRoom(*f);
    return f->sectionLines.emplace(question, ScanSectionLines(f->From(section), section)).first->second;
}

std::vector<std::string> CachedSectionNames(const char* file) {
    const std::lock_guard lock(g_mutex);
    CachedFile* f = Current(file);
    if (!f) return {};
    if (!f->sectionNames) f->sectionNames = ScanSectionNames(f->text);
    return *f->sectionNames;
}

std::uint64_t FileLoads() { return g_loads.load(); }

void TrustFreshCopiesForTests(bool trust) { g_trustFresh = trust; }

}  // namespace brev::profile
