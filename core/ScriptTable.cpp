// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "ScriptTable.h"

#include "Content.h"

#include <algorithm>

namespace morvasti {

namespace {

std::size_t CharacterLength(std::u16string_view text)
{
    if (text.size() >= 2 && text[0] >= 0xD800 && text[0] < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000)
        return 2;
    return 1;
}

const std::pair<const std::u16string, std::u16string> *MatchPrefix(const ScriptDictionaryGroup &group,
                                                                   std::u16string_view text)
{
    for (const ScriptDictionary *dictionary : group)
        if (const auto *match = dictionary->MatchPrefix(text))
            return match;
    return nullptr;
}

// OpenCC's maximum-match segmentation: each match a segment, the characters between matches one.
std::vector<std::u16string_view> Segments(std::u16string_view text, const ScriptDictionaryGroup &group)
{
    std::vector<std::u16string_view> segments;
    std::size_t unmatchedStart = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto *match = MatchPrefix(group, text.substr(at));
        if (!match) {
            at += CharacterLength(text.substr(at));
            continue;
        }
        if (unmatchedStart < at)
            segments.push_back(text.substr(unmatchedStart, at - unmatchedStart));
        segments.push_back(text.substr(at, match->first.size()));
        at += match->first.size();
        unmatchedStart = at;
    }
    if (unmatchedStart < text.size())
        segments.push_back(text.substr(unmatchedStart));
    return segments;
}

std::u16string ConvertSegment(std::u16string_view segment, const ScriptDictionaryGroup &group)
{
    std::u16string out;
    out.reserve(segment.size());
    std::size_t at = 0;
    while (at < segment.size()) {
        if (const auto *match = MatchPrefix(group, segment.substr(at))) {
            out += match->second;
            at += match->first.size();
        } else {
            const std::size_t length = CharacterLength(segment.substr(at));
            out += segment.substr(at, length);
            at += length;
        }
    }
    return out;
}

} // namespace

ScriptDictionary ScriptDictionary::FromText(std::string_view utf8)
{
    ScriptDictionary dictionary;
    while (!utf8.empty()) {
        const std::size_t end = std::min(utf8.find('\n'), utf8.size());
        std::string_view line = utf8.substr(0, end);
        utf8.remove_prefix(std::min(end + 1, utf8.size()));
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0)
            continue;
        std::string_view value = line.substr(tab + 1);
        value = value.substr(0, value.find(' '));
        if (!value.empty() && value.back() == '\r')
            value.remove_suffix(1);
        if (!value.empty())
            dictionary.Add(Utf16FromUtf8(line.substr(0, tab)), Utf16FromUtf8(value));
    }
    return dictionary;
}

void ScriptDictionary::Add(std::u16string key, std::u16string value)
{
    m_longest = std::max(m_longest, key.size());
    m_entries.try_emplace(std::move(key), std::move(value));
}

const std::pair<const std::u16string, std::u16string> *ScriptDictionary::MatchPrefix(std::u16string_view text) const
{
    std::u16string key(text.substr(0, std::min(text.size(), m_longest)));
    for (; !key.empty(); key.pop_back()) {
        const auto found = m_entries.find(key);
        if (found != m_entries.end())
            return &*found;
    }
    return nullptr;
}

std::u16string ConvertScript(std::u16string_view text, const ScriptConversion &conversion)
{
    std::vector<std::u16string> segments;
    for (std::u16string_view segment : Segments(text, conversion.segmentation))
        segments.emplace_back(segment);
    for (const ScriptDictionaryGroup &step : conversion.chain)
        for (std::u16string &segment : segments)
            segment = ConvertSegment(segment, step);
    std::u16string out;
    out.reserve(text.size());
    for (const std::u16string &segment : segments)
        out += segment;
    return out;
}

