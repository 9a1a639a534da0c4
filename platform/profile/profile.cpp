#include "platform/profile/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/profile_cache.h"
#include "platform/profile/profile_file.h"
#include "platform/profile/profile_text.h"
#include "platform/fd/unique_fd.h"

namespace brev {
namespace {

DWORD CopyString(std::string_view text, char* buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}


bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file a write really replaces: renaming over a symbolic link would
// replace the link, not the file it points at.
std::string WriteTarget(const char* file) {
    struct stat info {};
    if (::lstat(file, &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(file, resolved) != nullptr) {
            return resolved;
        }
    }
    return file;
}

// Whether this user may change the file, as the system would let them write
// it: its own check (owner, group, access lists, a read-only mount). Even a
// writer the system lets write anything (root) leaves alone a file nobody
// may write: a file made read-only was frozen on purpose.
bool MayWrite(const std::string& target, const struct stat& info) {
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

bool IsPermissionError(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Says once per file and program that its changes stay in memory: the
// program goes on with the values it holds, and the user learns why they are
// not kept, without a line for every write.
void ReportReadOnly(const std::string& target) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        std::lock_guard lock(mutex);
        if (!reported.insert(target).second) return;
    }
    std::fprintf(stderr, "%s: %s cannot be written by this user; changes are kept until the program ends, not saved\n",
                 program_invocation_short_name, target.c_str());
}

// A rename gives the name a new file. Where that would lose something of the
// old one (other names of it, that is hard links, which would keep the old
// text; an owner this writer cannot hand it back to), the file is rewritten
// in place instead. Readers then may see it half written for a moment, as
// with any program that writes such a file; the writers' lock still keeps
// writers apart.
bool RenameKeepsTheFile(const profile::LoadedFile& old) {
    if (!old.exists) return true;
    if (old.info.st_nlink > 1) return false;
    return old.info.st_uid == ::geteuid() || ::geteuid() == 0;
}

bool RewriteInPlace(const std::string& target, std::string_view text) {
    UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid()) return false;
    // The new text over the old, then the end cut: a reader sees the old
    // file's tail only until the cut, never a file shorter than the text.
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::pwrite(fd.get(), text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::ftruncate(fd.get(), static_cast<off_t>(text.size())) == 0 && ::fsync(fd.get()) == 0;
    return (fd.close() == 0) && ok;
}

bool ReplaceFile(const std::string& target, const profile::LoadedFile& old, std::string_view text) {
    if (old.exists && !MayWrite(target, old.info)) {
        // Read-only for this user (made so to freeze the settings, or
        // another user's file): never replaced behind its owner's back.
        ReportReadOnly(target);
        return false;
    }
    if (!RenameKeepsTheFile(old)) return RewriteInPlace(target, text);
    const std::string temp = target + ".tmp";
    // Only the lock holder ever creates the temporary file, so one found here
    // is debris from a writer that died; a fresh exclusive create also refuses
    // to follow anything planted under that name.
    ::unlink(temp.c_str());
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!fd.valid()) {
        if (IsPermissionError(errno)) ReportReadOnly(target);  // a folder this user may not write
        return false;
    }
    bool ok = true;
    if (old.exists) {
        ok = ::fchmod(fd.get(), old.info.st_mode & 07777) == 0;
        if (old.info.st_uid != ::geteuid() || old.info.st_gid != ::getegid()) {
            // Only a privileged writer can hand the file back to its owner;
            // anyone else keeps the file with the permissions it had.
            [[maybe_unused]] const int ignored = ::fchown(fd.get(), old.info.st_uid, old.info.st_gid);
        }
    }
    // The data reaches the disk before the rename, so after a power cut the
    // name points at the old text or the new, never at an empty file. The
    // folder is not synced: losing the last change to a power cut is
    // acceptable, and it would double the cost of every write.
    ok = ok && WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    ok = (fd.close() == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Runs `body`(target, old file) holding the writers' lock on "<file>.lock",
// with the file as it is once the lock is held.
template <typename Body>
BOOL UnderWriteLock(const char* file, Body&& body) {
    if (file == nullptr || *file == '\0') {
        return FALSE;
    }
    const std::string target = WriteTarget(file);
    const std::string lockPath = target + ".lock";
    UniqueFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!lock.valid() && errno == EACCES) {
        // A lock file another user made: flock needs no write access to it.
        lock.reset(::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    }
    if (!lock.valid()) {
        // A folder this user may not write: no file of it can be written.
        if (IsPermissionError(errno)) ReportReadOnly(target);
        return FALSE;
    }
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return FALSE;
        }
    }
    // Another writer may have replaced the file while this one waited.
    const std::optional<profile::LoadedFile> old = profile::LoadProfileFile(target.c_str());
    if (!old) {
        return FALSE;  // unreadable: replacing it would throw its contents away
    }
    return body(target, *old);
}

template <typename Edit>
BOOL ModifyFile(const char* file, Edit&& edit) {
    return UnderWriteLock(file, [&edit](const std::string& target, const profile::LoadedFile& old) -> BOOL {
        profile::ProfileDocument document(old.text);
        edit(document);
        const std::string text = document.Serialize();
        if (text == old.text) {
            return TRUE;
        }
        return ReplaceFile(target, old, text) ? TRUE : FALSE;
    });
}

}  // namespace

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* file) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const std::string_view fallback = defaultValue != nullptr ? defaultValue : "";
    if (section == nullptr || key == nullptr) {
        return CopyString(fallback, buffer, size);
    }
    const std::optional<std::string> value = profile::CachedValue(file, section, key);
    return CopyString(value ? std::string_view(*value) : fallback, buffer, size);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* file) {
    if (section == nullptr || !profile::IsWritableSectionName(section)) {
        return FALSE;
    }
    if (key == nullptr) {
        return ModifyFile(file, [&](profile::ProfileDocument& doc) { doc.RemoveSection(section); });
    }
    if (!profile::IsWritableKeyName(key)) {
        return FALSE;
    }
    if (value == nullptr) {
        return ModifyFile(file, [&](profile::ProfileDocument& doc) { doc.RemoveKey(section, key); });
    }
    if (!profile::IsWritableValue(value)) {
        return FALSE;
    }
    return ModifyFile(file, [&](profile::ProfileDocument& doc) { doc.SetValue(section, key, value); });
}

