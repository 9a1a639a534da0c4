#pragma once
// File values of a skin file are relative to the skin file's folder.

#include <cstddef>
#include <string>
#include <string_view>

namespace brev {
class CIni;
}

namespace brev::skin {

// The longest full path a skin may name.
inline constexpr std::size_t kMaxSkinPath = 259;

// Folder of `skinFile` (up to and including its last '/') + `value`.
// An empty value gives the empty path, never the folder alone; with no skin
// file the value stands alone. Backslashes in the value separate subfolders,
// as skin files write them. A result longer than kMaxSkinPath is no path:
// cutting it would name some other file.
std::string JoinSkinPath(std::string_view skinFile, std::string_view value);

// JoinSkinPath of the skin store's file and the value of [section] key.
std::string BuildSkinPath(const CIni& skin, const char* section, const char* key);

}  // namespace brev::skin
