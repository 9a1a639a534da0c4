/*
 * Picks the skin's tray icon for a volume and names its file.
 */
#include "agent/tray_icons.h"

namespace brev::agent {

// Example: volume 57 with 11 icons gives 570 / 100 = 5.
int TrayIconIndex(int volume, int totalIcons) { return volume * (totalIcons - 1) / 100; }

std::string TrayIconFile(const std::string& iconPath, int index) { return iconPath + std::to_string(index) + ".ico"; }

}  // namespace brev::agent
