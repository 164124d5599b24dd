// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Cards.h"

#include "Content.h"

#include <algorithm>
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
std::string HashedId(std::string_view prefix, const std::vector<std::u16string> &parts)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const auto &part : parts) {
        for (const char c : Utf8FromUtf16(part)) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
        hash ^= 0xFF;
        hash *= 1099511628211ULL;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(prefix) + digits;
}

std::string HeaderLines()
{
    std::string out = "#separator:tab\n#html:true\n";
    out += "#deck column:" + std::to_string(kCardsDeckColumn) + "\n";
    out += "#tags column:" + std::to_string(kCardsTagsColumn) + "\n";
    out += "#guid column:" + std::to_string(kCardsGuidColumn) + "\n";
    return out;
}

std::string VerseBack(const VerseEntry &entry)
{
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
    return back;
}

std::string Tags(std::u16string_view category, const std::u16string &section)
{
    std::string tags = Tag(category);
    if (!section.empty())
        tags += (tags.empty() ? "" : " ") + Tag(section);
    return tags;
}

void AppendCard(std::string &out, std::string_view front, std::string_view back, std::u16string_view category,
                std::string_view tags, std::string_view id)
{
    AppendField(out, front);
    out += '\t';
    AppendField(out, back);
    out += '\t';
    AppendField(out, "Morvasti::" + Utf8FromUtf16(category));
    out += '\t';
    AppendField(out, tags);
    out += '\t';
    AppendField(out, id);
    out += '\n';
}

} // namespace

std::string CardId(const VerseEntries &entries, const VerseEntry &entry)
{
    return HashedId("morvasti-", {std::u16string(CategoryName(entries, entry)), CardSection(entry),
                                  std::u16string(entry.name)});
}

std::string EditedCardId(const VerseEntries &entries, const VerseEntry &entry)
{
    std::vector<std::u16string> parts{std::u16string(CategoryName(entries, entry)), CardSection(entry),
                                      std::u16string(entry.name), u"改"};
    for (const VerseLine &line : entry.verse) {
        parts.emplace_back(line.first);
        parts.emplace_back(line.second);
    }
    return HashedId("morvasti-", parts);
}

std::string CompositionCardId(const VerseEntries &entries, const VerseEntry &entry, std::u16string_view formula,
                              std::int32_t sameNameBefore)
{
    // The verse card's id hashes three parts; this one five, and its prefix differs too.
    return HashedId("morvasti-c", {std::u16string(CategoryName(entries, entry)), CardSection(entry),
                                   std::u16string(entry.name), std::u16string(formula),
                                   Utf16FromUtf8(std::to_string(sameNameBefore))});
}

std::string EditedCompositionCardId(const VerseEntries &entries, const VerseEntry &entry, std::u16string_view formula,
                                   std::int32_t sameNameBefore)
{
    std::vector<std::u16string> parts{std::u16string(CategoryName(entries, entry)), CardSection(entry),
                                      std::u16string(entry.name), std::u16string(formula),
                                      Utf16FromUtf8(std::to_string(sameNameBefore)), u"改"};
    for (const VerseLine &line : entry.verse) {
        parts.emplace_back(line.first);
        parts.emplace_back(line.second);
    }
    return HashedId("morvasti-c", parts);
}

std::string CompositionCardsText(const VerseEntries &entries, const std::vector<std::int32_t> &scope,
                                 const DrugLayer &layer)
{
    std::string out = HeaderLines();
    for (const std::int32_t index : scope) {
        if (index < 0 || index >= static_cast<std::int32_t>(entries.entries.size()))
            continue;
        const VerseEntry &entry = entries.entries[index];
        const std::u16string code = EntryCode(entries, entry);
        if (code.empty())
            continue;
        const std::u16string_view category = CategoryName(entries, entry);
        const std::u16string section = CardSection(entry);
        const std::string verse = VerseBack(entry);
        const std::string tags = Tags(category, section);
        const bool edited = DifferenceFromBook(entries, index).Differs();
        std::vector<std::u16string_view> named;
        for (const FormulaId id : layer.FormulasOfEntry(code, entry.name)) {
            const Formula *formula = layer.FormulaAt(id);
            if (!formula)
                continue;
            const auto before = static_cast<std::int32_t>(std::count(named.begin(), named.end(), formula->name));
            named.push_back(formula->name);
            std::u16string drugs;
            for (const FormulaDrug &drug : formula->drugs) {
                if (!drugs.empty())
                    drugs += u"、";
                drugs += layer.DrugName(drug.drug);
                if (drug.atDecocting)
                    drugs += u"（煎加）";
            }
            AppendCard(out, EscapedHtml(formula->name), EscapedHtml(drugs) + "<br>" + verse, category, tags,
                       edited ? EditedCompositionCardId(entries, entry, formula->name, before)
                              : CompositionCardId(entries, entry, formula->name, before));
        }
    }
    return out;
}

std::string CardsText(const VerseEntries &entries, const std::vector<std::int32_t> &scope)
{
    std::string out = HeaderLines();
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

        AppendCard(out, EscapedHtml(front), VerseBack(entry), category, Tags(category, section),
                   DifferenceFromBook(entries, index).Differs() ? EditedCardId(entries, entry)
                                                                : CardId(entries, entry));
    }
    return out;
}

} // namespace morvasti
