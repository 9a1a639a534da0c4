#pragma once
// Reading a profile file whole, for the reads and for the writers' re-read
// under their lock.

#include <sys/stat.h>

#include <optional>
#include <string>

namespace brev::profile {

struct LoadedFile {
    std::string text;
    bool exists = false;
    struct stat info {};  // of the file read, when it exists
};

// The file's text; nullopt when it cannot be read (or is no regular file).
// A missing file reads as empty text with `exists` false.
std::optional<LoadedFile> LoadProfileFile(const char* path);

}  // namespace brev::profile
