// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// Fuzz target for ReadingsOf, FindOccurrencesWithPinyin and SpellsName on any text and query.
// Checks what must hold whatever the input: readings only on Han characters, in order, inside
// their words; hits in order, without overlaps, on their lines; the Latin hits of the find of
// text always among them, and every other hit a run of Han characters that have readings; the
// find with the text's readings kept beforehand the same as the one that reads them itself.
//
// Input: the first byte chooses the shape, the rest are 16-bit values (two bytes each). Bit 0
// of the first byte maps every value onto a token (drug names, polyphones, pinyin with tone
// marks and digits, spaces, apostrophes, line ends, the heading mark, an entry number, a
// character outside the Basic Multilingual Plane, unpaired surrogates), so that words and pinyin
// hits are common; otherwise the values are code units as they are. Bits 1 to 4 give the number
// of values that make the query, which comes first; the rest is the text.
#include "FuzzInput.h"
#include "Core.h"
#include "Readings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::u16string_view kTokens[] = {
    u"白术", u"黄柏", u"柏子仁", u"人参", u"散", u"四逆散", u"散寒", u"中风", u"术", u"柏",
    u"huang", u"qi", u"h", u"q", u"bz", u"zh", u"ú", u"2", u" ", u"'",
    u"\r\n", u"\n", u">>>>>>一、补益之剂", u"1．", u"\U00020000", u"\xD800", u"\xDC00", u"A", u"\u3000", u"电",
    u"\u9FFF", u"ü",
};

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

char32_t CodePointAt(std::u16string_view text, std::size_t i, std::int32_t length)
{
    if (length == 2)
        return 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    return text[i];
}

void CheckReadings(std::u16string_view text)
{
    std::int32_t end = 0;
    for (const auto &r : morvasti::ReadingsOf(text)) {
        Check(r.start >= end, "readings in order without overlaps");
        Check(r.length == 1 || r.length == 2, "length");
        Check(static_cast<std::size_t>(r.start + r.length) <= text.size(), "inside the text");
        Check(morvasti::IsHan(CodePointAt(text, static_cast<std::size_t>(r.start), r.length)), "on a Han character");
        Check(r.wordStart <= r.start && r.start + r.length <= r.wordStart + r.wordLength, "inside its word");
        Check(static_cast<std::size_t>(r.wordStart + r.wordLength) <= text.size(), "word inside the text");
        Check(!r.reading.empty(), "a reading");
        const std::string numbered = morvasti::ToneNumbered(r.reading);
        Check(numbered.size() >= 2 && numbered.back() >= '1' && numbered.back() <= '5', "tone digit");
        end = r.start + r.length;
    }
}

void CheckFind(std::u16string_view text, std::u16string_view query)
{
    const auto found = morvasti::FindOccurrencesWithPinyin(text, query);
    const auto kept = morvasti::FindOccurrencesWithPinyin(text, morvasti::TextReadings(text), query);
    Check(kept.hits == found.hits, "the same hits with the readings kept");
    Check(kept.categories.size() == found.categories.size() && kept.entries.size() == found.entries.size(),
          "the same places with the readings kept");
    for (std::size_t i = 0; i < kept.categories.size(); ++i)
        Check(kept.categories[i].lineStart == found.categories[i].lineStart, "the same categories with the readings kept");
    for (std::size_t i = 0; i < kept.entries.size(); ++i)
        Check(kept.entries[i].lineStart == found.entries[i].lineStart, "the same entries with the readings kept");
    const auto latin = morvasti::FindOccurrences(text, query);
    const bool pinyin = morvasti::ClassifyPinyinQuery(query) == morvasti::PinyinQueryKind::Pinyin;
    if (!pinyin)
        Check(found.hits == latin.hits, "not pinyin: the find of text alone");
    const auto readings = morvasti::ReadingsOf(text);
    std::size_t nextLatin = 0;
    std::size_t nextReading = 0;
    std::int32_t end = 0;
    std::int32_t line = 0;
    std::int32_t lineCountedTo = 0;
    for (const auto &hit : found.hits) {
        Check(hit.start >= end && hit.length > 0, "hits in order without overlaps");
        Check(static_cast<std::size_t>(hit.start + hit.length) <= text.size(), "hit inside the text");
        for (; lineCountedTo < hit.start; ++lineCountedTo)
            line += text[static_cast<std::size_t>(lineCountedTo)] == u'\n' ? 1 : 0;
        Check(hit.line == line, "hit line");
        Check(hit.category == morvasti::kNoPlace || static_cast<std::size_t>(hit.category) < found.categories.size(),
              "category index");
        Check(hit.entry == morvasti::kNoPlace || static_cast<std::size_t>(hit.entry) < found.entries.size(),
              "entry index");
        end = hit.start + hit.length;
        if (nextLatin < latin.hits.size() && latin.hits[nextLatin].start == hit.start) {
            // The same place as the find of text gives (the lists' indices may differ).
            const auto &same = latin.hits[nextLatin++];
            Check(same.length == hit.length && same.line == hit.line, "a Latin hit as the find of text gives it");
            const auto *category = found.CategoryOf(hit);
            const auto *entry = found.EntryOf(hit);
            Check((category == nullptr) == (latin.CategoryOf(same) == nullptr) &&
                      (!category || category->line == latin.CategoryOf(same)->line),
                  "a Latin hit's category");
            Check((entry == nullptr) == (latin.EntryOf(same) == nullptr) &&
                      (!entry || entry->line == latin.EntryOf(same)->line),
                  "a Latin hit's entry");
            continue;
        }
        Check(pinyin, "only a pinyin query finds readings");
        // A run of readings that covers the hit exactly, character after character.
        while (nextReading < readings.size() && readings[nextReading].start < hit.start)
            ++nextReading;
        std::int32_t at = hit.start;
        std::size_t count = 0;
        while (at < end) {
            Check(nextReading < readings.size() && readings[nextReading].start == at, "a run of readings");
            at += readings[nextReading++].length;
            ++count;
        }
        Check(at == end && count <= morvasti::kMaxPinyinSyllables, "the run ends with the hit");
    }
    Check(nextLatin == latin.hits.size(), "every Latin hit kept");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::u16string query;
    std::u16string text;
    fuzz::QueryAndText(data, size, kTokens, query, text);
    CheckReadings(text);
    CheckFind(text, query);
    morvasti::SpellsName(text, query);
    if (!query.empty())
        Check(morvasti::SpellsName(query, query), "a name spells itself");
    return 0;
}
