#pragma once
// The text form of a profile file, shared by the profile functions.
//
// A file is a sequence of lines. "[name]" opens a section, "key=value" is an
// entry, a line starting with ';' is a comment; anything else is kept as it
// is and shown to section readers as an opaque line. Names compare without
// regard to ASCII letter case, which never splits a multibyte UTF-8
// character. Blanks around names and values are not part of them. A NUL byte
// ends the meaningful part of its line, so a damaged file reads as far as it
// makes sense.
//
// Reads scan the file text in place (ScanValue and friends). Writes go
// through ProfileDocument, which keeps every line it does not change byte for
// byte, line ends included.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brev::profile {

enum class LineKind { Blank, Comment, Section, Entry, Other };

struct ParsedLine {
    LineKind kind = LineKind::Blank;
    std::string_view name;   // section name or entry key
    std::string_view value;  // entry value
    std::string_view text;   // the whole line without surrounding blanks
};

// `line` carries no line end.
ParsedLine ParseLine(std::string_view line);

std::string_view TrimBlanks(std::string_view text);
bool NamesEqual(std::string_view a, std::string_view b);

// The value of `key` in the first section called `section`.
std::optional<std::string_view> ScanValue(std::string_view file, std::string_view section,
                                          std::string_view key);

// The entries and other lines of the first section called `section`, each
// entry as "key=value"; blank lines and comments are left out. Empty when
// there is no such section.
std::vector<std::string> ScanSectionLines(std::string_view file, std::string_view section);

// Every section name once, in file order, in the spelling of its first header.
std::vector<std::string> ScanSectionNames(std::string_view file);

// Where the first header of each section starts, by its name in lower case:
// one pass over a file, after which a question about any section starts
// there instead of walking every line before it again.
using SectionStarts = std::unordered_map<std::string, std::size_t>;
SectionStarts ScanSectionStarts(std::string_view file);
// `file` from the first header of `section` on, empty when there is none:
// ScanValue and ScanSectionLines answer on it as on the whole file.
std::string_view FromSection(std::string_view file, const SectionStarts& starts, std::string_view section);

// Whether a name or value can be written without changing the file's
// structure: a line break would start a new line that reads back as another
// key or section.
bool IsWritableSectionName(std::string_view name);
bool IsWritableKeyName(std::string_view key);
bool IsWritableValue(std::string_view value);
bool IsWritableSectionLine(std::string_view line);

class ProfileDocument {
public:
    explicit ProfileDocument(std::string_view content);

    // Names are taken without surrounding blanks. Callers find out whether
    // anything changed by comparing Serialize() with the text they loaded.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);
    void ReplaceSection(std::string_view section, const std::vector<std::string_view>& lines);

    std::string Serialize() const;

private:
    enum class Eol { None, Lf, CrLf };
    struct Line {
        std::string text;
        Eol eol = Eol::None;
    };
    struct Range {
        std::size_t header = 0;  // index of the "[name]" line
        std::size_t end = 0;     // one past the section's last line
    };

    std::optional<Range> FindSection(std::string_view section) const;
    std::size_t EndOfBody(const Range& range) const;
    void InsertLines(std::size_t at, const std::vector<std::string>& texts);
    void AppendSection(std::string_view section, const std::vector<std::string>& texts);

    std::string bom_;
    std::vector<Line> lines_;
    Eol eol_ = Eol::Lf;  // line end for lines we add: the file's own, LF for a new file
};

}  // namespace brev::profile
