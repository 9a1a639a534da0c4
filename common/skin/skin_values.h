#pragma once
// Reading the value kinds of a skin file: colours, style words, animation
// words, the level texts and the description section.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/skin/skin_dialog.h"
#include "common/skin/skin_keys.h"

namespace brev {
class CIni;
}

namespace brev::skin {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// "red,green,blue" read as "%d,%d,%d" does: blanks before a number are
// skipped, the first part that does not parse ends the reading and it and
// the rest are 0. Each part is taken modulo 256 (-1 is 255).
Rgb ParseColour(std::string_view text);

// Opacity in the top byte, then red, green, blue; each taken modulo 256.
std::uint32_t TextArgb(int alpha, const Rgb& colour);

// The style word's font bits; anything but the six words is Regular.
int ParseStyle(std::string_view word);

// "meter" or "frames", exactly; anything else is no mode (keep the old one).
std::optional<AnimMode> ParseAnimation(std::string_view word);

// "Vol" and 5 → "Vol  5"; "Vol" and 100 → "Vol 100". Brightness adds "%".
std::string VolumeText(std::string_view label, int level);
std::string BrightnessText(std::string_view label, int level);

// [About] of a skin file, as the skin choosers show it.
struct SkinDescription {
    std::string name;
    std::string author;
    std::string comment;
    std::string preview;  // full path, or empty
    std::string website;
    std::string email;

    [[nodiscard]] std::string NameLine() const { return std::string(kNameLabel) + name; }
    [[nodiscard]] std::string AuthorLine() const { return std::string(kAuthorLabel) + author; }
    [[nodiscard]] std::string CommentLine() const { return std::string(kCommentLabel) + comment; }
    // The links are disabled when their value is empty.
    [[nodiscard]] bool HasWebsite() const { return !website.empty(); }
    [[nodiscard]] bool HasEmail() const { return !email.empty(); }
    [[nodiscard]] std::string MailtoLink() const { return std::string(kMailtoPrefix) + email; }
};

SkinDescription ReadSkinDescription(const CIni& skinFile);

}  // namespace brev::skin
