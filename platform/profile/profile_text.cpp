/*
 * Parses and edits the line-based profile text. Reads go through ForEachLine and ParseLine:
 * ScanValue and ScanSectionLines stop at the end of the first matching section, and
 * ScanSectionStarts records where each header begins so FromSection can hand those scans a view
 * that starts at the wanted header. Writes load the text into ProfileDocument, which splits it
 * into lines that each keep their own line end, finds sections with FindSection and EndOfBody, and
 * changes only the lines an edit touches before Serialize joins them again. The IsWritable checks
 * tell whether a name or value would read back as the same single line.
 */
#include "platform/profile/profile_text.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace brev::profile {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// '\n' is not a blank, because lines are already split on it; the '\r' of a CRLF line end is
// trimmed here instead.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FoldedCopy(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
    return folded;
}

// Calls visit(line) for each line of `file` (without its line end) until
// visit returns false. A leading byte-order mark is not part of the first line.
template <typename Visit>
void ForEachLine(std::string_view file, Visit&& visit) {
    // The mark is skipped only at the very start; the views handed to visit still point into the
    // caller's text, which ScanSectionStarts relies on for its offsets.
    if (file.starts_with(kBom)) {
        file.remove_prefix(kBom.size());
    }
    // A text ending in '\n' yields no empty last line: after the final break is removed the view
    // is empty and the loop stops. "ab\ncd\n" visits "ab" and then "cd".
    while (!file.empty()) {
        const std::size_t end = file.find('\n');
        const std::string_view line = file.substr(0, end);
        if (!visit(line)) {
            return;
        }
        if (end == std::string_view::npos) {
            return;
        }
        file.remove_prefix(end + 1);
    }
}

bool HasLineBreakOrNul(std::string_view text) {
    // The explicit length 3 keeps the NUL in the set; a view built from the literal alone would
    // stop at it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

ParsedLine ParseLine(std::string_view line) {
    const std::size_t nul = line.find('\0');
    if (nul != std::string_view::npos) {
        line = line.substr(0, nul);
    }
    ParsedLine parsed;
    parsed.text = TrimBlanks(line);
    const std::string_view text = parsed.text;
    if (text.empty()) {
        parsed.kind = LineKind::Blank;
        return parsed;
    }
    if (text.front() == ';') {
        parsed.kind = LineKind::Comment;
        return parsed;
    }
    // A '[' with no ']' is not a header, so "[abc" becomes Other and "[a=b" an Entry with key
    // "[a". Text after the ']' is ignored, so "[ a ] x" is section "a".
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::Section;
            parsed.name = TrimBlanks(text.substr(1, close - 1));
            return parsed;
        }
    }
    // Only the first '=' splits, so "k=a=b" gives key "k" and value "a=b".
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
        parsed.kind = LineKind::Other;
        return parsed;
    }
    parsed.kind = LineKind::Entry;
    parsed.name = TrimBlanks(text.substr(0, eq));
    parsed.value = TrimBlanks(text.substr(eq + 1));
    return parsed;
}