DWORD GetPrivateProfileSectionA(const char* section, char* buffer, DWORD size, const char* file) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    if (section == nullptr) {
        return CopyDoubleNullList({}, buffer, size);
    }
    return CopyDoubleNullList(profile::CachedSectionLines(file, section), buffer, size);
}

DWORD GetPrivateProfileSectionNamesA(char* buffer, DWORD size, const char* file) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    return CopyDoubleNullList(profile::CachedSectionNames(file), buffer, size);
}

BOOL WritePrivateProfileSectionA(const char* section, const char* lines, const char* file) {
    if (section == nullptr || !profile::IsWritableSectionName(section)) {
        return FALSE;
    }
    if (lines == nullptr) {
        return ModifyFile(file, [&](profile::ProfileDocument& doc) { doc.RemoveSection(section); });
    }
    std::vector<std::string_view> items;
    for (const char* item = lines; *item != '\0'; item += std::strlen(item) + 1) {
        if (!profile::IsWritableSectionLine(item)) {
            return FALSE;
        }
        items.emplace_back(item);
    }
    return ModifyFile(file, [&](profile::ProfileDocument& doc) { doc.ReplaceSection(section, items); });
}

DWORD CopyDoubleNullList(const std::vector<std::string>& items, char* buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    std::string list;
    for (const std::string& item : items) {
        list += item;
        list += '\0';
    }
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

BOOL CreatePrivateProfileFile(const char* file, std::string_view text) {
    return UnderWriteLock(file, [text](const std::string& target, const profile::LoadedFile& old) -> BOOL {
        if (old.exists) {
            return FALSE;
        }
        return ReplaceFile(target, old, text) ? TRUE : FALSE;
    });
}

}  // namespace brev
