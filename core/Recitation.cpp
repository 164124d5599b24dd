// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Recitation.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace morvasti {

namespace {

// The characters of text that count, as code points; an unpaired surrogate is a character of
// its own.
std::u32string CountedCharacters(std::u16string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (!IsIgnoredInRecitation(c))
            out += c;
    }
    return out;
}

// The step by which the alignment reached a cell of the edit matrix.
enum Step : std::uint8_t { Diagonal, Up, Left }; // Up: a verse character missing; Left: one extra

// Edit distance of each prefix of typed against the whole of verse, one row a character of
// verse; row[j] ends as the cost of verse against typed[0, j).
void LastRow(std::u32string_view verse, std::u32string_view typed, std::vector<std::int32_t> &row)
{
    row.resize(typed.size() + 1);
    for (std::size_t j = 0; j <= typed.size(); ++j)
        row[j] = static_cast<std::int32_t>(j);
    for (std::size_t i = 1; i <= verse.size(); ++i) {
        std::int32_t diagonal = row[0];
        row[0] = static_cast<std::int32_t>(i);
        const char32_t v = verse[i - 1];
        for (std::size_t j = 1; j <= typed.size(); ++j) {
            const std::int32_t up = row[j];
            const std::int32_t best = std::min({diagonal + (v != typed[j - 1] ? 1 : 0), up + 1, row[j - 1] + 1});
            diagonal = up;
            row[j] = best;
        }
    }
}

class Aligner
{
public:
    Aligner(RecitationResult &out, std::size_t matrixCells)
        : out_(out)
        , matrixCells_(std::max<std::size_t>(matrixCells, 1))
    {
    }

    void Align(std::u32string_view verse, std::u32string_view typed);

private:
    void AlignInMatrix(std::u32string_view verse, std::u32string_view typed);
    void Mark(MarkKind kind, char32_t expected, char32_t typed) { out_.marks.push_back({kind, expected, typed}); }

    RecitationResult &out_;
    const std::size_t matrixCells_;
    std::vector<Step> steps_;
    std::vector<std::int32_t> row_;
    std::vector<std::int32_t> forward_;
    std::vector<std::int32_t> backward_;
    std::u32string reversedVerse_;
    std::u32string reversedTyped_;
};

void Aligner::Align(std::u32string_view verse, std::u32string_view typed)
{
    // What both begin or end with aligns as it stands: no alignment of the rest costs less.
    std::size_t head = 0;
    while (head < verse.size() && head < typed.size() && verse[head] == typed[head])
        ++head;
    std::size_t tail = 0;
    while (tail < verse.size() - head && tail < typed.size() - head &&
           verse[verse.size() - 1 - tail] == typed[typed.size() - 1 - tail])
        ++tail;
    for (std::size_t k = 0; k < head; ++k)
        Mark(MarkKind::Right, verse[k], typed[k]);
    const auto verseRest = verse.substr(head, verse.size() - head - tail);
    const auto typedRest = typed.substr(head, typed.size() - head - tail);

    if (verseRest.size() < 2 || typedRest.empty() ||
        (verseRest.size() + 1) * (typedRest.size() + 1) <= matrixCells_) {
        AlignInMatrix(verseRest, typedRest);
    } else {
        // Too large for a matrix of steps: split the verse in two and find, in two rows of costs,
        // where the typed text is best split with it; each half then aligns on its own.
        const std::size_t middle = verseRest.size() / 2;
        LastRow(verseRest.substr(0, middle), typedRest, forward_);
        reversedVerse_.assign(verseRest.rbegin(), verseRest.rend() - static_cast<std::ptrdiff_t>(middle));
        reversedTyped_.assign(typedRest.rbegin(), typedRest.rend());
        LastRow(reversedVerse_, reversedTyped_, backward_);
        std::size_t split = 0;
        std::int32_t best = forward_[0] + backward_[typedRest.size()];
        for (std::size_t j = 1; j <= typedRest.size(); ++j) {
            const std::int32_t cost = forward_[j] + backward_[typedRest.size() - j];
            if (cost < best) {
                best = cost;
                split = j;
            }
        }
        Align(verseRest.substr(0, middle), typedRest.substr(0, split));
        Align(verseRest.substr(middle), typedRest.substr(split));
    }

    for (std::size_t k = verse.size() - tail; k < verse.size(); ++k)
        Mark(MarkKind::Right, verse[k], typed[typed.size() - verse.size() + k]);
}

