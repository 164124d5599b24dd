// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Readings.h"

#include "ReadingTables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <memory>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define MORVASTI_READINGS_SSE2 1
#endif

namespace morvasti {

namespace {

using readings::kNoReading;

inline bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }

inline bool IsHanCodePoint(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x2A6DF) || (c >= 0x2A700 && c <= 0x2EBEF) || (c >= 0x2F800 && c <= 0x2FA1F) ||
           (c >= 0x30000 && c <= 0x323AF);
}
inline bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code point at i and its length in code units (0 for an unpaired surrogate).
inline char32_t CodePointAt(std::u16string_view text, std::size_t i, std::int32_t &length)
{
    const char16_t u = text[i];
    if (IsHighSurrogate(u)) {
        if (i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            length = 2;
            return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        }
        length = 0;
        return 0;
    }
    length = IsLowSurrogate(u) ? 0 : 1;
    return u;
}

// Code units of the code point at i: 2 for a surrogate pair, else 1.
inline std::size_t CodePointLength(std::u16string_view text, std::size_t i)
{
    return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

// The default reading of a character: an index into kSyllables, or kNoReading.
std::uint16_t DefaultReadingOutsideCommon(char32_t c)
{
    using readings::kRuns;
    const auto *end = kRuns + readings::kRunCount;
    const auto *run = std::upper_bound(kRuns, end, c, [](char32_t c, const readings::CodeRun &r) { return c < r.first; });
    if (run == kRuns)
        return kNoReading;
    --run;
    return c - run->first < run->count ? readings::kRunReadings[run->offset + (c - run->first)] : kNoReading;
}

// The run of the unified ideographs, which are nearly all read and most of any text; empty if
// the table holds none inside the block of the unified ideographs.
const readings::CodeRun &CommonRun()
{
    static const readings::CodeRun common = [] {
        using readings::kRuns;
        const auto *end = kRuns + readings::kRunCount;
        const auto *run = std::upper_bound(kRuns, end, char32_t{0x6C34},
                                           [](char32_t c, const readings::CodeRun &r) { return c < r.first; });
        if (run == kRuns || run[-1].first < 0x4E00 || run[-1].first + run[-1].count > 0xA000)
            return readings::CodeRun{0, 0, 0};
        return run[-1];
    }();
    return common;
}

// What reading a text needs, set up on the first call. A unit of the common run is read with
// one look: its entry holds its default reading and the group of fixed words that begin with it.
// A group lists the second code units of its words, each with its words, the longest first.
class Lookup
{
public:
    Lookup()
    {
        const readings::CodeRun &run = CommonRun();
        commonFirst_ = run.first;
        commonCount_ = run.count;
        entries_.resize(commonCount_);
        for (std::uint32_t k = 0; k < commonCount_; ++k)
            entries_[k] = readings::kRunReadings[run.offset + k];

        // The words by (first unit, second unit), each key's words in table order (the longest
        // first); a word of one unit has 0 for its second.
        struct Key
        {
            char16_t first, second;
            std::uint32_t begin, end;
        };
        std::vector<Key> keys;
        for (std::uint32_t i = 0; i < readings::kWordCount;) {
            const auto word = readings::kWords[i].word;
            const char16_t second = word.size() > 1 ? word[1] : u'\0';
            std::uint32_t end = i + 1;
            while (end < readings::kWordCount && readings::kWords[end].word[0] == word[0] &&
                   (readings::kWords[end].word.size() > 1 ? readings::kWords[end].word[1] : u'\0') == second)
                ++end;
            keys.push_back({word[0], second, i, end});
            i = end;
        }
        std::stable_sort(keys.begin(), keys.end(), [](const Key &x, const Key &y) {
            return x.first != y.first ? x.first < y.first : x.second < y.second;
        });
        groups_.push_back({}); // group 0: none
        for (std::size_t k = 0; k < keys.size();) {
            Group group;
            group.begin = static_cast<std::uint32_t>(seconds_.size());
            const char16_t first = keys[k].first;
            for (; k < keys.size() && keys[k].first == first; ++k) {
                if (keys[k].second == u'\0') {
                    group.single = keys[k].begin;
                } else {
                    seconds_.push_back({keys[k].second, keys[k].begin, keys[k].end});
                    pairs_.set(PairHash(first, keys[k].second));
                }
            }
            group.end = static_cast<std::uint32_t>(seconds_.size());
            const auto id = static_cast<std::uint32_t>(groups_.size());
            groups_.push_back(group);
            starts_.set(first);
            if (static_cast<std::uint32_t>(first) - commonFirst_ < commonCount_) {
                // A word of this unit alone is its reading wherever no longer word begins.
                std::uint32_t &entry = entries_[first - commonFirst_];
                if (group.single != kNoWord)
                    entry = readings::kWordReadings[readings::kWords[group.single].readings];
                entry |= id << 16;
            } else
                otherFirsts_.push_back({first, id});
        }
    }

    // The entry of a unit of the common run, or kNotCommon.
    static constexpr std::uint32_t kNotCommon = 0xFFFFFFFF;
    std::uint32_t CommonEntry(char16_t u) const
    {
        const std::uint32_t offset = static_cast<std::uint32_t>(u) - commonFirst_;
        return offset < commonCount_ ? entries_[offset] : kNotCommon;
    }
    static std::uint16_t ReadingOf(std::uint32_t entry) { return static_cast<std::uint16_t>(entry & 0xFFFF); }
    static std::uint32_t GroupOf(std::uint32_t entry) { return entry >> 16; }

    // False when no fixed word of two or more units begins with first, second; true when one
    // may (WordOfGroup tells).
    bool MayBeginPair(char16_t first, char16_t second) const { return pairs_.test(PairHash(first, second)); }

    // The longest fixed word of the group at i of text (where its first unit stands), or nullptr.
    const readings::FixedWord *WordOfGroup(std::uint32_t group, std::u16string_view text, std::size_t i) const
    {
        const Group &g = groups_[group];
        if (i + 1 < text.size()) {
            const char16_t second = text[i + 1];
            for (std::uint32_t k = g.begin; k < g.end && seconds_[k].second <= second; ++k) {
                if (seconds_[k].second != second)
                    continue;
                const auto rest = text.substr(i);
                for (std::uint32_t w = seconds_[k].begin; w < seconds_[k].end; ++w) {
                    if (rest.starts_with(readings::kWords[w].word))
                        return &readings::kWords[w];
                }
                break;
            }
        }
        return g.single != kNoWord ? &readings::kWords[g.single] : nullptr;
    }

    // The longest fixed word that text holds at i, or nullptr.
    const readings::FixedWord *WordAt(std::u16string_view text, std::size_t i) const
    {
        const char16_t u = text[i];
        if (!starts_.test(u))
            return nullptr;
        const std::uint32_t entry = CommonEntry(u);
        if (entry != kNotCommon)
            return WordOfGroup(GroupOf(entry), text, i);
        const auto it = std::lower_bound(otherFirsts_.begin(), otherFirsts_.end(), u,
                                         [](const std::pair<char16_t, std::uint32_t> &p, char16_t v) { return p.first < v; });
        return it != otherFirsts_.end() && it->first == u ? WordOfGroup(it->second, text, i) : nullptr;
    }

    char32_t CommonFirst() const { return commonFirst_; }
    std::uint32_t CommonCount() const { return commonCount_; }

private:
    static constexpr std::uint32_t kNoWord = 0xFFFFFFFF;
    struct Group
    {
        std::uint32_t begin = 0; // in seconds_
        std::uint32_t end = 0;
        std::uint32_t single = kNoWord; // the word of this one unit, if there is one
    };
    struct Second
    {
        char16_t second;
        std::uint32_t begin; // in kWords
        std::uint32_t end;
    };

    std::uint32_t commonFirst_ = 0;
    std::uint32_t commonCount_ = 0;
    std::vector<std::uint32_t> entries_; // reading | group << 16
    std::vector<Group> groups_;
    std::vector<Second> seconds_;
    std::vector<std::pair<char16_t, std::uint32_t>> otherFirsts_; // first units outside the common run
    std::bitset<65536> starts_;
    std::bitset<65536> pairs_; // by PairHash of the first two units of every word of two or more

    static std::size_t PairHash(char16_t first, char16_t second)
    {
        return ((std::uint32_t{first} * 40503u) ^ std::uint32_t{second}) & 0xFFFFu;
    }
};

const Lookup &Tables()
{
    static const Lookup lookup;
    return lookup;
}

// Calls emit(start, length, wordStart, wordLength, syllable) for each character of word at i
// and returns the position after it.
template <typename Emit>
inline std::size_t EmitWord(const readings::FixedWord &word, std::size_t i, Emit &emit)
{
    // A word holds Han characters only (the table maker checks), so each code point of it is
    // one reading.
    const auto wordStart = static_cast<std::int32_t>(i);
    const auto wordLength = static_cast<std::int32_t>(word.word.size());
    std::uint32_t reading = word.readings;
    for (std::size_t k = 0; k < word.word.size(); ++reading) {
        const std::int32_t n = IsHighSurrogate(word.word[k]) ? 2 : 1;
        emit(static_cast<std::int32_t>(i + k), n, wordStart, wordLength, readings::kWordReadings[reading]);
        k += static_cast<std::size_t>(n);
    }
    return i + word.word.size();
}

// The Han character c (length code units) at i of text, or the fixed word that begins there:
// calls emit(start, length, wordStart, wordLength, syllable) for each of its characters that
// has a reading, and returns the position after it.
template <typename Emit>
inline std::size_t ReadAt(const Lookup &lookup, std::u16string_view text, std::size_t i, char32_t c,
                          std::int32_t length, Emit &emit)
{
    const std::uint32_t entry = length == 1 ? lookup.CommonEntry(text[i]) : Lookup::kNotCommon;
    if (entry != Lookup::kNotCommon) {
        // As ReadText reads a unit of the common run: its folded one-unit word is its reading.
        if (i + 1 < text.size() && lookup.MayBeginPair(text[i], text[i + 1])) {
            if (const auto *word = lookup.WordOfGroup(Lookup::GroupOf(entry), text, i))
                return EmitWord(*word, i, emit);
        }
    } else if (const auto *word = lookup.WordAt(text, i)) {
        return EmitWord(*word, i, emit);
    }
    const std::uint16_t reading = entry != Lookup::kNotCommon ? Lookup::ReadingOf(entry) : DefaultReadingOutsideCommon(c);
    if (reading != kNoReading)
        emit(static_cast<std::int32_t>(i), length, static_cast<std::int32_t>(i), length, reading);
    return i + static_cast<std::size_t>(length);
}

// The code point at i if it is Han, with its length; length 0 when it is not (or is an unpaired
// surrogate, or any code unit below the first ideograph).
inline char32_t HanAt(std::u16string_view text, std::size_t i, std::int32_t &length)
{
    const char16_t u = text[i];
    if (u < 0x3400) {
        length = 0;
        return 0;
    }
    const char32_t c = CodePointAt(text, i, length);
    if (length != 0 && !IsHanCodePoint(c))
        length = 0;
    return c;
}

// Calls emit(start, length, wordStart, wordLength, syllable) for every Han character of text
// that has a reading, in text order. A unit of the common run, most of any text, takes one look
// unless a fixed word may begin with it.
template <typename Emit>
void ReadText(std::u16string_view text, Emit &&emit)
{
    const Lookup &lookup = Tables();
    for (std::size_t i = 0; i < text.size();) {
        const char16_t u = text[i];
        const std::uint32_t entry = lookup.CommonEntry(u);
        if (entry != Lookup::kNotCommon) {
            if (i + 1 < text.size() && lookup.MayBeginPair(u, text[i + 1])) {
                if (const auto *word = lookup.WordOfGroup(Lookup::GroupOf(entry), text, i)) {
                    i = EmitWord(*word, i, emit);
                    continue;
                }
            }
            const std::uint16_t reading = Lookup::ReadingOf(entry);
            if (reading != kNoReading)
                emit(static_cast<std::int32_t>(i), 1, static_cast<std::int32_t>(i), 1, reading);
            ++i;
            continue;
        }
        if (u < 0x3400) {
            ++i;
            continue;
        }
        std::int32_t length = 0;
        const char32_t c = HanAt(text, i, length);
        if (length == 0) {
            i += CodePointLength(text, i);
            continue;
        }
        i = ReadAt(lookup, text, i, c, length, emit);
    }
}

// A letter with a tone mark, or ü, as its base letter (ü as v) and tone.
struct MarkedLetter
{
    char16_t marked;
    char base;
    std::uint8_t tone;
};

constexpr MarkedLetter kMarkedLetters[] = {
    {u'ā', 'a', 1}, {u'á', 'a', 2}, {u'ǎ', 'a', 3}, {u'à', 'a', 4}, {u'ē', 'e', 1}, {u'é', 'e', 2},
    {u'ě', 'e', 3}, {u'è', 'e', 4}, {u'ī', 'i', 1}, {u'í', 'i', 2}, {u'ǐ', 'i', 3}, {u'ì', 'i', 4},
    {u'ō', 'o', 1}, {u'ó', 'o', 2}, {u'ǒ', 'o', 3}, {u'ò', 'o', 4}, {u'ū', 'u', 1}, {u'ú', 'u', 2},
    {u'ǔ', 'u', 3}, {u'ù', 'u', 4}, {u'ǖ', 'v', 1}, {u'ǘ', 'v', 2}, {u'ǚ', 'v', 3}, {u'ǜ', 'v', 4},
    {u'ü', 'v', 0}, {u'ń', 'n', 2}, {u'ň', 'n', 3}, {u'ǹ', 'n', 4}, {u'ḿ', 'm', 2}, {u'ê', 'e', 0},
    {u'Ā', 'a', 1}, {u'Á', 'a', 2}, {u'Ǎ', 'a', 3}, {u'À', 'a', 4}, {u'Ē', 'e', 1}, {u'É', 'e', 2},
    {u'Ě', 'e', 3}, {u'È', 'e', 4}, {u'Ī', 'i', 1}, {u'Í', 'i', 2}, {u'Ǐ', 'i', 3}, {u'Ì', 'i', 4},
    {u'Ō', 'o', 1}, {u'Ó', 'o', 2}, {u'Ǒ', 'o', 3}, {u'Ò', 'o', 4}, {u'Ū', 'u', 1}, {u'Ú', 'u', 2},
    {u'Ǔ', 'u', 3}, {u'Ù', 'u', 4}, {u'Ǖ', 'v', 1}, {u'Ǘ', 'v', 2}, {u'Ǚ', 'v', 3}, {u'Ǜ', 'v', 4},
    {u'Ü', 'v', 0}, {u'Ń', 'n', 2}, {u'Ň', 'n', 3}, {u'Ǹ', 'n', 4}, {u'Ḿ', 'm', 2}, {u'Ê', 'e', 0},
};

// The tone that a combining mark gives the letter before it, or 0.
std::uint8_t CombiningTone(char16_t u)
{
    switch (u) {
    case u'\u0304': return 1;
    case u'\u0301': return 2;
    case u'\u030C': return 3;
    case u'\u0300': return 4;
    default: return 0;
    }
}

// A letter of pinyin as ASCII (ü as v) with the tone that its mark gives (0: none); false when u
// is no such letter.
bool PinyinLetter(char16_t u, char &base, std::uint8_t &tone)
{
    tone = 0;
    if (u >= u'a' && u <= u'z') {
        base = static_cast<char>(u);
        return true;
    }
    if (u >= u'A' && u <= u'Z') {
        base = static_cast<char>(u - u'A' + u'a');
        return true;
    }
    for (const auto &m : kMarkedLetters) {
        if (m.marked == u) {
            base = m.base;
            tone = m.tone;
            return true;
        }
    }
    return false;
}

// A syllable of kSyllables taken apart for matching.
struct Syllable
{
    std::array<char, 8> letters{}; // ASCII, ü as v
    std::uint8_t size = 0;
    std::uint8_t tone = 5;    // 1 to 4, 5 for the neutral tone
    std::uint8_t initial = 1; // letters of the initial: 2 for zh, ch, sh
    std::uint64_t word = 0;   // the letters, letter k in byte k
};

const std::vector<Syllable> &Syllables()
{
    static const std::vector<Syllable> table = [] {
        std::vector<Syllable> out(readings::kSyllableCount);
        for (std::size_t i = 0; i < out.size(); ++i) {
            Syllable &s = out[i];
            for (const char16_t u : readings::kSyllables[i]) {
                char base = 0;
                std::uint8_t tone = CombiningTone(u);
                if (tone == 0 && !PinyinLetter(u, base, tone))
                    continue;
                if (tone != 0)
                    s.tone = tone;
                if (base != 0 && s.size < s.letters.size())
                    s.letters[s.size++] = base;
            }
            if (s.size > 2 && (s.letters[0] == 'z' || s.letters[0] == 'c' || s.letters[0] == 's') &&
                s.letters[1] == 'h')
                s.initial = 2;
            for (std::size_t k = 0; k < s.size; ++k)
                s.word |= std::uint64_t{static_cast<unsigned char>(s.letters[k])} << (8 * k);
        }
        return out;
    }();
    return table;
}

// A query read as pinyin: its letters, the tones that marks put on them, and where a syllable
// must end (a space, an apostrophe or a tone digit) with the tone that a digit gives it.
struct PinyinQuery
{
    PinyinQueryKind kind = PinyinQueryKind::NotPinyin;
    std::string letters;
    std::vector<std::uint8_t> markTone;  // by letter; 0: no mark
    std::vector<std::uint8_t> digitTone; // by place between letters (letters + 1); 0: none
    std::vector<bool> bound;             // by place between letters
    // Made from the above once the query is read, for PieceFits: the letters from each place on,
    // eight at most, letter k in byte k; the most letters from each place on before a bound or
    // the end; whether any letter has a tone mark.
    std::vector<std::uint64_t> words;
    std::vector<std::uint8_t> piece;
    bool anyMark = false;
    bool toneless = false; // no tone mark and no tone digit: a syllable fits whatever its tone
};

// Fills the fields of q that PieceFits reads.
PinyinQuery &Prepared(PinyinQuery &q)
{
    const std::size_t n = q.letters.size();
    q.words.assign(n + 1, 0);
    q.piece.assign(n + 1, 0);
    for (std::size_t from = 0; from < n; ++from) {
        for (std::size_t k = 0; k < 8 && from + k < n; ++k)
            q.words[from] |= std::uint64_t{static_cast<unsigned char>(q.letters[from + k])} << (8 * k);
    }
    for (std::size_t from = n; from-- > 0;)
        q.piece[from] = static_cast<std::uint8_t>(from + 1 < n && !q.bound[from + 1] ? std::min(q.piece[from + 1] + 1, 255) : 1);
    q.anyMark = std::any_of(q.markTone.begin(), q.markTone.end(), [](std::uint8_t t) { return t != 0; });
    q.toneless = !q.anyMark && std::all_of(q.digitTone.begin(), q.digitTone.end(), [](std::uint8_t t) { return t == 0; });
    return q;
}

PinyinQuery ReadPinyinQuery(std::u16string_view query)
{
    PinyinQuery q;
    bool afterDigit = false;
    bool anyDigitOrBound = false;
    q.digitTone.push_back(0);
    q.bound.push_back(false);
    for (const char16_t u : query) {
        char base = 0;
        std::uint8_t tone = 0;
        if (PinyinLetter(u, base, tone)) {
            if (q.letters.size() == kMaxPinyinLetters) {
                // Counted on without keeping more.
                q.kind = PinyinQueryKind::TooLong;
                continue;
            }
            q.letters += base;
            q.markTone.push_back(tone);
            q.digitTone.push_back(0);
            q.bound.push_back(false);
            afterDigit = false;
        } else if (const std::uint8_t mark = CombiningTone(u); mark != 0 || u == u'\u0308') {
            if (q.letters.empty() || afterDigit)
                return {};
            if (mark != 0)
                q.markTone.back() = mark;
            else if (q.letters.back() == 'u')
                q.letters.back() = 'v';
            else
                return {};
        } else if (u >= u'1' && u <= u'5') {
            anyDigitOrBound = true;
            if (q.kind == PinyinQueryKind::TooLong)
                continue;
            if (!q.letters.empty() && (afterDigit || q.digitTone.back() != 0))
                return {}; // two digits in a row are a number, not a tone
            afterDigit = true;
            if (q.letters.empty())
                continue;
            q.digitTone.back() = static_cast<std::uint8_t>(u - u'0');
            q.bound.back() = true;
        } else if (u == u' ' || u == u'\'' || u == u'\u2019') {
            anyDigitOrBound = true;
            afterDigit = false;
            q.bound.back() = true;
        } else {
            return {};
        }
    }
    if (q.kind == PinyinQueryKind::TooLong)
        return Prepared(q);
    if (q.letters.empty()) {
        q.kind = anyDigitOrBound ? PinyinQueryKind::Invalid : PinyinQueryKind::NotPinyin;
        return q;
    }
    // A tone digit before any letter is no tone: the query is a number and letters.
    if (!query.empty() && query[0] >= u'1' && query[0] <= u'5')
        return {};
    q.kind = q.letters.size() == 1 ? PinyinQueryKind::NotPinyin : PinyinQueryKind::Pinyin;
    return Prepared(q);
}

// Whether the letters [from, from + length) of the query can be syllable s: its letters
// (all of them, or its initial) equal, no bound inside, every tone given equal to s's.
inline bool PieceFits(const PinyinQuery &q, std::size_t from, std::size_t length, const Syllable &s, bool whole)
{
    // The letters are compared eight at a time; a piece is at most one syllable of six letters.
    if (length > q.piece[from])
        return false;
    const std::uint64_t mask = length >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * length)) - 1;
    if (((q.words[from] ^ s.word) & mask) != 0)
        return false;
    if (q.anyMark) {
        for (std::size_t k = 0; k < length; ++k) {
            if (q.markTone[from + k] != 0 && (!whole || q.markTone[from + k] != s.tone))
                return false;
        }
    }
    const std::uint8_t digit = q.digitTone[from + length];
    return digit == 0 || digit == s.tone;
}

