#pragma once
// The profile-file functions the INI store is built on, for Linux paths.
//
// Reads look at the file as it is on disk, without a lock: writers replace
// the file by renaming a finished copy over it, so a reader sees the old text
// or the new one, never a mixture. Writes are serialised between processes
// with an exclusive lock on "<file>.lock" beside the file, re-read the file
// under that lock, and replace it atomically (temporary file "<file>.tmp" in
// the same folder, flushed to disk, then renamed), keeping its permissions.
// A write that would change nothing leaves the file untouched. Comments,
// unknown lines and each line's own line end survive a write; new lines take
// the line end the file already uses (LF for a new file).
//
// Section and key names compare without regard to letter case; blanks around
// names and values are not part of them. A name or value that cannot be
// stored without changing the file's structure (a line break in it, a "]" in
// a section name, a "=" in a key) is refused: the write returns FALSE and the
// file is left alone.

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace brev {

// Copies the value of `key` in `section`, or `defaultValue` (empty when null)
// when the file, section or key is missing, and returns its length without
// the terminator. A value that does not fit is cut: the result is size - 1.
// A null section or key counts as missing. Returns 0 with no buffer.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* file);

// Creates the file, section and key as needed. A null key removes the whole
// section, a null value removes the key. TRUE when the file now says so.
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* file);

// The section's entries as "key=value" (and any other non-comment lines) in
// a double-null list. Returns the length without the final terminator, or
// size - 2 when the list does not fit (it is then cut and still ends in two
// zero bytes).
DWORD GetPrivateProfileSectionA(const char* section, char* buffer, DWORD size, const char* file);

// The section names in a double-null list; lengths as for the section read.
DWORD GetPrivateProfileSectionNamesA(char* buffer, DWORD size, const char* file);

// Replaces the section's lines with the items of the double-null list
// `lines`; the section is created when missing. A null list removes the
// section.
BOOL WritePrivateProfileSectionA(const char* section, const char* lines, const char* file);

// Writes `text` as the whole of a new file, under the writers' lock, when
// there is no such file yet; a file that exists is left as it is, even when
// another process creates it a moment earlier. TRUE when this call made it.
BOOL CreatePrivateProfileFile(const char* file, std::string_view text);

// Lays `items` out as a double-null list in the caller's buffer, cut to fit
// and still ending in two zero bytes; returns the length used without the
// final terminator (size - 2 when cut, 0 with no buffer).
DWORD CopyDoubleNullList(const std::vector<std::string>& items, char* buffer, DWORD size);

}  // namespace brev