std::u16string KeepLineLengths(std::u16string_view source, std::u16string converted)
{
    if (converted.size() == source.size() && std::count(converted.begin(), converted.end(), u'\n') ==
                                                 std::count(source.begin(), source.end(), u'\n')) {
        // The common case: the line breaks stand where they stood, so every line kept its length.
        bool aligned = true;
        for (std::size_t i = 0; i < source.size() && aligned; ++i)
            aligned = (source[i] == u'\n') == (converted[i] == u'\n');
        if (aligned)
            return converted;
    }
    std::u16string out;
    out.reserve(source.size());
    std::size_t s = 0;
    std::size_t c = 0;
    while (s <= source.size()) {
        const std::size_t sEnd = std::min(source.find(u'\n', s), source.size());
        const std::size_t cEnd = c <= converted.size() ? std::min(converted.find(u'\n', c), converted.size())
                                                       : converted.size();
        const std::u16string_view sourceLine = source.substr(s, sEnd - s);
        const std::u16string_view convertedLine =
            c <= converted.size() ? std::u16string_view(converted).substr(c, cEnd - c) : std::u16string_view();
        out += convertedLine.size() == sourceLine.size() ? convertedLine : sourceLine;
        if (sEnd == source.size())
            break;
        out += u'\n';
        s = sEnd + 1;
        c = cEnd + 1;
    }
    return out;
}

TraditionalWords ReadTraditionalWords(std::string_view utf8)
{
    TraditionalWords words;
    ScriptDictionary *section = nullptr;
    ScriptDictionary *back = nullptr;
    while (!utf8.empty()) {
        const std::size_t end = std::min(utf8.find('\n'), utf8.size());
        std::string_view line = utf8.substr(0, end);
        utf8.remove_prefix(std::min(end + 1, utf8.size()));
        if (line.empty() || line.front() == '#')
            continue;
        if (line == "[words]") {
            section = &words.words;
            back = &words.wordsBack;
            continue;
        }
        if (line == "[taiwan]") {
            section = &words.taiwan;
            back = &words.taiwanBack;
            continue;
        }
        const std::size_t tab = line.find('\t');
        const std::size_t tab2 = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
        if (!section || tab2 == std::string_view::npos)
            continue;
        std::u16string simplified = Utf16FromUtf8(line.substr(0, tab));
        std::u16string traditional = Utf16FromUtf8(line.substr(tab + 1, tab2 - tab - 1));
        back->Add(traditional, simplified);
        section->Add(std::move(simplified), std::move(traditional));
    }
    return words;
}

TableConverter::TableConverter(const ScriptTables &tables, std::string_view traditionalWords)
    : m_ours(ReadTraditionalWords(traditionalWords)),
      m_stPhrases(ScriptDictionary::FromText(tables.stPhrases)),
      m_stCharacters(ScriptDictionary::FromText(tables.stCharacters)),
      m_twVariants(ScriptDictionary::FromText(tables.twVariants)),
      m_tsPhrases(ScriptDictionary::FromText(tables.tsPhrases)),
      m_tsCharacters(ScriptDictionary::FromText(tables.tsCharacters)),
      m_twVariantsRev(ScriptDictionary::FromText(tables.twVariantsRev)),
      m_twVariantsRevPhrases(ScriptDictionary::FromText(tables.twVariantsRevPhrases))
{
    // As OpenCC's s2tw.json and tw2s.json, ours first in each group.
    m_toTraditional.segmentation = {&m_ours.words, &m_stPhrases};
    m_toTraditional.chain = {{&m_ours.words, &m_stPhrases, &m_stCharacters}, {&m_ours.taiwan, &m_twVariants}};
    m_toSimplified.segmentation = {&m_ours.wordsBack, &m_tsPhrases};
    m_toSimplified.chain = {{&m_ours.taiwanBack, &m_twVariantsRevPhrases, &m_twVariantsRev},
                            {&m_ours.wordsBack, &m_tsPhrases, &m_tsCharacters}};
}

std::u16string TableConverter::ToTraditional(std::u16string_view text) const
{
    return KeepLineLengths(text, ConvertScript(text, m_toTraditional));
}

std::u16string TableConverter::ToSimplified(std::u16string_view text) const
{
    return KeepLineLengths(text, ConvertScript(text, m_toSimplified));
}

} // namespace morvasti
