// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "TextSearch.h"

#include "VerseEntries.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define MORVASTI_FIND_SSE2 1
#endif

namespace morvasti {

namespace {

constexpr char16_t kLf = u'\n';
constexpr char16_t kCr = u'\r';

// The query as the text would hold it: every line end as CR LF, ASCII letters in lower case,
// and beside each unit the bit that an upper-case letter of the text lacks (0x20 for a letter).
struct Pattern
{
    std::u16string units;
    std::u16string fold;
    bool hasLineEnd = false;
};

Pattern PatternOf(std::u16string_view query)
{
    Pattern p;
    p.units.reserve(query.size() + 2);
    for (std::size_t i = 0; i < query.size(); ++i) {
        char16_t c = query[i];
        if (c == kCr || c == kLf) {
            if (c == kCr && i + 1 < query.size() && query[i + 1] == kLf)
                ++i;
            p.units += u"\r\n";
            p.hasLineEnd = true;
            continue;
        }
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 0x20);
        p.units += c;
    }
    p.fold.resize(p.units.size());
    for (std::size_t i = 0; i < p.units.size(); ++i)
        p.fold[i] = p.units[i] >= u'a' && p.units[i] <= u'z' ? u'\x20' : u'\0';
    return p;
}

// The line that starts at start, without its CR LF.
std::u16string_view LineAt(std::u16string_view text, std::size_t start)
{
    auto line = text.substr(start);
    line = line.substr(0, line.find(kLf));
    if (!line.empty() && line.back() == kCr)
        line.remove_suffix(1);
    return line;
}

// Room for one more item at position at of a text of n units, in which no more than
// moreAtMost items can follow. Once a sixty-fourth of the text has been read, rather than
// doubling, which copies everything found so far again and again, grow to what the text so far
// promises for the whole of it.
template <typename T>
void MakeRoom(std::vector<T> &items, std::size_t at, std::size_t n, std::size_t moreAtMost)
{
    if (items.size() < items.capacity())
        return;
    const std::size_t have = items.size();
    std::size_t want = std::max<std::size_t>(16, have * 2);
    if (at >= n / 64) {
        const double promised = static_cast<double>(have + 1) * static_cast<double>(n) / static_cast<double>(at + 1);
        want = std::max(want, static_cast<std::size_t>(promised * 1.1) + 16);
    }
    want = std::min(want, have + moreAtMost + 1);
    items.reserve(std::max(want, have + 1));
}

class Finder
{
public:
    Finder(std::u16string_view text, std::u16string_view query, std::vector<Occurrence> others = {})
        : text_(text.substr(0, std::min<std::size_t>(text.size(), std::numeric_limits<std::int32_t>::max())))
        , pattern_(PatternOf(query))
        , others_(std::move(others))
    {
        // Hits that would lie past the searched part are dropped, as a hit of the query there is.
        while (!others_.empty() &&
               static_cast<std::size_t>(others_.back().start) + static_cast<std::size_t>(others_.back().length) > text_.size())
            others_.pop_back();
        nextOtherStart_ = others_.empty() ? kNone : static_cast<std::size_t>(others_[0].start);
    }

    Occurrences Run();

private:
    std::size_t ScanBlocks(std::size_t lastStart, std::size_t &allowedFrom);
    void PassLineEnds(std::size_t blockStart, unsigned lineEnds);
    void PassSeveralLineEnds(std::size_t blockStart, unsigned units);
    void PassLineEnd(std::size_t at);
    bool MatchesAt(std::size_t i) const;
    void OnLineStart(std::size_t start);
    void OnHit(std::size_t start, std::size_t length);
    void OnOtherHit();
    unsigned OthersInBlock(std::size_t blockStart);
    std::int32_t CategoryOfHit();
    std::int32_t EntryOfHit();
    void MakeRoomForHit(std::size_t start);
    std::size_t LineStartOf(std::size_t position) const;
    std::int32_t AddEntry(EntryPlace place, std::int32_t line, std::size_t lineStart);

    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    const std::u16string_view text_;
    const Pattern pattern_;
    std::vector<Occurrence> others_; // hits found otherwise, placed in the same pass
    std::size_t othersPlaced_ = 0;
    std::size_t othersMarked_ = 0;      // by the block scan, which places them in the same block
    std::size_t nextOtherStart_ = kNone; // of others_[othersMarked_]
    std::int32_t line_ = 0;        // of the unit that the scan is at
    std::size_t lineStart_ = 0;    // of that line
    std::size_t aboveStart_ = 0;   // of the line before it, once there is one

