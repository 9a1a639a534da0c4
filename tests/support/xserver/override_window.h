#pragma once
// A window another client puts on the screen, beside the program under test:
// override-redirect, so no window manager moves or frames it.

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace brev::test {

// Creates it on the first screen at x, y (width × height), maps it and
// flushes the connection; filled with `background` (0xRRGGBB) when given,
// otherwise left to the server. Returns its id.
std::uint32_t MapOverrideRedirectWindow(xcb_connection_t* c, int x, int y, int width, int height,
                                        std::optional<std::uint32_t> background = std::nullopt);

}  // namespace brev::test
