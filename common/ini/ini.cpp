/*
 * Reads and writes typed values in one profile file through the platform's private-profile
 * functions, taking the file from a path that CIni holds. Every typed read goes through ReadValue,
 * which fetches the raw text into a growing buffer; each typed write formats its value as text and
 * goes through WriteString. Numbers are parsed from at most the first 64 bytes of a value. Points,
 * rectangles and binary blocks are stored as uppercase hex digits, and lists as delimiter-joined
 * text. Section and key operations are built on the same reads and writes, and existence tests
 * compare names the way the profile functions do.
 */
#include "common/ini/ini.h"

#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/profile/profile.h"

namespace brev {
namespace {

// A value, or the default, on which no key can ever sit: a key that reads back
// as this text is taken to be missing.
constexpr const char* kMissingKeySentinel = "{63788286-AE30-4D6B-95DF-3B451C1C79F9}";

// Step by which ReadValue and FetchList grow their buffers, starting from one chunk.
constexpr DWORD kReadChunk = 512;
// Longest value text the number readers look at, and the size of the text buffers the number
// writers format into.
constexpr std::size_t kNumberField = 64;
// Blanks trimmed from list items and key names.
constexpr std::string_view kListBlanks = " \t\r\n";

// The number field: at most 64 bytes of the value, terminated for the C parsers.
using NumberText = std::array<char, kNumberField + 1>;

// A longer value is cut, so a 70-digit value is parsed from its first 64 digits only.
NumberText NumberField(const std::string& value) {
    NumberText text{};
    const std::size_t n = std::min(value.size(), kNumberField);
    std::memcpy(text.data(), value.data(), n);
    text[n] = '\0';
    return text;
}

// Any base other than 2, 8 or 16 (0 included) means decimal, so "0x1F" read in base 0 parses as 0:
// the parse stops at 'x'.
int EffectiveBase(int base) {
    return (base == 2 || base == 8 || base == 16) ? base : 10;
}

// Letters map to 10..35 in either case, so 'g' is 16 and fails the base-16 test. Any other
// character gives 99, which fails every base test.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 99;
}

// The C-locale whitespace set, fixed so the current locale cannot change which leading characters
// are skipped.
bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The C library's unsigned conversion with a 32-bit unsigned long, the width
// the stored numbers were defined with: a 64-bit strtoul would let
// "4294967296" through as 0 instead of saturating. No "0b" prefix in base 2,
// which newer C libraries would accept.
UINT ParseUnsigned(const char* text, int base) {
    while (IsCSpace(*text)) {
        ++text;
    }
    // A minus sign negates modulo 2^32, so "-1" gives 0xFFFFFFFF.
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // The prefix is skipped only when a hex digit follows, so "0x" alone parses its '0', stops at
    // 'x' and gives 0.
    if (base == 16 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && DigitValue(text[2]) < 16) {
        text += 2;
    }
    // Accumulates in 64 bits; with the clamp below, the largest step is 0xFFFFFFFF * 16 + 15,
    // which still fits.
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; DigitValue(*text) < base; ++text) {
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(*text));
        if (magnitude > 0xFFFFFFFFu) {
            overflow = true;
            magnitude = 0xFFFFFFFFu;  // keeps the loop from wrapping on long digit runs
        }
    }
    // Overflow saturates whatever the sign, so "-4294967296" gives 0xFFFFFFFF.
    if (overflow) {
        return 0xFFFFFFFFu;
    }
    const UINT value = static_cast<UINT>(magnitude);
    return negative ? 0u - value : value;
}

// Decimal point and digits must not follow the user's locale: the file is
// shared, and a program that set a German locale would read "1.5" as 1.
locale_t CLocale() {
    // Created once, on first use; it is null if newlocale fails, and ReadDouble checks for that.
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// Empty text counts as hex, which yields zero bytes. A single blank or other non-hex character
// makes the whole value unreadable as hex.
bool IsHexText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return DigitValue(c) < 16; });
}

// Counts whole bytes from byte `offset`: "0A1B2" has 2 whole bytes, so offset 1 gives 1 and offset
// 2 gives 0.
DWORD HexBytesAvailable(std::string_view text, DWORD offset) {
    if (!IsHexText(text)) {
        return 0;
    }
    const std::size_t whole = text.size() / 2;  // an odd trailing digit is ignored
    return offset < whole ? static_cast<DWORD>(whole - offset) : 0;
}