// The ways a syllable may be spelt in a find: whole, by its first letter, by zh, ch or sh.
template <typename Try>
void ForEachSpelling(const PinyinQuery &q, std::size_t from, const Syllable &s, Try &&attempt)
{
    if (PieceFits(q, from, s.size, s, true))
        attempt(static_cast<std::size_t>(s.size));
    if (s.size > 1 && PieceFits(q, from, 1, s, false))
        attempt(std::size_t{1});
    if (s.initial == 2 && PieceFits(q, from, 2, s, false))
        attempt(std::size_t{2});
}

using ReadChar = TextReadings::Char;

// The longest run of readings from chars[first] on that spells the query, as a count of
// characters (0: none). Each state (letters read, characters read) is tried once a start.
class RunMatcher
{
public:
    RunMatcher(const PinyinQuery &q, const std::vector<ReadChar> &chars)
        : q_(q), chars_(chars), syllables_(Syllables()),
          seen_((q.letters.size() + 1) * (kMaxPinyinSyllables + 1), 0),
          best_(seen_.size(), 0)
    {
    }

    std::size_t LongestFrom(std::size_t first)
    {
        ++stamp_;
        first_ = first;
        return Longest(0, 0);
    }

private:
    // The most characters that a match reading letters from on, with depth characters behind
    // it, can end with; 0 when none.
    std::size_t Longest(std::size_t from, std::size_t depth)
    {
        const std::size_t state = from * (kMaxPinyinSyllables + 1) + depth;
        if (seen_[state] == stamp_)
            return best_[state];
        seen_[state] = stamp_;
        std::size_t best = 0;
        const std::size_t at = first_ + depth;
        const bool joined = depth == 0 || chars_[at - 1].start + chars_[at - 1].length == chars_[at].start;
        if (joined) {
            const Syllable &s = syllables_[chars_[at].syllable];
            ForEachSpelling(q_, from, s, [&](std::size_t length) {
                const std::size_t to = from + length;
                if (to == q_.letters.size())
                    best = std::max(best, depth + 1);
                else if (depth + 1 < kMaxPinyinSyllables && at + 1 < chars_.size())
                    best = std::max(best, Longest(to, depth + 1));
            });
        }
        best_[state] = static_cast<std::uint32_t>(best);
        return best;
    }

