// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Cards.h"

#include "Content.h"

#include <cstdio>
#include <string_view>

namespace morvasti {

namespace {

std::u16string_view CategoryName(const VerseEntries &entries, const VerseEntry &entry)
{
    if (entry.category < 0 || entry.category >= static_cast<std::int32_t>(entries.categories.size()))
        return {};
    return entries.categories[entry.category].name;
}

std::string EscapedHtml(std::u16string_view text)
{
    std::string out;
    for (const char c : Utf8FromUtf16(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// A tag is one word to the importer: white space inside one becomes '_'.
std::string Tag(std::u16string_view text)
{
    std::u16string tag(text);
    for (char16_t &c : tag)
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u3000' || c == 0x0B || c == 0x0C ||
            c == 0x85 || c == 0x2028 || c == 0x2029)
            c = u'_';
    return Utf8FromUtf16(tag);
}

bool NeedsQuotes(std::string_view field)
{
    return field.find_first_of("\"\t\r\n") != std::string_view::npos || field.starts_with('#');
}

void AppendField(std::string &out, std::string_view field)
{
    if (!NeedsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

std::u16string CardSection(const VerseEntry &entry)
{
    switch (entry.section) {
    case SectionKind::Main:
        return {};
    case SectionKind::Supplement:
        return u"增辑";
    case SectionKind::Appendix: {
        std::u16string_view title = entry.sectionTitle;
        if (title.starts_with(u"附："))
            title.remove_prefix(2);
        return u"附" + std::u16string(title);
    }
    }
    return {};
}

namespace {

// FNV-1a over the UTF-8 of the parts, each ended by a byte no UTF-8 text holds.
std::string IdOf(const std::vector<std::u16string_view> &parts)
{
    std::uint64_t hash = 14695981039346656037ULL;
    const auto add = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
        hash ^= 0xFF;
        hash *= 1099511628211ULL;
    };
    for (const std::u16string_view part : parts)
        add(Utf8FromUtf16(part));
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return "morvasti-" + std::string(digits);
}

} // namespace

std::string CardId(const VerseEntries &entries, const VerseEntry &entry)
{
    const std::u16string section = CardSection(entry);
    return IdOf({CategoryName(entries, entry), section, entry.name});
}

std::string EditedCardId(const VerseEntries &entries, const VerseEntry &entry)
{
    const std::u16string section = CardSection(entry);
    std::vector<std::u16string_view> parts{CategoryName(entries, entry), section, entry.name, u"改"};
    for (const VerseLine &line : entry.verse) {
        parts.push_back(line.first);
        parts.push_back(line.second);
    }
    return IdOf(parts);
}

std::string CardsText(const VerseEntries &entries, const std::vector<std::int32_t> &scope)
{
    std::string out = "#separator:tab\n#html:true\n";
    out += "#deck column:" + std::to_string(kCardsDeckColumn) + "\n";
    out += "#tags column:" + std::to_string(kCardsTagsColumn) + "\n";
    out += "#guid column:" + std::to_string(kCardsGuidColumn) + "\n";
    for (const std::int32_t index : scope) {
        if (index < 0 || index >= static_cast<std::int32_t>(entries.entries.size()))
            continue;
        const VerseEntry &entry = entries.entries[index];
        const std::u16string_view category = CategoryName(entries, entry);
        const std::u16string section = CardSection(entry);

        std::u16string front(category);
        if (!section.empty())
            front += u"·" + section;
        if (!category.empty())
            front += u"：";
        front += entry.name;

        std::string back;
        bool firstLine = true;
        for (const VerseLine &line : entry.verse) {
            if (!firstLine)
                back += "<br>";
            firstLine = false;
            back += EscapedHtml(line.first);
            if (!line.second.empty())
                back += EscapedHtml(u"\u3000") + EscapedHtml(line.second);
        }

        std::string tags = Tag(category);
        if (!section.empty())
            tags += (tags.empty() ? "" : " ") + Tag(section);

        AppendField(out, EscapedHtml(front));
        out += '\t';
        AppendField(out, back);
        out += '\t';
        AppendField(out, "Morvasti::" + Utf8FromUtf16(category));
        out += '\t';
        AppendField(out, tags);
        out += '\t';
        AppendField(out, DifferenceFromBook(entries, index).Differs() ? EditedCardId(entries, entry)
                                                                      : CardId(entries, entry));
        out += '\n';
    }
    return out;
}

} // namespace morvasti
