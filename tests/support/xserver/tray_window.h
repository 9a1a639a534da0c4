#pragma once
// The suite's XEmbed tray icon on an X server, found as a user's tools see
// it: the shown window of class "brevilune".

#include <optional>
#include <string>

#include <QRect>

namespace brev::test {

// Its rectangle on the screen, when one is shown on `display`.
std::optional<QRect> FindIconWindow(const std::string& display);

}  // namespace brev::test