    const PinyinQuery &q_;
    const std::vector<ReadChar> &chars_;
    const std::vector<Syllable> &syllables_;
    std::vector<std::uint32_t> seen_;
    std::vector<std::uint32_t> best_;
    std::uint32_t stamp_ = 0;
    std::size_t first_ = 0;
};

// The syllables by their first letter.
const std::array<std::vector<std::uint16_t>, 26> &SyllablesByFirstLetter()
{
    static const auto table = [] {
        std::array<std::vector<std::uint16_t>, 26> out;
        const auto &syllables = Syllables();
        for (std::size_t k = 0; k < syllables.size(); ++k) {
            const char first = syllables[k].letters[0];
            if (first >= 'a' && first <= 'z')
                out[static_cast<std::size_t>(first - 'a')].push_back(static_cast<std::uint16_t>(k));
        }
        return out;
    }();
    return table;
}

// The syllables by their first letter and, in each letter, by their letters (one group for the
// tones of one syllable).
struct SyllableGroups
{
    struct Group
    {
        std::uint32_t begin; // in members
        std::uint32_t end;
        std::uint32_t masksBegin; // in masks: the members as bits of a bitmap over the syllables
        std::uint32_t masksEnd;
    };
    struct Mask
    {
        std::uint32_t word;
        std::uint64_t bits;
    };
    std::array<std::vector<Group>, 26> byLetter;
    std::vector<std::uint16_t> members;
    std::vector<Mask> masks;
};

