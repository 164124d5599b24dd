// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TextSearch.h"

namespace morvasti {

// The readings (pinyin) of the characters of any text, from tables carried in the program: the
// words whose reading is fixed (drug and formula names and the other reviewed words, longest
// match first), else the character's own default (the reviewed one for the characters of the
// carried texts, the character database's for every other CJK ideograph). The tables are made
// at build time from resources/texts/ and the character database and are set up on the first
// call, never before.

// True for the code points that can carry a reading: the CJK Unified Ideographs (with
// extensions A to H) and the CJK Compatibility Ideographs.
bool IsHan(char32_t c);

struct CharReading
{
    std::int32_t start = 0;      // position of the character's first code unit in the text
    std::int32_t length = 1;     // code units: 1, or 2 for a surrogate pair
    std::int32_t wordStart = 0;  // the fixed word that gave the reading, or the character alone
    std::int32_t wordLength = 1; // code units of that word
    std::u16string_view reading; // lower-case pinyin with its tone mark, e.g. u"zhú"; static
};

// Every Han character of text that has a reading, in text order, each with its reading. A Han
// character with no known reading and every other code unit are left out; unpaired surrogates
// are skipped. A fixed word is taken only where all its characters stand together in the text.
std::vector<CharReading> ReadingsOf(std::u16string_view text);

// The same reading with the tone as a digit after the syllable: u"zhú" -> "zhu2", u"lǜ" ->
// "lv4", the neutral tone -> "5" (u"de" -> "de5"). ASCII, for a speech engine's pinyin voice.
std::string ToneNumbered(std::u16string_view reading);

// A find by pinyin spells at most this many readings in one run, of six letters at most each.
inline constexpr std::size_t kMaxPinyinSyllables = 20;
inline constexpr std::size_t kMaxPinyinLetters = 6 * kMaxPinyinSyllables;

// What a find query is taken as.
enum class PinyinQueryKind
{
    NotPinyin, // holds something else than Latin letters, tone marks, tone digits, spaces and
               // apostrophes, or is a single letter: matched as Latin text only
    Pinyin,    // matched as Latin text and as readings
    Invalid,   // only tone digits, apostrophes or spaces: matches no reading (as Latin text it
               // still finds what it finds, such as an entry's number)
    TooLong,   // more letters than a run of readings can spell in a find (kMaxPinyinLetters):
               // matched as Latin only
};

PinyinQueryKind ClassifyPinyinQuery(std::u16string_view query);

// FindOccurrences (TextSearch.h) and, where ClassifyPinyinQuery says Pinyin, every run of Han
// characters whose readings spell the query syllable by syllable, each syllable whole or by its
// initial (zh, ch and sh count as initials), with tone marks or tone digits where given checked
// and spaces or apostrophes in the query kept as syllable bounds: "huangqi", "huang qi",
// "huáng qí", "huang2qi2" and "hq" all find 黄芪. The hits of both kinds in text order, without
// overlaps (at one position the longer hit wins), with their places as FindOccurrences gives.
Occurrences FindOccurrencesWithPinyin(std::u16string_view wholeText, std::u16string_view query);

// The readings of one text kept for the finds by pinyin on it, so that a find reads no table
// and no reading is made twice: a pane makes them once for each revision of its text (the
// panes find on every keystroke) and finds with them until the text changes. Compact: for each
// Han character that has a reading, its place, its syllable and that syllable's first two letters.
class TextReadings
{
public:
    TextReadings() = default; // of the empty text
    explicit TextReadings(std::u16string_view text);

    std::size_t TextSize() const { return textSize_; } // code units of the text they were made of
    std::size_t Count() const { return chars_.size(); } // characters with a reading

    struct Char
    {
        std::int32_t start;     // as CharReading::start
        std::uint16_t length;   // as CharReading::length
        std::uint16_t syllable; // the reading, by its place in the program's list of syllables
    };

private:
    friend Occurrences FindOccurrencesWithPinyin(std::u16string_view wholeText, const TextReadings &readings,
                                                 std::u16string_view query);

    std::vector<Char> chars_;
    std::vector<char> letters_; // by character: the first letter of its syllable (ü as v)
    std::vector<char> seconds_; // by character: the second letter of its syllable, or 0
    std::size_t textSize_ = 0;
};

// The same as FindOccurrencesWithPinyin(wholeText, query), with the readings kept for wholeText,
// which must be the text they were made of (a text of another length is read afresh).
Occurrences FindOccurrencesWithPinyin(std::u16string_view wholeText, const TextReadings &readings,
                                      std::u16string_view query);

// True when typed, as pinyin (whole syllables, tones optional, spaces optional), spells the
// readings of every Han character of name in order, or when typed is name itself.
bool SpellsName(std::u16string_view name, std::u16string_view typed);

} // namespace morvasti
