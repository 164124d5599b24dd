// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// Conversion between the simplified and the traditional characters by dictionary tables, the
// way OpenCC converts: the text is cut into segments by longest match over a group of
// dictionaries, then each step of a chain converts each segment by longest match over its own
// group, the first dictionary of a group that matches at a place deciding there. The tables are
// OpenCC's own, written out as text at build time (scripts/build/make-script-tables.py), with
// our dictionary of the medicine's forms (traditional-words.txt) first in each group. The
// Windows build converts this way; on Linux the program loads libopencc and the tests hold the
// two to the same result.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace morvasti {

// Keys and their first value, matched longest first.
class ScriptDictionary
{
public:
    ScriptDictionary() = default;
    // OpenCC's text form: one entry a line, the key, a TAB and the values separated by spaces;
    // the first value is taken.
    static ScriptDictionary FromText(std::string_view utf8);

    // A key already there keeps its value.
    void Add(std::u16string key, std::u16string value);
    // The longest key that text starts with, or nullptr.
    const std::pair<const std::u16string, std::u16string> *MatchPrefix(std::u16string_view text) const;
    std::size_t Size() const { return m_entries.size(); }

private:
    std::unordered_map<std::u16string, std::u16string> m_entries;
    std::size_t m_longest = 0;
};

using ScriptDictionaryGroup = std::vector<const ScriptDictionary *>;

struct ScriptConversion
{
    ScriptDictionaryGroup segmentation;
    std::vector<ScriptDictionaryGroup> chain;
};

std::u16string ConvertScript(std::u16string_view text, const ScriptConversion &conversion);

// converted, except that a line whose length differs from the same line of source is source's
// line: a conversion never moves a character of the text to another place.
std::u16string KeepLineLengths(std::u16string_view source, std::u16string converted);

// Our dictionary of the medicine's forms (traditional-words.txt): [words] go before OpenCC's
// phrases and characters, [taiwan] before its Taiwan variants.
struct TraditionalWords
{
    ScriptDictionary words;
    ScriptDictionary taiwan;
    // The same entries from the traditional side, for the conversion back.
    ScriptDictionary wordsBack;
    ScriptDictionary taiwanBack;
};
TraditionalWords ReadTraditionalWords(std::string_view utf8);

// The two conversions by table, from OpenCC's tables and our dictionary.
struct ScriptTables
{
    std::string_view stPhrases, stCharacters, twVariants;
    std::string_view tsPhrases, tsCharacters, twVariantsRev, twVariantsRevPhrases;
};

class TableConverter
{
public:
    TableConverter(const ScriptTables &tables, std::string_view traditionalWords);
    // Simplified to traditional, Taiwan standard (OpenCC's s2tw) with our forms.
    std::u16string ToTraditional(std::u16string_view text) const;
    // Traditional (Taiwan standard) to simplified (OpenCC's tw2s) with our forms.
    std::u16string ToSimplified(std::u16string_view text) const;

private:
    TraditionalWords m_ours;
    ScriptDictionary m_stPhrases, m_stCharacters, m_twVariants;
    ScriptDictionary m_tsPhrases, m_tsCharacters, m_twVariantsRev, m_twVariantsRevPhrases;
    ScriptConversion m_toTraditional, m_toSimplified;
};

} // namespace morvasti
