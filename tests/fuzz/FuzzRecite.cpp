// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// Fuzz target for recitation: CompareRecitation, whose marks must spell both texts exactly with
// the fewest edits, and ReadVerseEntries, checked against a reader written the slow, obvious
// way (the text split into lines, each line classified on its own).
//
// Input: the first byte chooses the shape, the second how many values make the verse; the rest
// are 16-bit values (two bytes each), the verse first, then the typed text. Bit 0 of the first
// byte maps every value onto a token (verse characters, near misses, punctuation of both
// widths, spaces, line ends, heading and entry marks, "增辑", "附：", a character outside the
// Basic Multilingual Plane and a lone surrogate), so that right, wrong, missing and extra
// characters and entries are common; otherwise the values are code units as they are. Bit 1
// repeats the typed text until it passes the bound on typed text. The verse and the typed text
// together are also read as a whole text.
#include "FuzzInput.h"
#include "Core.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::u16string_view kTokens[] = {
    u"四", u"君", u"子", u"汤", u"中", u"和", u"义", u"参", u"术", u"甲",
    u"\u3000", u"，", u"。", u",", u".", u" ", u"\r\n", u"\n", u"\t",
    u">>>>>>", u"、", u"十一", u"1", u"．", u"增辑", u"附：",
    u"\U00020000", u"\U00020001", u"\xD800", u"\xDC00",
};

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

std::u32string Counted(std::u16string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (!morvasti::IsIgnoredInRecitation(c))
            out += c;
    }
    return out;
}

int Edits(const morvasti::RecitationResult &r)
{
    return static_cast<int>(std::count_if(r.marks.begin(), r.marks.end(),
                                          [](const auto &m) { return m.kind != morvasti::MarkKind::Right; }));
}

void CheckRecitation(std::u16string_view verse, std::u16string_view typed)
{
    using morvasti::MarkKind;
    const auto r = morvasti::CompareRecitation(verse, typed);
    if (typed.size() > morvasti::kRecitationLimit) {
        Check(r.tooLong && r.marks.empty() && r.Score() == 0.0, "past the bound: nothing compared");
        return;
    }
    Check(!r.tooLong, "within the bound");
    std::u32string expected, given;
    int right = 0, wrong = 0, missing = 0, extra = 0;
    for (const auto &m : r.marks) {
        if (m.kind != MarkKind::Extra)
            expected += m.expected;
        if (m.kind != MarkKind::Missing)
            given += m.typed;
        Check((m.kind == MarkKind::Right) == (m.kind != MarkKind::Extra && m.kind != MarkKind::Missing && m.expected == m.typed),
              "right exactly where the two characters are the same");
        right += m.kind == MarkKind::Right;
        wrong += m.kind == MarkKind::Wrong;
        missing += m.kind == MarkKind::Missing;
        extra += m.kind == MarkKind::Extra;
    }
    const std::u32string verseChars = Counted(verse);
    const std::u32string typedChars = Counted(typed);
    Check(expected == verseChars, "expected characters spell the verse");
    Check(given == typedChars, "typed characters spell the recitation");
    Check(r.right == right && r.extra == extra, "counts");
    Check(r.verseChars == static_cast<int>(verseChars.size()), "verse characters");
    Check(right + wrong + missing == r.verseChars, "right + wrong + missing == verse characters");
    const double score = r.Score();
    Check(score >= 0.0 && score <= 1.0, "score in [0, 1]");
    Check((score == 1.0) == (!verseChars.empty() && verseChars == typedChars), "score 1 only when identical");
    // The split alignment, forced by a tiny matrix, finds as few edits.
    Check(Edits(morvasti::CompareRecitation(verse, typed, 4)) == Edits(r), "split alignment as good");
}

struct RefLine
{
    std::int32_t start;
    std::u16string_view text;
};

bool Blank(std::u16string_view line)
{
    return line.find_first_not_of(u" \t\u3000") == std::u16string_view::npos;
}

bool EntryLine(std::u16string_view line)
{
    const auto digits = line.find_first_not_of(u"0123456789");
    return digits != std::u16string_view::npos && digits > 0 && digits + 1 < line.size() &&
           (line[digits] == u'．' || line[digits] == u'.');
}

void CheckEntries(std::u16string_view text)
{
    std::vector<RefLine> lines;
    for (std::size_t start = 0; start < text.size();) {
        auto end = text.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        auto line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        lines.push_back({static_cast<std::int32_t>(start), line});
        start = end + 1;
    }
    const auto read = morvasti::ReadVerseEntries(text);

    std::size_t category = 0, entry = 0;
    morvasti::SectionKind section = morvasti::SectionKind::Main;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto line = lines[i].text;
        if (line.starts_with(u">>>>>>")) {
            Check(category < read.categories.size() && read.categories[category].line == static_cast<std::int32_t>(i) &&
                      read.categories[category].lineStart == lines[i].start,
                  "a category for every heading");
            ++category;
            section = morvasti::SectionKind::Main;
        } else if (line == u"增辑") {
            section = morvasti::SectionKind::Supplement;
        } else if (line.starts_with(u"附：")) {
            section = morvasti::SectionKind::Appendix;
        } else if (EntryLine(line) && category > 0) {
            std::size_t verse = i + 1;
            while (verse < lines.size() && !Blank(lines[verse].text) && !lines[verse].text.starts_with(u">>>>>>") &&
                   !EntryLine(lines[verse].text) && lines[verse].text != u"增辑" && !lines[verse].text.starts_with(u"附："))
                ++verse;
            if (verse == i + 1)
                continue;
            Check(entry < read.entries.size(), "an entry for every entry line with verse");
            const auto &e = read.entries[entry++];
            Check(e.line == static_cast<std::int32_t>(i) && e.lineStart == lines[i].start, "entry line");
            Check(e.category == static_cast<std::int32_t>(category - 1) && e.section == section, "category and section");
            Check(e.verse.size() == verse - i - 1, "verse lines");
            for (std::size_t k = 0; k < e.verse.size(); ++k) {
                const auto &v = e.verse[k];
                const auto &l = lines[i + 1 + k];
                const auto space = l.text.find(u'\u3000');
                Check(v.line == static_cast<std::int32_t>(i + 1 + k) && v.lineStart == l.start, "verse line");
                Check(v.first == l.text.substr(0, space), "first half");
                Check(v.second == (space == std::u16string_view::npos ? std::u16string_view{} : l.text.substr(space + 1)),
                      "second half");
            }
        }
    }
    Check(category == read.categories.size(), "no category too many");
    Check(entry == read.entries.size(), "no entry too many");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t shape = data[0];
    const std::size_t verseValues = data[1];
    std::u16string verse;
    std::u16string typed;
    fuzz::SplitInput(data, size, 2, verseValues, shape & 1, kTokens, verse, typed);
    if ((shape & 2) && !typed.empty()) {
        const std::u16string once = typed;
        while (typed.size() <= morvasti::kRecitationLimit)
            typed += once;
    }
    CheckRecitation(verse, typed);
    CheckEntries(verse + typed);
    return 0;
}
