/*
 * stat follows symbolic links; an empty path is rejected before any call.
 */
#include "common/paths/regular_file.h"

#include <sys/stat.h>

namespace brev::paths {

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace brev::paths