const SyllableGroups &GroupsByFirstLetter()
{
    static const SyllableGroups table = [] {
        SyllableGroups out;
        const auto &syllables = Syllables();
        const auto &byLetter = SyllablesByFirstLetter();
        for (std::size_t letter = 0; letter < 26; ++letter) {
            std::vector<std::uint16_t> sorted = byLetter[letter];
            std::stable_sort(sorted.begin(), sorted.end(), [&](std::uint16_t a, std::uint16_t b) {
                return syllables[a].word != syllables[b].word ? syllables[a].word < syllables[b].word
                                                              : syllables[a].size < syllables[b].size;
            });
            for (std::size_t k = 0; k < sorted.size();) {
                std::size_t end = k + 1;
                while (end < sorted.size() && syllables[sorted[end]].word == syllables[sorted[k]].word &&
                       syllables[sorted[end]].size == syllables[sorted[k]].size)
                    ++end;
                const auto begin = static_cast<std::uint32_t>(out.members.size());
                const auto masksBegin = static_cast<std::uint32_t>(out.masks.size());
                for (std::size_t m = k; m < end; ++m) {
                    out.members.push_back(sorted[m]);
                    const std::uint32_t word = sorted[m] / 64u;
                    auto it = std::find_if(out.masks.begin() + masksBegin, out.masks.end(),
                                           [word](const SyllableGroups::Mask &mask) { return mask.word == word; });
                    if (it == out.masks.end())
                        it = out.masks.insert(out.masks.end(), {word, 0});
                    it->bits |= std::uint64_t{1} << (sorted[m] % 64);
                }
                out.byLetter[letter].push_back({begin, static_cast<std::uint32_t>(out.members.size()), masksBegin,
                                                static_cast<std::uint32_t>(out.masks.size())});
                k = end;
            }
        }
        return out;
    }();
    return table;
}

