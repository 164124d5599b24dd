// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitationRun.h"

#include <algorithm>
#include <random>

namespace morvasti {

namespace {

constexpr std::u16string_view kHiddenName = u"□…";
// An item answered wrong comes back after this many others.
constexpr std::size_t kComesBackAfter = 3;

void Shuffle(std::vector<std::int32_t> &items, std::uint32_t seed)
{
    // Fisher-Yates with a generator whose sequence the standard fixes, so that a seed gives
    // the same order with every standard library.
    std::mt19937 generator(seed);
    for (std::size_t i = items.size(); i > 1; --i) {
        const std::size_t j = generator() % i;
        std::swap(items[i - 1], items[j]);
    }
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

} // namespace

std::u16string EntryKey(const VerseEntry &entry)
{
    std::u16string key(entry.sectionTitle);
    key += u'|';
    key += entry.number;
    key += u'．';
    key += entry.name;
    return key;
}

std::int32_t EntryAt(const VerseEntries &entries, std::int32_t position)
{
    if (entries.entries.empty())
        return -1;
    const auto after = std::upper_bound(
        entries.entries.begin(), entries.entries.end(), position,
        [](std::int32_t at, const VerseEntry &entry) { return at < entry.lineStart; });
    const auto found = after == entries.entries.begin() ? after : after - 1;
    // A heading between that entry and the position (where a click on the category puts the
    // caret): its category's first entry, where it has one.
    const auto heading = std::upper_bound(
        entries.categories.begin(), entries.categories.end(), position,
        [](std::int32_t at, const VerseCategory &category) { return at < category.lineStart; });
    if (heading != entries.categories.begin() &&
        ((heading - 1)->lineStart > found->lineStart || position < found->lineStart)) {
        const auto category = static_cast<std::int32_t>(heading - 1 - entries.categories.begin());
        const auto first = std::find_if(found, entries.entries.end(),
                                        [category](const VerseEntry &entry) { return entry.category == category; });
        if (first != entries.entries.end())
            return static_cast<std::int32_t>(first - entries.entries.begin());
    }
    return static_cast<std::int32_t>(found - entries.entries.begin());
}

std::vector<std::int32_t> EntriesInScope(const VerseEntries &entries, RecitationScope scope,
                                         std::int32_t which, const MissedEntries &missed)
{
    std::vector<std::int32_t> out;
    const auto count = static_cast<std::int32_t>(entries.entries.size());
    switch (scope) {
    case RecitationScope::Formula:
        if (which >= 0 && which < count)
            out.push_back(which);
        break;
    case RecitationScope::Category:
        for (std::int32_t i = 0; i < count; ++i)
            if (entries.entries[i].category == which)
                out.push_back(i);
        break;
    case RecitationScope::All:
        for (std::int32_t i = 0; i < count; ++i)
            out.push_back(i);
        break;
    case RecitationScope::Missed:
        for (std::int32_t i = 0; i < count; ++i)
            if (missed.Contains(entries.entries[i]))
                out.push_back(i);
        break;
    }
    return out;
}

std::vector<std::int32_t> Ordered(std::vector<std::int32_t> items, RecitationOrder order,
                                  std::uint32_t seed)
{
    if (order == RecitationOrder::Random)
        Shuffle(items, seed);
    return items;
}

std::vector<HalfLineCue> HalfLineCues(const VerseEntries &entries,
                                      const std::vector<std::int32_t> &scope)
{
    std::vector<HalfLineCue> out;
    for (const std::int32_t index : scope) {
        if (index < 0 || index >= static_cast<std::int32_t>(entries.entries.size()))
            continue;
        std::vector<std::u16string_view> halves;
        for (const VerseLine &line : entries.entries[index].verse) {
            halves.push_back(line.first);
            if (!line.second.empty())
                halves.push_back(line.second);
        }
        for (std::size_t h = 0; h + 1 < halves.size(); ++h)
            out.push_back(HalfLineCue{index, halves[h], halves[h + 1]});
    }
    return out;
}

std::vector<std::int32_t> NameChoices(const VerseEntries &entries, std::int32_t entry,
                                      std::uint32_t seed)
{
    const auto count = static_cast<std::int32_t>(entries.entries.size());
    if (entry < 0 || entry >= count)
        return {};
    enum class Pool { Section, Category, Work };
    const VerseEntry &own = entries.entries[entry];
    const auto distinctNames = [&](Pool pool) {
        std::vector<std::int32_t> out{entry};
        std::set<std::u16string_view> names{own.name};
        for (std::int32_t i = 0; i < count; ++i) {
            const VerseEntry &other = entries.entries[i];
            const bool category = other.category == own.category;
            const bool in = pool == Pool::Work || (category && (pool == Pool::Category || other.sectionTitle == own.sectionTitle));
            if (in && names.insert(other.name).second)
                out.push_back(i);
        }
        return out;
    };
    std::vector<std::int32_t> pool = distinctNames(Pool::Section);
    if (pool.size() < 4)
        pool = distinctNames(Pool::Category);
    if (pool.size() < 4)
        pool = distinctNames(Pool::Work);
    // The entry itself stays; three others drawn from the rest.
    std::vector<std::int32_t> others(pool.begin() + 1, pool.end());
    Shuffle(others, seed);
    others.resize(std::min<std::size_t>(others.size(), 3));
    others.push_back(entry);
    Shuffle(others, seed ^ 0x9e3779b9U);
    return others;
}

std::vector<std::u16string> VerseWithNameHidden(const VerseEntry &entry)
{
    std::vector<std::u16string> lines;
    for (const VerseLine &line : entry.verse) {
        std::u16string text(line.first);
        if (!line.second.empty()) {
            text += u'\u3000';
            text += line.second;
        }
        lines.push_back(std::move(text));
    }
    const std::u16string_view name = entry.name;
    for (std::size_t length = name.size(); length >= 2; --length) {
        if (IsHighSurrogate(name[length - 1]))
            continue;
        const std::u16string_view part = name.substr(0, length);
        bool found = false;
        for (std::u16string &text : lines)
            for (std::size_t at = text.find(part); at != std::u16string::npos;
                 at = text.find(part, at + length)) {
                found = true;
                // One mark whatever the name's length, so that the cells give nothing away.
                const std::u16string cells(kHiddenName);
                text.replace(at, length, cells);
                at += cells.size() - length;
            }
        if (found)
            break;
    }
    return lines;
}

RecitationRun::RecitationRun(std::vector<std::int32_t> items)
    : m_items(std::move(items)), m_misses(m_items.size(), 0), m_asked(m_items.size(), false)
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_queue.push_back(static_cast<std::int32_t>(i));
    if (!m_queue.empty()) {
        m_asked[m_queue.front()] = true;
        m_askedCount = 1;
    }
}

void RecitationRun::Answer(bool right)
{
    if (m_queue.empty())
        return;
    const std::int32_t place = m_queue.front();
    m_queue.pop_front();
    if (right) {
        ++m_remembered;
        if (m_misses[place] == 0)
            ++m_rightAtFirstTry;
    } else {
        if (m_misses[place]++ == 0)
            m_neededMore.push_back(m_items[place]);
        m_queue.insert(m_queue.begin() + static_cast<std::ptrdiff_t>(
                                              std::min(kComesBackAfter, m_queue.size())),
                       place);
    }
    if (!m_queue.empty() && !m_asked[m_queue.front()]) {
        m_asked[m_queue.front()] = true;
        ++m_askedCount;
    }
}

std::int32_t RecitationRun::Ordinal() const
{
    return m_askedCount;
}

std::int32_t RecitationRun::RightAtFirstTry() const
{
    return m_rightAtFirstTry;
}

std::int32_t RecitationRun::Misses(std::int32_t item) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == item)
            return m_misses[i];
    return 0;
}

std::vector<std::u16string> NamesTheVerseGives(const VerseEntry &entry)
{
    static constexpr std::u16string_view kKinds = u"汤散丸丹饮膏";
    std::vector<std::u16string> names;
    const std::u16string_view name = entry.name;
    if (name.size() < 3 || kKinds.find(name.back()) == std::u16string_view::npos || IsHighSurrogate(name[name.size() - 2]))
        return names;
    const std::u16string_view stem = name.substr(0, name.size() - 1);
    for (const VerseLine &line : entry.verse)
        for (const std::u16string_view half : {line.first, line.second})
            for (std::size_t at = half.find(stem); at != std::u16string_view::npos; at = half.find(stem, at + 1)) {
                const std::size_t kind = at + stem.size();
                if (kind >= half.size() || half[kind] == name.back() || kKinds.find(half[kind]) == std::u16string_view::npos)
                    continue;
                std::u16string other(stem);
                other += half[kind];
                if (std::find(names.begin(), names.end(), other) == names.end())
                    names.push_back(std::move(other));
            }
    return names;
}

} // namespace morvasti
