// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// One run of recitation, with no window in it: which entries a scope holds, their order, the
// queue in which an item missed comes back until it is once right, and what the summary
// reports. The items of a run are plain numbers (entry indexes, or indexes of the half-line
// cues for 接句); the window says what they stand for.

#include "VerseEntries.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morvasti {

enum class RecitationScope : std::uint8_t {
    Formula,  // 本方: the entry at the pane's caret
    Category, // 本类: every entry of one category, its additions and appendices included
    All,      // 全部
    Missed,   // 错题: the entries missed so far while the program runs
};

enum class RecitationOrder : std::uint8_t { Original, Random };

// What names an entry across readings of an edited text: its section, number and name.
std::u16string EntryKey(const VerseEntry &entry);

// The entries missed so far while the program runs; kept nowhere else.
class MissedEntries
{
public:
    void Add(const VerseEntry &entry) { m_keys.insert(EntryKey(entry)); }
    bool Contains(const VerseEntry &entry) const { return m_keys.count(EntryKey(entry)) != 0; }
    bool Empty() const { return m_keys.empty(); }

private:
    std::set<std::u16string> m_keys;
};

// The entry that a position of the whole text stands in: the last entry starting at or before
// it, else the first entry; -1 when there is none. A position at a heading, or after it before
// the category's first entry, stands for that first entry (a heading with no entry under it
// leaves the entry before it).
std::int32_t EntryAt(const VerseEntries &entries, std::int32_t position);

// The entries of a scope in text order. which is the entry for Formula and the category for
// Category (ignored otherwise); one out of range gives nothing.
std::vector<std::int32_t> EntriesInScope(const VerseEntries &entries, RecitationScope scope,
                                         std::int32_t which, const MissedEntries &missed);

// items in the order asked for: unchanged, or shuffled by a generator seeded with seed.
std::vector<std::int32_t> Ordered(std::vector<std::int32_t> items, RecitationOrder order,
                                  std::uint32_t seed);

// A half line shown in 接句 and the half that follows it in the same entry.
struct HalfLineCue
{
    std::int32_t entry = 0;
    std::u16string_view cue;
    std::u16string_view answer;
};

// Every half of the entries that has a next half, in the order of the entries given.
std::vector<HalfLineCue> HalfLineCues(const VerseEntries &entries,
                                      const std::vector<std::int32_t> &scope);

// Up to four entries with distinct names, the entry itself among them, in shuffled order:
// drawn from its own section (the category's main part, its additions, one appendix) where that
// has four distinct names, else from its category where that has, else from the whole work.
std::vector<std::int32_t> NameChoices(const VerseEntries &entries, std::int32_t entry,
                                      std::uint32_t seed);

// The entry's verse lines (halves joined by U+3000) with the formula's name hidden wherever it
// stands as the one mark "□…", whatever its length: the whole name, or else its longest
// beginning of at least two characters that the verse holds.
std::vector<std::u16string> VerseWithNameHidden(const VerseEntry &entry);

// The other names that the entry's own verse gives the formula: its name with another kind of
// formula (汤, 散, 丸, 丹, 饮, 膏) in place of its last character, where a half of the verse holds
// the name so written (回春散, whose verse says "回春丹用附雄黄": 回春丹). Names of three
// characters or more only.
std::vector<std::u16string> NamesTheVerseGives(const VerseEntry &entry);

// The queue of a run. Every item is asked until it is once answered right; an item answered
// wrong comes back after three others, or at the end when fewer remain.
class RecitationRun
{
public:
    explicit RecitationRun(std::vector<std::int32_t> items);

    bool Finished() const { return m_queue.empty(); }
    // The item asked now; only while not finished.
    std::int32_t Current() const { return m_items[m_queue.front()]; }
    void Answer(bool right);

    std::int32_t Total() const { return static_cast<std::int32_t>(m_items.size()); }
    // 1-based: how many distinct items have been asked so far, the current one included.
    std::int32_t Ordinal() const;
    // How many items have been answered right.
    std::int32_t Remembered() const { return m_remembered; }
    // Whether the current item was answered wrong before.
    bool CurrentIsReturn() const { return m_misses[m_queue.front()] > 0; }

    // The summary, once finished (or so far): items right at the first try, and the items that
    // needed more, in the order of their first miss.
    std::int32_t RightAtFirstTry() const;
    const std::vector<std::int32_t> &NeededMore() const { return m_neededMore; }
    // How often an item (by its place in the run) was answered wrong.
    std::int32_t Misses(std::int32_t item) const;

private:
    std::vector<std::int32_t> m_items;
    std::vector<std::int32_t> m_misses;
    std::vector<bool> m_asked;
    std::deque<std::int32_t> m_queue; // places in m_items
    std::vector<std::int32_t> m_neededMore;
    std::int32_t m_remembered = 0;
    std::int32_t m_rightAtFirstTry = 0;
    std::int32_t m_askedCount = 0;
};

} // namespace morvasti