// The spellings of syllable s that fit the query at from: bit n for one of n letters.
unsigned SpellingsAt(const PinyinQuery &q, std::size_t from, const Syllable &s)
{
    unsigned lengths = 0;
    ForEachSpelling(q, from, s, [&](std::size_t length) { lengths |= 1u << length; });
    return lengths;
}

// Calls fit(syllable, lengths) for every syllable that begins with letter and has spellings that
// fit the query at from (lengths as SpellingsAt gives them). A query without tones tries one
// syllable of each group for all its tones.
template <typename Fit>
void ForEachFitting(const PinyinQuery &q, std::size_t from, char letter, Fit &&fit)
{
    const auto &syllables = Syllables();
    const auto index = static_cast<std::size_t>(letter - 'a');
    if (q.toneless) {
        const SyllableGroups &groups = GroupsByFirstLetter();
        for (const auto &group : groups.byLetter[index]) {
            const unsigned lengths = SpellingsAt(q, from, syllables[groups.members[group.begin]]);
            for (std::uint32_t m = group.begin; lengths != 0 && m < group.end; ++m)
                fit(groups.members[m], lengths);
        }
        return;
    }
    for (const std::uint16_t k : SyllablesByFirstLetter()[index]) {
        if (const unsigned lengths = SpellingsAt(q, from, syllables[k]); lengths != 0)
            fit(k, lengths);
    }
}