std::optional<std::string_view> ScanValue(std::string_view file, std::string_view section,
                                          std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    std::optional<std::string_view> found;
    bool inSection = false;
    ForEachLine(file, [&](std::string_view line) {
        const ParsedLine parsed = ParseLine(line);
        // Sections before the wanted one pass with inSection false; once inside it, the next
        // header of any name ends the scan.
        if (parsed.kind == LineKind::Section) {
            if (inSection) {
                return false;  // only the first section of that name counts
            }
            inSection = NamesEqual(parsed.name, section);
            return true;
        }
        // The first matching key wins, and a later duplicate in the same section is never reached.
        if (inSection && parsed.kind == LineKind::Entry && NamesEqual(parsed.name, key)) {
            found = parsed.value;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<std::string> ScanSectionLines(std::string_view file, std::string_view section) {
    section = TrimBlanks(section);
    std::vector<std::string> lines;
    bool inSection = false;
    ForEachLine(file, [&](std::string_view line) {
        const ParsedLine parsed = ParseLine(line);
        if (parsed.kind == LineKind::Section) {
            if (inSection) {
                return false;
            }
            inSection = NamesEqual(parsed.name, section);
        } else if (inSection && parsed.kind == LineKind::Entry) {
            std::string entry(parsed.name);
            entry += '=';
            entry += parsed.value;
            lines.push_back(std::move(entry));
        } else if (inSection && parsed.kind == LineKind::Other) {
            lines.emplace_back(parsed.text);
        }
        return true;
    });
    return lines;
}

std::vector<std::string> ScanSectionNames(std::string_view file) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;  // folded names; junk files may hold many headers
    ForEachLine(file, [&](std::string_view line) {
        const ParsedLine parsed = ParseLine(line);
        // An empty name would end a double-null list early, so it is not listed.
        if (parsed.kind == LineKind::Section && !parsed.name.empty() &&
            seen.insert(FoldedCopy(parsed.name)).second) {
            names.emplace_back(parsed.name);
        }
        return true;
    });
    return names;
}

SectionStarts ScanSectionStarts(std::string_view file) {
    SectionStarts starts;
    ForEachLine(file, [&](std::string_view line) {
        const ParsedLine parsed = ParseLine(line);
        if (parsed.kind == LineKind::Section) {
            // try_emplace keeps only the first header of each name, so a later duplicate section
            // never moves the start. The offset counts from the start of the whole text, the
            // byte-order mark included, so it fits the same text that FromSection later slices.
            starts.try_emplace(FoldedCopy(parsed.name), static_cast<std::size_t>(line.data() - file.data()));
        }
        return true;
    });
    return starts;
}

std::string_view FromSection(std::string_view file, const SectionStarts& starts, std::string_view section) {
    const auto it = starts.find(FoldedCopy(TrimBlanks(section)));
    // The size check keeps substr from throwing when starts were built for a longer text. An
    // unknown section and such a mismatch both give an empty view, in which the scans find
    // nothing.
    if (it == starts.end() || it->second > file.size()) return {};
    return file.substr(it->second);
}

bool IsWritableSectionName(std::string_view name) {
    name = TrimBlanks(name);
    // A ']' would end the header early: the name "a]b" written as "[a]b]" would read back as "a".
    return !name.empty() && !HasLineBreakOrNul(name) && name.find(']') == std::string_view::npos;
}

bool IsWritableKeyName(std::string_view key) {
    key = TrimBlanks(key);
    // A '=' would split the key on reading, and a key starting with '[' or ';' could read back as
    // a header or a comment.
    return !key.empty() && !HasLineBreakOrNul(key) && key.find('=') == std::string_view::npos &&
           key.front() != '[' && key.front() != ';';
}

bool IsWritableValue(std::string_view value) {
    return !HasLineBreakOrNul(value);
}

bool IsWritableSectionLine(std::string_view line) {
    // A body line that parses as a header would open a new section when the file is read back.
    return !HasLineBreakOrNul(line) && ParseLine(line).kind != LineKind::Section;
}

// Lines are split on '\n' alone, and a '\r' just before it becomes part of a CRLF end; any other
// '\r' stays in the text. A last line with no break gets Eol::None, so Serialize reproduces a
// missing final newline. eol_ follows the first line that has an end, and a text with no break at
// all keeps LF.
ProfileDocument::ProfileDocument(std::string_view content) {
    if (content.starts_with(kBom)) {
        bom_ = kBom;
        content.remove_prefix(kBom.size());
    }
    bool eolChosen = false;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        Line line;
        if (end == std::string_view::npos) {
            line.text = content;
            content = {};
        } else {
            std::string_view text = content.substr(0, end);
            line.eol = Eol::Lf;
            if (text.ends_with('\r')) {
                text.remove_suffix(1);
                line.eol = Eol::CrLf;
            }
            line.text = text;
            content.remove_prefix(end + 1);
            if (!eolChosen) {
                eol_ = line.eol;
                eolChosen = true;
            }
        }
        lines_.push_back(std::move(line));
    }
}

// Returns the first header whose name matches. Its end is the index of the next header of any
// name, or the line count, so a later section of the same name is never part of the range.
std::optional<ProfileDocument::Range> ProfileDocument::FindSection(std::string_view section) const {
    std::optional<Range> range;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ParsedLine parsed = ParseLine(lines_[i].text);
        if (parsed.kind != LineKind::Section) {
            continue;
        }
        if (range) {
            range->end = i;
            return range;
        }
        if (NamesEqual(parsed.name, section)) {
            range = Range{i, lines_.size()};
        }
    }
    return range;
}

// Blank lines and comments after a section's last entry are left where they
// are: they separate it from, or describe, the section that follows.
std::size_t ProfileDocument::EndOfBody(const Range& range) const {
    // Example: a header at 3, entries at 4 and 5, a blank at 6, a comment at 7 and the next header
    // at 8 give 6. A section with no entries gives header + 1.
    std::size_t end = range.header + 1;
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const LineKind kind = ParseLine(lines_[i].text).kind;
        if (kind == LineKind::Entry || kind == LineKind::Other) {
            end = i + 1;
        }
    }
    return end;
}