    bool inCategory_ = false;
    CategoryPlace category_;
    std::int32_t categoryIndex_ = kNoPlace;

    // What is known of the entries as of the latest line with a heading or a hit: the entry of
    // that line. Lines above it are never read again.
    std::int32_t floorLine_ = -1;
    std::int32_t floorEntry_ = kNoPlace;

    Occurrences out_;
};

Occurrences Finder::Run()
{
    const std::size_t m = pattern_.units.size();
    const bool query = m != 0 && m <= text_.size();
    if (!query && others_.empty())
        return {};
    const std::size_t lastStart = query ? text_.size() - m : 0;
    const char16_t first = query ? pattern_.units[0] : u'\0';
    const char16_t firstFold = query ? pattern_.fold[0] : u'\0';
    // The scan goes on past the last start of the query while other hits are still to come.
    std::size_t end = query ? lastStart + 1 : 0;
    if (!others_.empty())
        end = std::max(end, static_cast<std::size_t>(others_.back().start) + 1);

    OnLineStart(0);
    std::size_t allowedFrom = 0; // no hit of the query may start inside the previous one
    // Without a query the blocks are scanned for the line ends and headings up to the last of
    // the other hits.
    std::size_t i = ScanBlocks(query ? lastStart : end - 1, allowedFrom);
    for (; i < end; ++i) {
        if (othersPlaced_ < others_.size() && static_cast<std::size_t>(others_[othersPlaced_].start) == i)
            OnOtherHit();
        const char16_t u = text_[i];
        if (u == kLf) {
            PassLineEnd(i);
            OnLineStart(i + 1);
        } else if (query && i <= lastStart && i >= allowedFrom && (u | firstFold) == first && MatchesAt(i)) {
            OnHit(i, m);
            allowedFrom = i + m;
        }
    }
    return std::move(out_);
}

bool Finder::MatchesAt(std::size_t i) const
{
    const std::size_t m = pattern_.units.size();
    for (std::size_t k = 1; k < m; ++k) {
        if ((text_[i + k] | pattern_.fold[k]) != pattern_.units[k])
            return false;
    }
    return true;
}

inline void Finder::PassLineEnd(std::size_t at)
{
    ++line_;
    aboveStart_ = lineStart_;
    lineStart_ = at + 1;
}

// The LFs of the block that starts at blockStart, given as a mask of two bits a unit (as
// _mm_movemask_epi8 gives it), passed over. One LF is the common case.
inline void Finder::PassLineEnds(std::size_t blockStart, unsigned lineEnds)
{
    const unsigned units = lineEnds & 0x5555u; // one bit a unit
    if ((units & (units - 1)) == 0)
        PassLineEnd(blockStart + static_cast<std::size_t>(std::countr_zero(units)) / 2);
    else
        PassSeveralLineEnds(blockStart, units);
}

void Finder::PassSeveralLineEnds(std::size_t blockStart, unsigned units)
{
    const auto after = [blockStart](unsigned bits) { return blockStart + static_cast<std::size_t>(std::bit_width(bits) - 1) / 2 + 1; };
    const unsigned last = 1u << (std::bit_width(units) - 1);
    aboveStart_ = after(units & ~last);
    lineStart_ = after(units);
    // Eight bits at most, at even places: add them up in pairs, fours, then the two bytes.
    units = (units & 0x3333u) + ((units >> 2) & 0x3333u);
    units = (units & 0x0F0Fu) + ((units >> 4) & 0x0F0Fu);
    line_ += static_cast<std::int32_t>((units & 0xFFu) + (units >> 8));
}

void Finder::OnLineStart(std::size_t start)
{
    if (start >= text_.size() || text_[start] != kHeadingMark[0])
        return;
    const ShapeLine shape = ReadShapeLine(LineAt(text_, start));
    if (shape.kind != LineKind::Heading)
        return;
    CategoryPlace place;
    place.numeral = shape.first;
    place.name = shape.second;
    place.line = line_;
    place.lineStart = static_cast<std::int32_t>(start);
    inCategory_ = true;
    category_ = place;
    categoryIndex_ = kNoPlace;
    floorLine_ = line_;
    floorEntry_ = kNoPlace;
}

// The common cases are settled here, without a call: a hit on the line of the previous one, or
// on the next line when that line cannot be an entry line; room in the list.
inline void Finder::OnHit(std::size_t start, std::size_t length)
{
    Occurrence hit;
    hit.start = static_cast<std::int32_t>(start);
    hit.length = static_cast<std::int32_t>(length);
    hit.line = line_;
    hit.category = inCategory_ && categoryIndex_ == kNoPlace ? CategoryOfHit() : categoryIndex_;
    if (line_ == floorLine_) {
        hit.entry = floorEntry_;
    } else if (line_ == floorLine_ + 1 && !MayBeginMarkedLine(text_[lineStart_])) {
        hit.entry = floorEntry_;
        floorLine_ = line_;
    } else {
        hit.entry = EntryOfHit();
    }
    if (out_.hits.size() == out_.hits.capacity())
        MakeRoomForHit(start);
    out_.hits.push_back(hit);
}

void Finder::OnOtherHit()
{
    const Occurrence &other = others_[othersPlaced_++];
    OnHit(static_cast<std::size_t>(other.start), static_cast<std::size_t>(other.length));
}

// The other hits that start in the block of eight units at blockStart, as bits of an event mask.
inline unsigned Finder::OthersInBlock(std::size_t blockStart)
{
    unsigned bits = 0;
    while (nextOtherStart_ < blockStart + 8) {
        bits |= 1u << (2 * (nextOtherStart_ - blockStart));
        ++othersMarked_;
        nextOtherStart_ = othersMarked_ < others_.size() ? static_cast<std::size_t>(others_[othersMarked_].start) : kNone;
    }
    return bits;
}

void Finder::MakeRoomForHit(std::size_t start)
{
    const std::size_t m = pattern_.units.size();
    const std::size_t queryHits = m == 0 ? 0 : (text_.size() - start) / m;
    MakeRoom(out_.hits, start, text_.size(), queryHits + (others_.size() - othersPlaced_));
}

// The scan, eight units a block, from the start up to where fewer than a block's worth of
// possible hit starts remain; returns where it stopped. In each block the units that need
// a look are found at once: a possible first unit of a hit, and an LF before a ">" (a heading
// may start there). They are handled in order inside the block, the LFs between them counted
// from the block's mask, so that a hit in every line costs no more than its own handling.
// Other line starts are read only when a hit needs them (EntryOfHit).
std::size_t Finder::ScanBlocks(std::size_t lastStart, std::size_t &allowedFrom)
{
    std::size_t i = 0;
#ifdef MORVASTI_FIND_SSE2
    const char16_t *t = text_.data();
    const std::size_t n = text_.size();
    const std::size_t m = pattern_.units.size();
    const bool query = m != 0;
    const __m128i first = _mm_set1_epi16(static_cast<short>(query ? pattern_.units[0] : 0));
    const __m128i fold = _mm_set1_epi16(static_cast<short>(query ? pattern_.fold[0] : 0));
    const __m128i lf = _mm_set1_epi16(static_cast<short>(kLf));
    const __m128i mark = _mm_set1_epi16(static_cast<short>(kHeadingMark[0]));
    // A block starts at most at limit: the unit after it is read too, and every unit of it may
    // start a hit.
    if (n < 9 || lastStart < 7)
        return 0;
    const std::size_t limit = std::min(n - 9, lastStart - 7);
    for (; i <= limit; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i + 1));
        const __m128i isLf = _mm_cmpeq_epi16(v, lf);
        const auto lfBits = static_cast<unsigned>(_mm_movemask_epi8(isLf));
        const auto hitBits =
            query ? static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(v, fold), first))) : 0u;
        const auto headingBits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(isLf, _mm_cmpeq_epi16(next, mark))));
        const unsigned otherBits = nextOtherStart_ < i + 8 ? OthersInBlock(i) : 0;
        unsigned events = hitBits | headingBits | otherBits;
        if (events == 0) {
            // No LF or one is the common case, taken without a branch.
            const unsigned units = lfBits & 0x5555u;
            if ((units & (units - 1)) != 0) {
                PassSeveralLineEnds(i, units);
                continue;
            }
            const bool one = units != 0;
            const std::size_t after = i + static_cast<std::size_t>(std::bit_width(units | 1u) - 1) / 2 + 1;
            aboveStart_ = one ? lineStart_ : aboveStart_;
            lineStart_ = one ? after : lineStart_;
            line_ += one ? 1 : 0;
            continue;
        }
        unsigned counted = 0; // the units of the block whose LFs are counted
        while (events != 0) {
            const int bit = std::countr_zero(events);
            const unsigned below = (1u << bit) - 1;
            const unsigned lineEnds = lfBits & below & ~counted;
            if (lineEnds != 0)
                PassLineEnds(i, lineEnds);
            counted = below | (3u << bit);
            events &= ~(3u << bit);
            const std::size_t at = i + static_cast<std::size_t>(bit / 2);
            if (otherBits & (1u << bit))
                OnOtherHit();
            if (headingBits & (1u << bit)) {
                PassLineEnd(at);
                OnLineStart(at + 1);
            } else if ((hitBits & (1u << bit)) && at >= allowedFrom && MatchesAt(at)) {
                OnHit(at, m);
                allowedFrom = at + m;
            }
        }
        const unsigned lineEnds = lfBits & ~counted;
        if (lineEnds != 0)
            PassLineEnds(i, lineEnds);
    }