// Writes at most `size` bytes, starting at byte `offset`, and returns how many were written.
DWORD DecodeHex(std::string_view text, DWORD offset, BYTE* out, DWORD size) {
    const DWORD count = std::min(HexBytesAvailable(text, offset), size);
    for (DWORD i = 0; i < count; ++i) {
        const std::size_t at = (static_cast<std::size_t>(offset) + i) * 2;
        out[i] = static_cast<BYTE>(DigitValue(text[at]) * 16 + DigitValue(text[at + 1]));
    }
    return count;
}

// Two uppercase digits per byte, high nibble first: 0x3C becomes "3C".
std::string EncodeHex(const void* data, DWORD size) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const BYTE*>(data);
    std::string text;
    text.reserve(static_cast<std::size_t>(size) * 2);
    for (DWORD i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

// Points and rectangles are stored as their 32-bit fields, little-endian, in order.
template <std::size_t N>
std::array<BYTE, N * 4> PackFields(const std::array<LONG, N>& fields) {
    // With this layout, 1 becomes 01 00 00 00 and -1 becomes FF FF FF FF.
    std::array<BYTE, N * 4> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto bits = static_cast<std::uint32_t>(fields[i]);
        for (std::size_t b = 0; b < 4; ++b) {
            bytes[i * 4 + b] = static_cast<BYTE>(bits >> (8 * b));
        }
    }
    return bytes;
}

// Inverse of PackFields: bytes 01 00 00 00 give 1, and FF FF FF FF give -1 through the cast back
// to LONG.
template <std::size_t N>
std::array<LONG, N> UnpackFields(const std::array<BYTE, N * 4>& bytes) {
    std::array<LONG, N> fields{};
    for (std::size_t i = 0; i < N; ++i) {
        std::uint32_t bits = 0;
        for (std::size_t b = 0; b < 4; ++b) {
            bits |= static_cast<std::uint32_t>(bytes[i * 4 + b]) << (8 * b);
        }
        fields[i] = static_cast<LONG>(bits);
    }
    return fields;
}

// Text made only of blanks trims to an empty view.
std::string_view TrimList(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kListBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kListBlanks) - first + 1);
}

// Unlike TrimList, trims only spaces and tabs.
std::string_view TrimNameBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Names as the profile functions compare them: blanks around them do not
// count and ASCII letter case does not matter. Only single bytes below 0x80
// are folded, so a multibyte character is never split or altered.
bool SameName(const char* a, const char* b) {
    const std::string_view x = TrimNameBlanks(a);
    const std::string_view y = TrimNameBlanks(b);
    // With both ranges given, names of different length after trimming never match.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        return fold(p) == fold(q);
    });
}

// A null delimiter means ",", and an empty one keeps the whole value as one item. Empty items are
// dropped, so "a,,b" gives two items, and " a , b " trimmed gives "a" and "b".
std::vector<std::string> SplitList(std::string_view value, const char* delimiter, bool trim) {
    const std::string_view delim = delimiter != nullptr ? delimiter : ",";
    std::vector<std::string> items;
    const auto add = [&](std::string_view item) {
        if (trim) {
            item = TrimList(item);
        }
        if (!item.empty()) {
            items.emplace_back(item);
        }
    };
    if (delim.empty()) {
        add(value);
        return items;
    }
    for (;;) {
        // When the delimiter is not found, substr takes the rest of the text as the last item.
        const std::size_t at = value.find(delim);
        add(value.substr(0, at));
        if (at == std::string_view::npos) {
            break;
        }
        value.remove_prefix(at + delim.size());
    }
    return items;
}

// Lays items out as a double-null list in the caller's buffer, cut to fit
// and still ending in two zero bytes. Returns the length used without the
// final terminator; with no buffer, that length for the whole list.
DWORD StoreList(const std::vector<std::string>& items, char* buffer, DWORD size) {
    // Each item counts its text plus one terminator, so {"ab", "c"} gives 5.
    if (buffer == nullptr) {
        std::size_t length = 0;
        for (const std::string& item : items) length += item.size() + 1;
        return static_cast<DWORD>(length);
    }
    return CopyDoubleNullList(items, buffer, size);
}

