// Settings files as any program or a damaged disk may leave them: every read
// must hold, an untouched document must write back byte for byte, and a value
// written must read back without disturbing any other value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/profile/profile_text.h"

using namespace brev::profile;

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

// Every readable (section, key) pair and what a reader gets for it.
std::map<std::pair<std::string, std::string>, std::optional<std::string>> ReadAll(std::string_view text) {
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> values;
    for (const std::string& section : ScanSectionNames(text)) {
        for (const std::string& line : ScanSectionLines(text, section)) {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key(TrimBlanks(std::string_view(line).substr(0, eq)));
            std::string lowerSection = section, lowerKey = key;
            for (char& c : lowerSection) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            for (char& c : lowerKey) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            const auto v = ScanValue(text, section, key);
            values[{lowerSection, lowerKey}] = v ? std::optional<std::string>(std::string(*v)) : std::nullopt;
        }
    }
    return values;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return out;
}

}  // namespace

// Input: the file's text, then optionally "\x01section\x01key\x01value" for
// one write.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\x01');
    const std::string_view text = input.substr(0, split);

    const auto before = ReadAll(text);
    ProfileDocument untouched(text);
    Require(untouched.Serialize() == text);

    if (split == std::string_view::npos) return 0;
    std::vector<std::string_view> parts;
    std::string_view rest = input.substr(split + 1);
    for (int i = 0; i < 2; ++i) {
        const std::size_t at = rest.find('\x01');
        if (at == std::string_view::npos) return 0;
        parts.push_back(rest.substr(0, at));
        rest = rest.substr(at + 1);
    }
    parts.push_back(rest);
    const std::string_view section = TrimBlanks(parts[0]);
    const std::string_view key = TrimBlanks(parts[1]);
    const std::string_view value = TrimBlanks(parts[2]);
    if (section.empty() || key.empty() || !IsWritableSectionName(section) || !IsWritableKeyName(key) ||
        !IsWritableValue(value))
        return 0;

    ProfileDocument doc(text);
    doc.SetValue(section, key, value);
    const std::string written = doc.Serialize();
    const auto back = ScanValue(written, section, key);
    Require(back.has_value() && *back == value);

    // Every other value reads as it did.
    const auto after = ReadAll(written);
    for (const auto& [name, v] : before) {
        if (name.first == Lower(section) && name.second == Lower(key)) continue;
        const auto it = after.find(name);
        Require(it != after.end() && it->second == v);
    }
    // And a second parse of what was written writes it back unchanged.
    Require(ProfileDocument(written).Serialize() == written);
    return 0;
}
