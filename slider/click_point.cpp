/*
 * Parses "BrevVolume X Y" into a point; any other argument count, or a value that is not wholly a
 * decimal LONG, gives nothing.
 */
#include <charconv>
#include <cstring>
#include <optional>

#include "slider/slider_services.h"

namespace brev {

namespace {

std::optional<LONG> Number(const char* text) {
    LONG value = 0;
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, value);
    // at == text rejects empty text; at != end rejects trailing characters such as "12px".
    if (error != std::errc() || at != end || at == text) return std::nullopt;
    return value;
}

}  // namespace

std::optional<POINT> ClickPointOf(int argc, const char* const* argv) {
    if (argc != 3) return std::nullopt;
    const std::optional<LONG> x = Number(argv[1]);
    const std::optional<LONG> y = Number(argv[2]);
    if (!x || !y) return std::nullopt;
    return POINT{*x, *y};
}

}  // namespace brev