// Stops at the first empty string, which is the list's final terminator, or at `length`, whichever
// comes first.
std::vector<std::string> SplitDoubleNull(const char* list, std::size_t length) {
    std::vector<std::string> items;
    std::size_t at = 0;
    while (at < length && list[at] != '\0') {
        const std::size_t n = std::strlen(list + at);
        items.emplace_back(list + at, n);
        at += n + 1;
    }
    return items;
}

// Offers 512 bytes and grows by 512 while the result + 2 is not below the
// size offered, as the list functions report size - 2 when cut. Returns the
// whole list, its final terminator excluded.
std::string FetchList(const std::function<DWORD(char*, DWORD)>& fetch) {
    std::vector<char> buffer(kReadChunk);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD result = fetch(buffer.data(), size);
        // A result of 509 or less fits an offer of 512; a larger one makes the next try offer
        // 1024.
        if (result + 2 < size) {
            return std::string(buffer.data(), result);
        }
        buffer.resize(buffer.size() + kReadChunk);
    }
}

// Cuts to size - 1 bytes and always terminates: "hello" into 4 bytes gives "hel" and a count of 3.
// With no buffer, or a size of zero, nothing is written and the count is 0.
BOOL CopyOut(std::string_view text, char* buffer, DWORD size, DWORD* copied) {
    *copied = 0;
    if (buffer == nullptr || size == 0) {
        return FALSE;
    }
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    *copied = static_cast<DWORD>(n);
    return TRUE;
}

}  // namespace

CIni::CIni(const char* path) {
    SetFilePath(path);
}

CIni::~CIni() = default;

// A null path empties the path, which makes File() return null.
void CIni::SetFilePath(const char* path) {
    if (path == nullptr) {
        path_.clear();
    } else {
        path_ = path;
    }
}

std::string CIni::GetFilePath() const {
    return path_;
}

// Returns the number of characters copied; 0 when there is no buffer or its size is zero.
DWORD CIni::GetFilePath(char* buffer, DWORD size) const {
    DWORD copied = 0;
    CopyOut(path_, buffer, size, &copied);
    return copied;
}

// An empty path is handed to the profile functions as null.
const char* CIni::File() const {
    return path_.empty() ? nullptr : path_.c_str();
}

// A null section or key returns the default without a lookup, and a null default is read as "".
std::string CIni::ReadValue(const char* section, const char* key, const char* defaultValue) const {
    const char* fallback = defaultValue != nullptr ? defaultValue : "";
    if (section == nullptr || key == nullptr) {
        return fallback;
    }
    std::vector<char> buffer(kReadChunk);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, File());
        // A length of size - 1 or more is taken as a cut value. For example, a 600-character value
        // comes back as 511 from the 512 offer, then fits on the 1024 offer.
        if (length + 1 < size) {
            return std::string(buffer.data(), length);
        }
        buffer.resize(buffer.size() + kReadChunk);
    }
}

std::string CIni::ReadString(const char* section, const char* key, const char* defaultValue) const {
    return ReadValue(section, key, defaultValue);
}

DWORD CIni::ReadString(const char* section, const char* key, char* buffer, DWORD size,
                       const char* defaultValue) const {
    DWORD copied = 0;
    if (buffer != nullptr && size != 0) {
        CopyOut(ReadValue(section, key, defaultValue), buffer, size, &copied);
    }
    return copied;
}

// Only an empty value yields the default. Other text is parsed as unsigned and reinterpreted, so
// "-5" gives -5, "4294967295" gives -1, and "abc" gives 0 rather than the default.
int CIni::ReadInt(const char* section, const char* key, int defaultValue, int base) const {
    const std::string value = ReadValue(section, key, nullptr);
    if (value.empty()) {
        return defaultValue;
    }
    return static_cast<int>(ParseUnsigned(NumberField(value).data(), EffectiveBase(base)));
}

UINT CIni::ReadUInt(const char* section, const char* key, UINT defaultValue, int base) const {
    const std::string value = ReadValue(section, key, nullptr);
    if (value.empty()) {
        return defaultValue;
    }
    return ParseUnsigned(NumberField(value).data(), EffectiveBase(base));
}

