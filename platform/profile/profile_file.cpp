#include "platform/profile/profile_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fd/unique_fd.h"

namespace brev::profile {

std::optional<LoadedFile> LoadProfileFile(const char* path) {
    LoadedFile loaded;
    // O_NONBLOCK: a FIFO put where the file should be must not hang a reader.
    UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT) {
            return loaded;
        }
        return std::nullopt;
    }
    if (::fstat(fd.get(), &loaded.info) != 0 || !S_ISREG(loaded.info.st_mode)) {
        return std::nullopt;
    }
    loaded.exists = true;
    // One spare byte lets the read that reports the end land without a regrow.
    loaded.text.resize(static_cast<std::size_t>(loaded.info.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == loaded.text.size()) {
            loaded.text.resize(got + 4096);  // the file may have grown since fstat
        }
        const ssize_t n = ::read(fd.get(), loaded.text.data() + got, loaded.text.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    loaded.text.resize(got);
    return loaded;
}

}  // namespace brev::profile