// For each syllable, the ideographs of the common run (as offsets from its first code point)
// that read it, by default or in some fixed word.
struct SyllableChars
{
    std::vector<std::uint32_t> begin; // by syllable, and one more
    std::vector<std::uint16_t> chars;
};

const SyllableChars &CharsBySyllable()
{
    static const SyllableChars index = [] {
        const readings::CodeRun &common = CommonRun();
        std::vector<std::uint32_t> pairs; // syllable << 16 | offset
        pairs.reserve(common.count + readings::kWordCount * 3);
        for (std::uint32_t k = 0; k < common.count; ++k) {
            const std::uint16_t r = readings::kRunReadings[common.offset + k];
            if (r != kNoReading)
                pairs.push_back(std::uint32_t{r} << 16 | k);
        }
        for (std::size_t w = 0; w < readings::kWordCount; ++w) {
            const auto word = readings::kWords[w].word;
            std::uint32_t reading = readings::kWords[w].readings;
            for (std::size_t k = 0; k < word.size(); ++reading) {
                const std::size_t n = IsHighSurrogate(word[k]) ? 2 : 1;
                if (n == 1 && word[k] - common.first < common.count)
                    pairs.push_back(std::uint32_t{readings::kWordReadings[reading]} << 16 | (word[k] - common.first));
                k += n;
            }
        }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        SyllableChars out;
        out.begin.assign(readings::kSyllableCount + 1, 0);
        out.chars.reserve(pairs.size());
        for (const std::uint32_t p : pairs) {
            ++out.begin[(p >> 16) + 1];
            out.chars.push_back(static_cast<std::uint16_t>(p & 0xFFFF));
        }
        for (std::size_t i = 1; i < out.begin.size(); ++i)
            out.begin[i] += out.begin[i - 1];
        return out;
    }();
    return index;
}

// The syllables that can begin the query: a spelling of theirs fits its start, and the query
// ends there or goes on with a letter that begins some syllable.
std::vector<std::uint16_t> StartSyllables(const PinyinQuery &q)
{
    const auto &byLetter = SyllablesByFirstLetter();
    std::vector<std::uint16_t> out;
    out.reserve(byLetter[static_cast<std::size_t>(q.letters[0] - 'a')].size());
    ForEachFitting(q, 0, q.letters[0], [&](std::uint16_t k, unsigned lengths) {
        bool can = false;
        for (; lengths != 0 && !can; lengths &= lengths - 1) {
            const auto length = static_cast<std::size_t>(std::countr_zero(lengths));
            can = length == q.letters.size() || !byLetter[static_cast<std::size_t>(q.letters[length] - 'a')].empty();
        }
        if (can)
            out.push_back(k);
    });
    return out;
}

// What a character must read to begin a hit, and the one after it, told without the matcher:
// its syllable fits the query's start in some spelling, and either that spelling ends the query
// or the next character stands joined to it and its syllable fits where that spelling ends.
class StartFilter
{
public:
    StartFilter(const PinyinQuery &q, const std::vector<std::uint16_t> &starts)
        : letters_(q.letters.size()), spellings_(readings::kSyllableCount, 0)
    {
        const auto &syllables = Syllables();
        unsigned lengths = 0;
        for (const std::uint16_t k : starts) {
            spellings_[k] = static_cast<std::uint16_t>(SpellingsAt(q, 0, syllables[k]));
            lengths |= spellings_[k];
        }
        unsigned dead = 0; // spellings after which no syllable fits
        for (std::size_t length = 1; length < next_.size() && length < letters_; ++length) {
            if ((lengths & (1u << length)) == 0)
                continue;
            next_[length].assign((readings::kSyllableCount + 63) / 64, 0);
            bool any = false;
            const auto letter = static_cast<std::size_t>(q.letters[length] - 'a');
            if (q.toneless) {
                // A group at a time: its tones' bits in one or two words.
                const SyllableGroups &groups = GroupsByFirstLetter();
                for (const auto &group : groups.byLetter[letter]) {
                    if (SpellingsAt(q, length, syllables[groups.members[group.begin]]) == 0)
                        continue;
                    for (std::uint32_t m = group.masksBegin; m < group.masksEnd; ++m)
                        next_[length][groups.masks[m].word] |= groups.masks[m].bits;
                    any = true;
                }
            } else {
                ForEachFitting(q, length, q.letters[length], [&](std::uint16_t k, unsigned) {
                    next_[length][k / 64] |= std::uint64_t{1} << (k % 64);
                    any = true;
                });
            }
            if (!any)
                dead |= 1u << length;
        }
        bool anyShort = false;
        for (const std::uint16_t k : starts) {
            spellings_[k] &= ~dead;
            anyShort = anyShort || (spellings_[k] & 2u) != 0;
        }
        // Without a spelling of one letter, a hit's first syllable has the query's first two letters.
        second_ = anyShort || letters_ < 2 ? '\0' : q.letters[1];
    }

    // The second letter that the first syllable of every hit has, or 0 when not one.
    char SecondLetter() const { return second_; }

    // False when no hit can begin at chars[at]; true when one may (the matcher tells).
    bool MayBeginAt(const std::vector<ReadChar> &chars, std::size_t at) const
    {
        unsigned lengths = spellings_[chars[at].syllable];
        if (lengths == 0)
            return false;
        if (letters_ < 16 && (lengths & (1u << letters_)) != 0)
            return true;
        if (at + 1 >= chars.size() || chars[at].start + chars[at].length != chars[at + 1].start)
            return false;
        const std::uint16_t second = chars[at + 1].syllable;
        for (; lengths != 0; lengths &= lengths - 1) {
            const auto length = static_cast<std::size_t>(std::countr_zero(lengths));
            if (length < next_.size() && !next_[length].empty() &&
                (next_[length][second / 64] >> (second % 64) & 1) != 0)
                return true;
        }
        return false;
    }

private:
    std::size_t letters_;
    char second_ = '\0';
    std::vector<std::uint16_t> spellings_;              // by syllable: bit n for a spelling of n letters
    std::array<std::vector<std::uint64_t>, 9> next_;    // by letters read: the syllables that fit there
};