// Only the exact words "true" and "yes" match, in any case. Any other text is read as a decimal
// number, so "2" is TRUE, while "on", "false" and "true " are FALSE.
BOOL CIni::ReadBool(const char* section, const char* key, BOOL defaultValue) const {
    const std::string value = ReadValue(section, key, nullptr);
    if (value.empty()) {
        return defaultValue;
    }
    const NumberText text = NumberField(value);
    if (::strcasecmp(text.data(), "true") == 0 || ::strcasecmp(text.data(), "yes") == 0) {
        return TRUE;
    }
    // Any wrap or saturation of the conversion stays non-zero, so the width
    // of long does not change the answer.
    return std::strtol(text.data(), nullptr, 10) != 0 ? TRUE : FALSE;
}

// Non-numeric text gives 0.0. If the C locale could not be created, the current locale decides the
// decimal point.
double CIni::ReadDouble(const char* section, const char* key, double defaultValue) const {
    const std::string value = ReadValue(section, key, nullptr);
    if (value.empty()) {
        return defaultValue;
    }
    const NumberText text = NumberField(value);
    const locale_t c = CLocale();
    return c != nullptr ? ::strtod_l(text.data(), nullptr, c) : std::strtod(text.data(), nullptr);
}

// Returns the first byte of the value only.
char CIni::ReadChar(const char* section, const char* key, char defaultValue) const {
    const std::string value = ReadValue(section, key, nullptr);
    return value.empty() ? defaultValue : value.front();
}

// With no buffer, returns the bytes available from `offset`: "0A0B0C" with offset 1 gives 2. A
// value holding any non-hex character yields 0.
DWORD CIni::ReadHexBlock(const char* section, const char* key, void* buffer, DWORD size,
                         DWORD offset) const {
    const std::string value = ReadValue(section, key, nullptr);
    if (buffer == nullptr) {
        return HexBytesAvailable(value, offset);
    }
    return DecodeHex(value, offset, static_cast<BYTE*>(buffer), size);
}

// Needs exactly 8 whole bytes, meaning 16 hex digits (a trailing 17th digit is ignored). Any other
// length, or a missing key, returns the default.
POINT CIni::ReadPoint(const char* section, const char* key, POINT defaultValue) const {
    const std::string value = ReadValue(section, key, nullptr);
    std::array<BYTE, 8> bytes{};
    if (HexBytesAvailable(value, 0) != bytes.size()) {
        return defaultValue;
    }
    DecodeHex(value, 0, bytes.data(), static_cast<DWORD>(bytes.size()));
    const std::array<LONG, 2> f = UnpackFields<2>(bytes);
    return POINT{f[0], f[1]};
}

// Same as ReadPoint, but with 16 bytes (32 hex digits) for left, top, right and bottom.
RECT CIni::ReadRect(const char* section, const char* key, RECT defaultValue) const {
    const std::string value = ReadValue(section, key, nullptr);
    std::array<BYTE, 16> bytes{};
    if (HexBytesAvailable(value, 0) != bytes.size()) {
        return defaultValue;
    }
    DecodeHex(value, 0, bytes.data(), static_cast<DWORD>(bytes.size()));
    const std::array<LONG, 4> f = UnpackFields<4>(bytes);
    return RECT{f[0], f[1], f[2], f[3]};
}

DWORD CIni::ReadList(const char* section, const char* key, char* buffer, DWORD size,
                     const char* delimiter, BOOL trim) const {
    return StoreList(SplitList(ReadValue(section, key, nullptr), delimiter, trim != FALSE), buffer, size);
}

// This form always trims items, and it returns the item count.
DWORD CIni::ReadList(const char* section, const char* key, std::vector<std::string>& items,
                     const char* delimiter) const {
    items = SplitList(ReadValue(section, key, nullptr), delimiter, true);
    return static_cast<DWORD>(items.size());
}

// A null value writes an empty string; it does not remove the key.
BOOL CIni::WriteString(const char* section, const char* key, const char* value) {
    if (section == nullptr || key == nullptr) {
        return FALSE;  // a null key would make the platform remove the section
    }
    return WritePrivateProfileStringA(section, key, value != nullptr ? value : "", File());
}

