#pragma once
// The profile reads' memory of the files they have read.
//
// Programs ask the same few keys of the same file many times a second, and a
// settings file may be large. Each read therefore asks the file system only
// for the file's identity (device, inode, size, modification and change
// times); while that is unchanged the answer comes from the copy read last,
// each question's answer worked out once. Writers here replace the file with
// a new one (new inode), and any other writer changes the change time, so
// another program's write is seen by the very next read.
//
// File times have the kernel's coarse clock behind them: a file written
// again within one of its ticks might keep its times. A copy is therefore
// trusted only when the file was last changed well before it was read; a
// copy of a file still being written is read afresh each time until the
// file has been quiet for a moment.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brev::profile {

// The value of `key` in the first section called `section` of `file`, as
// ScanValue finds it in the file's current text; nullopt when the file,
// section or key is missing.
std::optional<std::string> CachedValue(const char* file, std::string_view section, std::string_view key);

// ScanSectionLines and ScanSectionNames over the file's current text.
std::vector<std::string> CachedSectionLines(const char* file, std::string_view section);
std::vector<std::string> CachedSectionNames(const char* file);

// How many times a file's text has been read from disk so far, in this
// process; for tests and benchmarks.
std::uint64_t FileLoads();

// Tests only: trust every copy at once, as if each file had been quiet long
// enough, so the identity checks alone decide. Off again with false.
void TrustFreshCopiesForTests(bool trust);

}  // namespace brev::profile