// The pinyin hits of a find, in text order. Only the characters that can begin a hit are
// looked at: those of the common ideographs that have, by default or in some word, a reading
// that can spell the query's first syllable, and every other Han code unit. At each, the
// readings of its run are read once, from the run's start (where the longest-match of the words
// begins) up to as many characters after it as the query can spell, and kept for the next ones.
std::vector<Occurrence> FindPinyin(std::u16string_view text, const PinyinQuery &q)
{
    const Lookup &lookup = Tables();
    struct
    {
        char32_t first;
        std::uint32_t count;
    } const common{lookup.CommonFirst(), lookup.CommonCount()};

    std::vector<std::uint64_t> candidate((common.count + 63) / 64, 0); // a bit by unit of the run
    const SyllableChars &bySyllable = CharsBySyllable();
    const std::vector<std::uint16_t> starts = StartSyllables(q);
    for (const std::uint16_t k : starts) {
        for (std::uint32_t c = bySyllable.begin[k]; c < bySyllable.begin[k + 1]; ++c)
            candidate[bySyllable.chars[c] / 64] |= std::uint64_t{1} << (bySyllable.chars[c] % 64);
    }
    const StartFilter filter(q, starts);

    const std::size_t need = std::min(q.letters.size(), kMaxPinyinSyllables);
    std::vector<ReadChar> run; // readings read so far of the run being read
    std::size_t at = 0;        // in run: the first reading at or after the candidate
    std::size_t readTo = 0;    // text is read up to here (a bound between words)
    auto keep = [&run](std::int32_t start, std::int32_t length, std::int32_t, std::int32_t, std::uint16_t syllable) {
        run.push_back({start, static_cast<std::uint16_t>(length), syllable});
    };
    // Reads on while the run goes on, until the reading count reaches until or i is passed.
    auto readOn = [&](std::size_t pastPosition, std::size_t until) {
        while (readTo < text.size() && (readTo <= pastPosition || run.size() < until)) {
            const char16_t u = text[readTo];
            if (lookup.CommonEntry(u) != Lookup::kNotCommon) {
                readTo = ReadAt(lookup, text, readTo, u, 1, keep);
                continue;
            }
            std::int32_t length = 0;
            const char32_t c = HanAt(text, readTo, length);
            if (length == 0)
                return;
            readTo = ReadAt(lookup, text, readTo, c, length, keep);
        }
    };

    RunMatcher matcher(q, run);
    std::vector<Occurrence> hits;
    std::size_t allowedFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        const std::uint32_t offset = static_cast<std::uint32_t>(u) - common.first;
        if (offset < common.count ? (candidate[offset / 64] >> (offset % 64) & 1) == 0
                                  : u < 0x3400 || !(IsHanCodePoint(u) || IsHighSurrogate(u)))
            continue;
        if (i < allowedFrom)
            continue;
        if (i >= readTo) {
            // Where the run of Han characters that holds i begins, if not where the reading is.
            std::size_t from = i;
            while (from > readTo) {
                std::size_t back = from - 1;
                if (IsLowSurrogate(text[back]) && back > readTo && IsHighSurrogate(text[back - 1]))
                    --back;
                std::int32_t length = 0;
                HanAt(text, back, length);
                if (length == 0)
                    break;
                from = back;
            }
            if (from > readTo) {
                run.clear();
                at = 0;
                readTo = from;
            }
        }
        readOn(i, 0);
        while (at < run.size() && static_cast<std::size_t>(run[at].start) < i)
            ++at;
        if (at == run.size() || static_cast<std::size_t>(run[at].start) != i)
            continue; // a Han character without a reading, or an unpaired surrogate
        readOn(i, at + need);
        const std::size_t count = filter.MayBeginAt(run, at) ? matcher.LongestFrom(at) : 0;
        if (count > 0) {
            const ReadChar &last = run[at + count - 1];
            Occurrence hit;
            hit.start = run[at].start;
            hit.length = last.start + last.length - run[at].start;
            hits.push_back(hit);
            allowedFrom = static_cast<std::size_t>(last.start + last.length);
        }
        if (at > 4096) {
            run.erase(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(at));
            at = 0;
        }
    }
    return hits;
}

// The pinyin hits of a find over readings kept with the text: the characters whose syllable
// begins as every hit's first syllable does (the query's first letter, and its second where no
// one-letter start is possible), found sixteen at a time in the letters kept beside the
// readings, in text order, tried as FindPinyin tries them.
std::vector<Occurrence> FindPinyin(const std::vector<ReadChar> &chars, const std::vector<char> &letters,
                                   const std::vector<char> &seconds, const PinyinQuery &q)
{
    const StartFilter filter(q, StartSyllables(q));
    RunMatcher matcher(q, chars);
    std::vector<Occurrence> hits;
    std::int32_t allowedFrom = 0;
    auto tryAt = [&](std::size_t at) {
        if (chars[at].start < allowedFrom || !filter.MayBeginAt(chars, at))
            return;
        const std::size_t count = matcher.LongestFrom(at);
        if (count > 0) {
            const ReadChar &last = chars[at + count - 1];
            Occurrence hit;
            hit.start = chars[at].start;
            hit.length = last.start + last.length - chars[at].start;
            hits.push_back(hit);
            allowedFrom = last.start + last.length;
        }
    };
    const char letter = q.letters[0];
    const char second = filter.SecondLetter();
    std::size_t at = 0;
#ifdef MORVASTI_READINGS_SSE2
    const __m128i wanted = _mm_set1_epi8(letter);
    const __m128i wantedSecond = _mm_set1_epi8(second);
    const __m128i anySecond = _mm_set1_epi8(second == '\0' ? -1 : 0);
    for (; at + 16 <= letters.size(); at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(letters.data() + at));
        const __m128i secondBlock = _mm_loadu_si128(reinterpret_cast<const __m128i *>(seconds.data() + at));
        const __m128i secondFits = _mm_or_si128(anySecond, _mm_cmpeq_epi8(secondBlock, wantedSecond));
        for (auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(block, wanted), secondFits)));
             bits != 0; bits &= bits - 1)
            tryAt(at + static_cast<std::size_t>(std::countr_zero(bits)));
    }
