#pragma once
// Which of the skin's tray icons stands for a volume.

#include <string>

namespace brev::agent {

// volume × (totalIcons − 1) / 100, truncating: 0 icons give −1 at full volume,
// and the skin is expected to ship "-1.ico" for that case.
int TrayIconIndex(int volume, int totalIcons);

// "%s%d.ico" of the skin's icon path and the index.
std::string TrayIconFile(const std::string& iconPath, int index);

}  // namespace brev::agent