// A missing key reads as empty, so it is created holding just `text`.
BOOL CIni::AppendString(const char* section, const char* key, const char* text) {
    if (section == nullptr || key == nullptr || text == nullptr) {
        return FALSE;
    }
    const std::string value = ReadValue(section, key, nullptr) + text;
    return WriteString(section, key, value.c_str());
}

// Bases 2, 8 and 16 write the unsigned bit pattern, so -1 in base 16 is "FFFFFFFF", which ReadInt
// reads back as -1. Every other base writes signed decimal.
BOOL CIni::WriteInt(const char* section, const char* key, int value, int base) {
    if (base == 2 || base == 8 || base == 16) {
        return WriteUInt(section, key, static_cast<UINT>(value), base);
    }
    char text[kNumberField];
    std::snprintf(text, sizeof text, "%d", value);
    return WriteString(section, key, text);
}

// Hex is written in uppercase with no prefix, and an unknown base writes decimal.
BOOL CIni::WriteUInt(const char* section, const char* key, UINT value, int base) {
    char text[kNumberField];
    if (base == 8) {
        std::snprintf(text, sizeof text, "%o", value);
    } else if (base == 16) {
        std::snprintf(text, sizeof text, "%X", value);
    } else if (base == 2) {
        // Least significant bit first until 0 or 1 is left, then reversed,
        // so 0 is written as "0".
        std::size_t n = 0;
        // Worked example: 6 emits '0' and then '1', leaving 1; the final '1' makes "011", which
        // reverses to "110". A 32-bit value needs at most 32 digits, so the bound stays below the
        // buffer.
        while (value > 1 && n < kNumberField - 2) {
            text[n++] = static_cast<char>('0' + (value & 1u));
            value >>= 1;
        }
        text[n++] = static_cast<char>('0' + value);
        text[n] = '\0';
        std::reverse(text, text + n);
    } else {
        std::snprintf(text, sizeof text, "%u", value);
    }
    return WriteString(section, key, text);
}

// "1" or "0", which ReadBool reads back through its number path.
BOOL CIni::WriteBool(const char* section, const char* key, BOOL value) {
    return WriteString(section, key, value != FALSE ? "1" : "0");
}

BOOL CIni::WriteDouble(const char* section, const char* key, double value, int precision) {
    // Fixed notation in the C locale. A number whose text does not fit the
    // 64-byte field (1e300, or a huge precision) is refused rather than cut:
    // a cut number would read back as another value.
    char text[kNumberField];
    // A precision of 0 or below means 6 decimals, so 1.5 at precision 2 is written as "1.50". The
    // end passed to to_chars leaves one byte for the terminator.
    const int decimals = precision > 0 ? precision : 6;
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc{}) {
        return FALSE;
    }
    *r.ptr = '\0';
    return WriteString(section, key, text);
}

BOOL CIni::WriteChar(const char* section, const char* key, char ch) {
    // A '\0' character writes an empty value, which ReadChar then returns as its default.
    const char text[2] = {ch, '\0'};
    return WriteString(section, key, text);
}

// A size of 0 writes an empty value.
BOOL CIni::WriteHexBlock(const char* section, const char* key, const void* data, DWORD size) {
    if (data == nullptr) {
        return FALSE;
    }
    return WriteString(section, key, EncodeHex(data, size).c_str());
}

// Appends digits to the current text, so a block written in parts reads back whole, as long as the
// text already stored is hex.
BOOL CIni::AppendHexBlock(const char* section, const char* key, const void* data, DWORD size) {
    if (data == nullptr) {
        return FALSE;
    }
    return AppendString(section, key, EncodeHex(data, size).c_str());
}

BOOL CIni::WritePoint(const char* section, const char* key, POINT value) {
    // Stored x then y: {1, -1} becomes "01000000FFFFFFFF".
    const auto bytes = PackFields<2>({value.x, value.y});
    return WriteHexBlock(section, key, bytes.data(), static_cast<DWORD>(bytes.size()));
}