#endif
    for (; at < letters.size(); ++at) {
        if (letters[at] == letter && (second == '\0' || seconds[at] == second))
            tryAt(at);
    }
    return hits;
}

// The first letter of each syllable (by letter 0), and its second or 0 (by letter 1).
const std::vector<char> &SyllableLetters(std::size_t letter)
{
    static const std::array<std::vector<char>, 2> table = [] {
        std::array<std::vector<char>, 2> out;
        for (const Syllable &s : Syllables()) {
            out[0].push_back(s.letters[0]);
            out[1].push_back(s.size > 1 ? s.letters[1] : '\0');
        }
        return out;
    }();
    return table[letter];
}

// The Latin hits of query and the pinyin ones, placed in one pass.
Occurrences WithLatinHits(std::u16string_view wholeText, std::u16string_view query, std::vector<Occurrence> pinyin)
{
    // Latin hits hold no Han character, so the two kinds never overlap.
    return pinyin.empty() ? FindOccurrences(wholeText, query)
                          : FindOccurrencesAlongWith(wholeText, query, std::move(pinyin));
}

} // namespace

TextReadings::TextReadings(std::u16string_view text) : textSize_(text.size())
{
    std::vector<Char> chars;
    chars.reserve(std::min<std::size_t>(text.size(), 1u << 16));
    ReadText(text, [&chars](std::int32_t start, std::int32_t length, std::int32_t, std::int32_t, std::uint16_t syllable) {
        chars.push_back({start, static_cast<std::uint16_t>(length), syllable});
    });
    const std::vector<char> &first = SyllableLetters(0);
    const std::vector<char> &second = SyllableLetters(1);
    letters_.resize(chars.size());
    seconds_.resize(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        letters_[i] = first[chars[i].syllable];
        seconds_[i] = second[chars[i].syllable];
    }
    chars_ = std::move(chars);
}

bool IsHan(char32_t c)
{
    return IsHanCodePoint(c);
}

std::vector<CharReading> ReadingsOf(std::u16string_view text)
{
    std::vector<CharReading> out;
    out.reserve(std::min<std::size_t>(text.size(), 1u << 16));
    ReadText(text, [&out](std::int32_t start, std::int32_t length, std::int32_t wordStart, std::int32_t wordLength,
                          std::uint16_t syllable) {
        out.push_back({start, length, wordStart, wordLength, readings::kSyllables[syllable]});
    });
    return out;
}

std::string ToneNumbered(std::u16string_view reading)
{
    std::string out;
    std::uint8_t tone = 0;
    for (const char16_t u : reading) {
        char base = 0;
        std::uint8_t t = CombiningTone(u);
        if (t == 0 && !PinyinLetter(u, base, t))
            continue;
        if (t != 0)
            tone = t;
        if (base != 0)
            out += base;
    }
    if (!out.empty())
        out += static_cast<char>('0' + (tone == 0 ? 5 : tone));
    return out;
}

PinyinQueryKind ClassifyPinyinQuery(std::u16string_view query)
{
    return ReadPinyinQuery(query).kind;
}

Occurrences FindOccurrencesWithPinyin(std::u16string_view wholeText, std::u16string_view query)
{
    const PinyinQuery q = ReadPinyinQuery(query);
    if (q.kind != PinyinQueryKind::Pinyin)
        return FindOccurrences(wholeText, query);
    return WithLatinHits(wholeText, query, FindPinyin(wholeText, q));
}

Occurrences FindOccurrencesWithPinyin(std::u16string_view wholeText, const TextReadings &readings,
                                      std::u16string_view query)
{
    if (readings.TextSize() != wholeText.size())
        return FindOccurrencesWithPinyin(wholeText, query);
    const PinyinQuery q = ReadPinyinQuery(query);
    if (q.kind != PinyinQueryKind::Pinyin)
        return FindOccurrences(wholeText, query);
    return WithLatinHits(wholeText, query,
                         FindPinyin(readings.chars_, readings.letters_, readings.seconds_, q));
}

bool SpellsName(std::u16string_view name, std::u16string_view typed)
{
    if (typed == name)
        return !typed.empty();
    const PinyinQuery q = ReadPinyinQuery(typed);
    if (q.kind != PinyinQueryKind::Pinyin && q.kind != PinyinQueryKind::NotPinyin)
        return false;
    if (q.letters.empty())
        return false;
    std::size_t hanCount = 0;
    for (std::size_t i = 0; i < name.size();) {
        std::int32_t length = 0;
        const char32_t c = CodePointAt(name, i, length);
        hanCount += length != 0 && IsHan(c) ? 1 : 0;
        i += static_cast<std::size_t>(std::max(length, 1));
    }
    const auto &syllables = Syllables();
    std::size_t from = 0;
    std::size_t read = 0;
    bool whole = true;
    ReadText(name, [&](std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint16_t syllable) {
        ++read;
        const Syllable &s = syllables[syllable];
        if (whole && PieceFits(q, from, s.size, s, true))
            from += s.size;
        else
            whole = false;
    });
    return whole && read == hanCount && hanCount > 0 && from == q.letters.size();
}

} // namespace morvasti
