/*
 * Turns a skin file's raw values into typed ones. Colour triples are parsed part by part in the
 * manner of scanf, and colours are packed into ARGB words. Style and animation words become font
 * bits and modes, and the level texts are formatted through snprintf. The [About] section is
 * gathered into one description whose preview path is resolved against the skin file's folder.
 */
#include "common/skin/skin_values.h"

#include <cctype>
#include <cstdio>

#include "common/ini/ini.h"
#include "common/skin/skin_keys.h"
#include "common/skin/skin_path.h"

namespace brev::skin {

namespace {

// One "%d" of scanf, reduced modulo 256 as it is read so no value overflows.
bool ReadPart(std::string_view text, std::size_t& pos, int& part) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    const std::size_t digits = pos;
    unsigned value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // Masking after each digit equals reducing the whole number modulo 256: "300" goes 3, 30,
        // then 300 & 255 = 44.
        value = (value * 10u + static_cast<unsigned>(text[pos] - '0')) & 0xFFu;
        ++pos;
    }
    // Blanks or a sign with no digit after them are no number.
    if (pos == digits) return false;
    // Negation modulo 256: "-1" gives 255, and "-0" gives (256 − 0) & 0xFF = 0.
    part = static_cast<int>(negative ? (256u - value) & 0xFFu : value);
    return true;
}

}  // namespace

Rgb ParseColour(std::string_view text) {
    Rgb out;
    int* parts[] = {&out.red, &out.green, &out.blue};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            // A missing comma ends the reading; the parts not yet read keep their 0.
            if (pos >= text.size() || text[pos] != ',') break;
            ++pos;
        }
        if (!ReadPart(text, pos, *parts[i])) break;
    }
    return out;
}

std::uint32_t TextArgb(int alpha, const Rgb& c) {
    const auto byte = [](int v) { return static_cast<std::uint32_t>(v) & 0xFFu; };
    return byte(alpha) << 24 | byte(c.red) << 16 | byte(c.green) << 8 | byte(c.blue);
}

int ParseStyle(std::string_view word) {
    if (word == kStyleStrikeout) return kFontStyleStrikeout;
    if (word == kStyleUnderline) return kFontStyleUnderline;
    if (word == kStyleBoldItalic) return kFontStyleBoldItalic;
    if (word == kStyleItalic) return kFontStyleItalic;
    if (word == kStyleBold) return kFontStyleBold;
    return kFontStyleRegular;
}

std::optional<AnimMode> ParseAnimation(std::string_view word) {
    if (word == kAnimMeter) return AnimMode::Meter;
    if (word == kAnimFrames) return AnimMode::Frames;
    return std::nullopt;
}

namespace {

// The text is measured with a null buffer first, then formatted into a buffer one longer for
// snprintf's terminator, which the resize drops.
std::string LevelText(std::string_view label, int level, bool percent) {
    const std::string l(label);
    const int n = percent ? std::snprintf(nullptr, 0, kBrightnessTextPattern, l.c_str(), level)
                          : std::snprintf(nullptr, 0, kVolumeTextPattern, l.c_str(), level);
    // A negative count, snprintf's failure, gives the empty text.
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    if (percent) std::snprintf(out.data(), out.size(), kBrightnessTextPattern, l.c_str(), level);
    else std::snprintf(out.data(), out.size(), kVolumeTextPattern, l.c_str(), level);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

std::string VolumeText(std::string_view label, int level) { return LevelText(label, level, false); }
std::string BrightnessText(std::string_view label, int level) { return LevelText(label, level, true); }

// Each key missing from [About] reads as empty; the preview goes through BuildSkinPath, so an
// empty value stays empty rather than naming the folder.
SkinDescription ReadSkinDescription(const CIni& skinFile) {
    SkinDescription d;
    d.name = skinFile.ReadString(kAbout, kName, "");
    d.author = skinFile.ReadString(kAbout, kAuthor, "");
    d.comment = skinFile.ReadString(kAbout, kComment, "");
    d.preview = BuildSkinPath(skinFile, kAbout, kPreview);
    d.website = skinFile.ReadString(kAbout, kWebsite, "");
    d.email = skinFile.ReadString(kAbout, kEmail, "");
    return d;
}

}  // namespace brev::skin