#else
    (void)lastStart;
    (void)allowedFrom;
#endif
    return i;
}

std::int32_t Finder::CategoryOfHit()
{
    if (inCategory_ && categoryIndex_ == kNoPlace) {
        categoryIndex_ = static_cast<std::int32_t>(out_.categories.size());
        MakeRoom(out_.categories, static_cast<std::size_t>(category_.lineStart), text_.size(),
                 text_.size() - static_cast<std::size_t>(category_.lineStart));
        out_.categories.push_back(category_);
    }
    return categoryIndex_;
}

// Reads the lines from the hit's line upwards until an entry line, a line that ends entries or
// the floor. Each line is read by at most one hit, so a whole search reads each line once; a
// line is read only when its first unit can begin an entry or end the entries.
std::int32_t Finder::EntryOfHit()
{
    if (line_ == floorLine_)
        return floorEntry_;
    std::int32_t entry = floorEntry_;
    std::size_t lineStart = lineStart_;
    std::size_t lineEnd = std::u16string_view::npos; // the line's LF; not yet known for the hit's line
    for (std::int32_t line = line_;; --line) {
        const char16_t first = lineStart < text_.size() ? text_[lineStart] : u'\0';
        if (MayBeginMarkedLine(first)) {
            auto text = lineEnd == std::u16string_view::npos ? LineAt(text_, lineStart)
                                                             : text_.substr(lineStart, lineEnd - lineStart);
            if (lineEnd != std::u16string_view::npos && !text.empty() && text.back() == kCr)
                text.remove_suffix(1);
            const ShapeLine shape = ReadShapeLine(text);
            if (shape.kind == LineKind::Entry) {
                EntryPlace place;
                place.number = shape.first;
                place.name = shape.second;
                entry = AddEntry(place, line, lineStart);
                break;
            }
            // The supplement and an appendix end the entries above them.
            if (shape.kind == LineKind::Supplement || shape.kind == LineKind::Appendix) {
                entry = kNoPlace;
                break;
            }
        }
        if (line - 1 == floorLine_)
            break;
        lineEnd = lineStart - 1;
        lineStart = line == line_ ? aboveStart_ : LineStartOf(lineEnd);
    }
    floorLine_ = line_;
    floorEntry_ = entry;
    return entry;
}

std::size_t Finder::LineStartOf(std::size_t position) const
{
    while (position > 0 && text_[position - 1] != kLf)
        --position;
    return position;
}

std::int32_t Finder::AddEntry(EntryPlace place, std::int32_t line, std::size_t lineStart)
{
    place.line = line;
    place.lineStart = static_cast<std::int32_t>(lineStart);
    MakeRoom(out_.entries, lineStart, text_.size(), text_.size() - lineStart);
    out_.entries.push_back(place);
    return static_cast<std::int32_t>(out_.entries.size() - 1);
}

} // namespace

Occurrences PlaceOccurrences(std::u16string_view wholeText, std::vector<Occurrence> hits)
{
    return Finder(wholeText, {}, std::move(hits)).Run();
}

Occurrences FindOccurrencesAlongWith(std::u16string_view wholeText, std::u16string_view query,
                                     std::vector<Occurrence> others)
{
    return Finder(wholeText, query, std::move(others)).Run();
}

Occurrences FindOccurrences(std::u16string_view wholeText, std::u16string_view query)
{
    return Finder(wholeText, query).Run();
}

} // namespace morvasti
