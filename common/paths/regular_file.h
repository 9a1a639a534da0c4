#pragma once

#include <string>

namespace brev::paths {

// TRUE when `path` names a regular file (after symbolic links): a folder or a
// device under a settings, skin or sound name is as good as nothing there.
bool IsRegularFile(const std::string& path);

}  // namespace brev::paths