BOOL CIni::WriteRect(const char* section, const char* key, RECT value) {
    const auto bytes = PackFields<4>({value.left, value.top, value.right, value.bottom});
    return WriteHexBlock(section, key, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// Items are not escaped, so an item containing the delimiter reads back as several items. An empty
// list writes an empty value.
BOOL CIni::WriteList(const char* section, const char* key, const std::vector<std::string>& items,
                     int count, const char* delimiter) {
    const std::string_view delim = delimiter != nullptr ? delimiter : ",";
    std::size_t n = items.size();
    // A negative count, or one at or beyond the size, writes every item.
    if (count >= 0 && static_cast<std::size_t>(count) < items.size()) {
        n = static_cast<std::size_t>(count);
    }
    std::string joined;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            joined += delim;
        }
        joined += items[i];
    }
    return WriteString(section, key, joined.c_str());
}

BOOL CIni::AddToInt(const char* section, const char* key, int increment, int base) {
    // Unsigned arithmetic: wraps like the stored bits instead of overflowing.
    const UINT sum = static_cast<UINT>(ReadInt(section, key, 0, base)) + static_cast<UINT>(increment);
    return WriteInt(section, key, static_cast<int>(sum), base);
}

BOOL CIni::AddToUInt(const char* section, const char* key, UINT increment, int base) {
    // The sum wraps modulo 2^32, so 0xFFFFFFFF plus 1 writes 0.
    return WriteUInt(section, key, ReadUInt(section, key, 0, base) + increment, base);
}

BOOL CIni::AddToDouble(const char* section, const char* key, double increment, int precision) {
    return WriteDouble(section, key, ReadDouble(section, key, 0.0) + increment, precision);
}

// A missing key reads as FALSE, so toggling it writes "1".
BOOL CIni::ToggleBool(const char* section, const char* key) {
    return WriteBool(section, key, ReadBool(section, key, FALSE) != FALSE ? FALSE : TRUE);
}