void Aligner::AlignInMatrix(std::u32string_view verse, std::u32string_view typed)
{
    const std::size_t n = verse.size();
    const std::size_t m = typed.size();
    const std::size_t width = m + 1;
    steps_.assign((n + 1) * width, Diagonal);
    row_.resize(width);
    for (std::size_t j = 0; j <= m; ++j) {
        row_[j] = static_cast<std::int32_t>(j);
        steps_[j] = Left;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        Step *steps = steps_.data() + i * width;
        std::int32_t diagonal = row_[0];
        row_[0] = static_cast<std::int32_t>(i);
        steps[0] = Up;
        const char32_t v = verse[i - 1];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::int32_t up = row_[j];
            std::int32_t best = diagonal + (v != typed[j - 1] ? 1 : 0);
            Step step = Diagonal;
            if (up + 1 < best) {
                best = up + 1;
                step = Up;
            }
            if (row_[j - 1] + 1 < best) {
                best = row_[j - 1] + 1;
                step = Left;
            }
            steps[j] = step;
            diagonal = up;
            row_[j] = best;
        }
    }

    // Walk back from the end, then mark in reading order.
    const std::size_t first = out_.marks.size();
    for (std::size_t i = n, j = m; i > 0 || j > 0;) {
        switch (steps_[i * width + j]) {
        case Diagonal:
            --i;
            --j;
            Mark(verse[i] == typed[j] ? MarkKind::Right : MarkKind::Wrong, verse[i], typed[j]);
            break;
        case Up:
            --i;
            Mark(MarkKind::Missing, verse[i], 0);
            break;
        case Left:
            --j;
            Mark(MarkKind::Extra, 0, typed[j]);
            break;
        }
    }
    std::reverse(out_.marks.begin() + static_cast<std::ptrdiff_t>(first), out_.marks.end());
}

bool InRanges(char32_t c, std::initializer_list<std::pair<char32_t, char32_t>> ranges)
{
    return std::any_of(ranges.begin(), ranges.end(), [c](const auto &r) { return c >= r.first && c <= r.second; });
}

} // namespace

bool IsIgnoredInRecitation(char32_t c)
{
    if (c < 0x80) // controls, the space and every ASCII sign that is not a letter or a digit
        return !((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'));
    return InRanges(c, {
        {0x0080, 0x00A0}, // C1 controls, no-break space
        {0x00A1, 0x00A1}, {0x00A7, 0x00A7}, {0x00AB, 0x00AB}, {0x00AD, 0x00AD}, {0x00B6, 0x00B7},
        {0x00BB, 0x00BB}, {0x00BF, 0x00BF},
        {0x1680, 0x1680},
        {0x2000, 0x206F}, // spaces, zero-width and direction marks, dashes, quotes, ellipsis, ...
        {0x2E00, 0x2E7F}, // supplemental punctuation
        {0x3000, 0x3003}, // U+3000, 、。〃
        {0x3008, 0x3011}, {0x3014, 0x301F}, {0x3030, 0x3030}, {0x303D, 0x303D}, {0x30FB, 0x30FB},
        {0xFE10, 0xFE19}, // vertical forms
        {0xFE30, 0xFE6B}, // compatibility and small forms
        {0xFEFF, 0xFEFF}, // zero-width no-break space
        {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, // full-width signs
    });
}

double RecitationResult::Score() const
{
    const std::int32_t counted = verseChars + extra;
    return verseChars == 0 || counted == 0 ? 0.0 : static_cast<double>(right) / static_cast<double>(counted);
}

RecitationResult CompareRecitation(std::u16string_view verse, std::u16string_view typed)
{
    return CompareRecitation(verse, typed, kRecitationMatrixCells);
}

RecitationResult CompareRecitation(std::u16string_view verse, std::u16string_view typed, std::size_t matrixCells)
{
    RecitationResult out;
    if (typed.size() > kRecitationLimit) {
        out.tooLong = true;
        return out;
    }
    const std::u32string expected = CountedCharacters(verse);
    const std::u32string given = CountedCharacters(typed);
    out.marks.reserve(expected.size() + given.size());
    Aligner(out, matrixCells).Align(expected, given);
    out.verseChars = static_cast<std::int32_t>(expected.size());
    for (const CharMark &mark : out.marks) {
        out.right += mark.kind == MarkKind::Right ? 1 : 0;
        out.extra += mark.kind == MarkKind::Extra ? 1 : 0;
    }
    return out;
}

} // namespace morvasti