void ProfileDocument::InsertLines(std::size_t at, const std::vector<std::string>& texts) {
    // A last line without a line end gets the file's own, or Serialize would join the inserted
    // text onto it.
    if (at > 0 && lines_[at - 1].eol == Eol::None) {
        lines_[at - 1].eol = eol_;
    }
    std::vector<Line> added;
    added.reserve(texts.size());
    for (const std::string& text : texts) {
        added.push_back(Line{text, eol_});
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
}

void ProfileDocument::AppendSection(std::string_view section, const std::vector<std::string>& texts) {
    if (!lines_.empty()) {
        if (lines_.back().eol == Eol::None) {
            lines_.back().eol = eol_;
        }
        // A blank line separates the new section from the one before, unless the file already ends
        // in one.
        if (ParseLine(lines_.back().text).kind != LineKind::Blank) {
            lines_.push_back(Line{std::string(), eol_});
        }
    }
    std::vector<std::string> block;
    block.reserve(texts.size() + 1);
    block.push_back("[" + std::string(section) + "]");
    block.insert(block.end(), texts.begin(), texts.end());
    InsertLines(lines_.size(), block);
}

void ProfileDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    std::string entry = std::string(key) + "=" + std::string(value);
    const std::optional<Range> range = FindSection(section);
    if (!range) {
        AppendSection(section, {std::move(entry)});
        return;
    }
    // Only the first section of the name is searched, the same one ScanValue reads. The first
    // matching key is overwritten and any later duplicate stays. The value is written untrimmed,
    // and ParseLine trims it on reading.
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const ParsedLine parsed = ParseLine(lines_[i].text);
        if (parsed.kind == LineKind::Entry && NamesEqual(parsed.name, key)) {
            // Keep the spelling the file already uses for the key.
            lines_[i].text = std::string(parsed.name) + "=" + std::string(value);
            return;
        }
    }
    // A new key goes after the last entry or other line, before any trailing blanks and comments.
    InsertLines(EndOfBody(*range), {std::move(entry)});
}

void ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    const std::optional<Range> range = FindSection(section);
    if (!range) {
        return;
    }
    // Every copy goes, or a duplicate further down would surface as the value.
    for (std::size_t i = range->end; i > range->header + 1; --i) {
        // Walking backward means each erase shifts only lines that have already been checked.
        const ParsedLine parsed = ParseLine(lines_[i - 1].text);
        if (parsed.kind == LineKind::Entry && NamesEqual(parsed.name, key)) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
}

void ProfileDocument::RemoveSection(std::string_view section) {
    section = TrimBlanks(section);
    // Later sections of the same name would otherwise take the removed one's place.
    while (const std::optional<Range> range = FindSection(section)) {
        const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(range->header);
        // The removal makes range->end stale, so the loop looks the section up again before
        // removing any duplicate.
        lines_.erase(first, lines_.begin() + static_cast<std::ptrdiff_t>(EndOfBody(*range)));
        // Do not leave two separators where one section used to be.
        const std::size_t at = range->header;
        // Example: for "[a]", "x=1", "", "[b]", removing a leaves "", "[b]". Nothing comes before
        // index 0, so that blank is erased as well, leaving "[b]".
        const bool separatedBefore =
            at == 0 || ParseLine(lines_[at - 1].text).kind == LineKind::Blank;
        while (separatedBefore && at < lines_.size() &&
               ParseLine(lines_[at].text).kind == LineKind::Blank) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // When the removed section was last, blanks left at the end of the file are dropped too.
        if (at == lines_.size()) {
            while (!lines_.empty() && ParseLine(lines_.back().text).kind == LineKind::Blank) {
                lines_.pop_back();
            }
        }
    }
}

void ProfileDocument::ReplaceSection(std::string_view section, const std::vector<std::string_view>& lines) {
    section = TrimBlanks(section);
    std::vector<std::string> texts(lines.begin(), lines.end());
    const std::optional<Range> range = FindSection(section);
    if (!range) {
        AppendSection(section, texts);
        return;
    }
    // The header line stays in its existing spelling. Everything after it through the last entry
    // is replaced, comments between entries included, while trailing blanks and comments stay.
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(range->header + 1);
    lines_.erase(first, lines_.begin() + static_cast<std::ptrdiff_t>(EndOfBody(*range)));
    InsertLines(range->header + 1, texts);
}

std::string ProfileDocument::Serialize() const {
    std::size_t total = bom_.size();
    for (const Line& line : lines_) {
        // Two bytes per line cover the longest line end, so the reserve is an upper bound.
        total += line.text.size() + 2;
    }
    std::string out;
    out.reserve(total);
    out += bom_;
    for (const Line& line : lines_) {
        out += line.text;
        if (line.eol == Eol::CrLf) {
            out += "\r\n";
        } else if (line.eol == Eol::Lf) {
            out += '\n';
        }
    }
    return out;
}

}  // namespace brev::profile