BOOL CIni::HasSection(const char* section) const {
    if (section == nullptr) {
        return FALSE;
    }
    // Reads every section name on each call and compares each with SameName, so " Main " matches
    // "main".
    for (const std::string& name : ReadSectionNameItems()) {
        if (SameName(name.c_str(), section)) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CIni::HasKey(const char* section, const char* key) const {
    if (section == nullptr || key == nullptr) {
        return FALSE;
    }
    // A key is present exactly when it reads back as something other than the sentinel default.
    return ReadValue(section, key, kMissingKeySentinel) != kMissingKeySentinel ? TRUE : FALSE;
}

BOOL CIni::RemoveKey(const char* section, const char* key) {
    if (section == nullptr || key == nullptr) {
        return FALSE;  // a null key would make the platform remove the section
    }
    // A null value passed to the platform write removes just this key.
    return WritePrivateProfileStringA(section, key, nullptr, File());
}

BOOL CIni::RemoveSection(const char* section) {
    if (section == nullptr) {
        return FALSE;
    }
    // A null key passed to the platform write removes the whole section.
    return WritePrivateProfileStringA(section, nullptr, nullptr, File());
}

BOOL CIni::CopySection(const char* source, const char* target, BOOL failIfExists) {
    // Names are compared the way the profile functions compare them, so "A" and " a " count as the
    // same section and are refused.
    if (source == nullptr || target == nullptr || SameName(source, target) || !HasSection(source)) {
        return FALSE;
    }
    if (failIfExists != FALSE && HasSection(target)) {
        return FALSE;
    }
    // Clearing the target first makes the copy replace its lines rather than merge with them. If
    // the removal fails, nothing is written.
    if (RemoveSection(target) == FALSE) {
        return FALSE;
    }
    std::string lines = FetchList([&](char* buffer, DWORD size) {
        return GetPrivateProfileSectionA(source, buffer, size, File());
    });
    lines += '\0';  // the list's final terminator; std::string adds one more
    return WritePrivateProfileSectionA(target, lines.c_str(), File());
}

BOOL CIni::MoveSection(const char* source, const char* target, BOOL failIfExists) {
    // The source is removed only after the copy has succeeded.
    return CopySection(source, target, failIfExists) != FALSE && RemoveSection(source) != FALSE ? TRUE : FALSE;
}

BOOL CIni::CopyKey(const char* sourceSection, const char* sourceKey, const char* targetSection,
                   const char* targetKey, BOOL failIfExists) {
    if (sourceSection == nullptr || sourceKey == nullptr || targetSection == nullptr || targetKey == nullptr) {
        return FALSE;
    }
    // Copying a key onto itself, under names that compare equal, is refused.
    if (SameName(sourceSection, targetSection) && SameName(sourceKey, targetKey)) {
        return FALSE;
    }
    // One read answers both "does it exist" and "what is it".
    const std::string value = ReadValue(sourceSection, sourceKey, kMissingKeySentinel);
    if (value == kMissingKeySentinel) {
        return FALSE;
    }
    if (failIfExists != FALSE && HasKey(targetSection, targetKey) != FALSE) {
        return FALSE;
    }
    return WriteString(targetSection, targetKey, value.c_str());
}

BOOL CIni::MoveKey(const char* sourceSection, const char* sourceKey, const char* targetSection,
                   const char* targetKey, BOOL failIfExists) {
    // The source key is removed only after the copy has succeeded.
    return CopyKey(sourceSection, sourceKey, targetSection, targetKey, failIfExists) != FALSE &&
                   RemoveKey(sourceSection, sourceKey) != FALSE
               ? TRUE
               : FALSE;
}

// Returns the section's lines as the platform gives them, one string per line; a null section
// gives none.
std::vector<std::string> CIni::ReadSectionItems(const char* section) const {
    if (section == nullptr) {
        return {};
    }
    const std::string list = FetchList([&](char* buffer, DWORD size) {
        return GetPrivateProfileSectionA(section, buffer, size, File());
    });
    return SplitDoubleNull(list.data(), list.size());
}

std::vector<std::string> CIni::ReadSectionNameItems() const {
    const std::string list = FetchList([&](char* buffer, DWORD size) {
        return GetPrivateProfileSectionNamesA(buffer, size, File());
    });
    return SplitDoubleNull(list.data(), list.size());
}

// With a buffer, returns the platform's own result unchanged. Without one, fetches the whole list
// and returns its length plus 2.
DWORD CIni::ReadSectionRaw(const char* section, char* buffer, DWORD size) const {
    if (section == nullptr) {
        return 0;
    }
    if (buffer != nullptr) {
        return GetPrivateProfileSectionA(section, buffer, size, File());
    }
    const std::string list = FetchList([&](char* b, DWORD s) {
        return GetPrivateProfileSectionA(section, b, s, File());
    });
    return static_cast<DWORD>(list.size()) + 2;
}

// Same as ReadSectionRaw, but for the list of section names.
DWORD CIni::ListSectionNames(char* buffer, DWORD size) const {
    if (buffer != nullptr) {
        return GetPrivateProfileSectionNamesA(buffer, size, File());
    }
    const std::string list = FetchList([&](char* b, DWORD s) {
        return GetPrivateProfileSectionNamesA(b, s, File());
    });
    return static_cast<DWORD>(list.size()) + 2;
}

DWORD CIni::ListSectionNames(std::vector<std::string>& names) const {
    names = ReadSectionNameItems();
    return static_cast<DWORD>(names.size());
}

// Lines with no '=', or with '=' first, are skipped. Names are trimmed, so " a =1" gives "a", and
// duplicates are kept.
DWORD CIni::ListKeyNames(const char* section, std::vector<std::string>& names) const {
    names.clear();
    for (const std::string& line : ReadSectionItems(section)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) {
            continue;
        }
        const std::string_view name = TrimList(std::string_view(line).substr(0, eq));
        if (!name.empty()) {
            names.emplace_back(name);
        }
    }
    return static_cast<DWORD>(names.size());
}

DWORD CIni::ListKeyNames(const char* section, char* buffer, DWORD size) const {
    std::vector<std::string> names;
    ListKeyNames(section, names);
    // Lays the names out as a double-null list, or with no buffer returns the length that list
    // needs.
    return StoreList(names, buffer, size);
}

// Returns the number of lines.
DWORD CIni::ListSectionLines(const char* section, std::vector<std::string>& lines) const {
    lines = ReadSectionItems(section);
    return static_cast<DWORD>(lines.size());
}

}  // namespace brev
