// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "SpeechText.h"

#include <algorithm>
#include <array>

namespace morvasti {

namespace {

constexpr bool IsLineEnd(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == u'\u2029';
}

// The pause that a break character asks for; 0 for a character that breaks nothing.
std::int32_t PauseAt(char16_t c, bool lineEndsBreak)
{
    switch (c) {
    case u'\u3000':
        return kPauseAfterHalf;
    case u'，': case u'、': case u'；': case u'：': case u'…':
    case u'．': case u',': case u';': case u':':
        return kPauseAfterClause;
    case u'。': case u'！': case u'？': case u'.': case u'!': case u'?':
        return kPauseAfterSentence;
    default:
        return lineEndsBreak && IsLineEnd(c) ? kPauseAfterHalf : 0;
    }
}

// 0 to 9, ASCII or full-width, as the Chinese numerals are read; -1 for anything else.
int DigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'０' && c <= u'９')
        return c - u'０';
    return -1;
}

constexpr std::array<const char *, 10> kDigitReadings = {"ling2", "yi1", "er4", "san1", "si4",
                                                         "wu3", "liu4", "qi1", "ba1", "jiu3"};

} // namespace

std::vector<SpeechSegment> ComposeSpeech(std::u16string_view text, std::int32_t offset,
                                         const std::vector<CharReading> &readings,
                                         bool lineEndsBreak)
{
    std::vector<SpeechSegment> out;
    SpeechSegment current;
    std::int32_t first = -1;
    std::int32_t end = -1;
    const auto speak = [&](std::int32_t at, std::int32_t length, const std::string &syllable) {
        if (first < 0)
            first = at;
        end = at + length;
        if (!current.spoken.empty())
            current.spoken += ' ';
        current.spoken += syllable;
        ++current.readings;
    };
    const auto flush = [&](std::int32_t pause) {
        if (current.readings > 0) {
            current.start = offset + first;
            current.length = end - first;
            current.pauseAfter = pause;
            out.push_back(std::move(current));
        } else if (!out.empty()) {
            out.back().pauseAfter = std::max(out.back().pauseAfter, pause);
        }
        current = SpeechSegment{};
        first = end = -1;
    };

    const auto size = static_cast<std::int32_t>(text.size());
    std::size_t next = 0;
    for (std::int32_t i = 0; i < size;) {
        while (next < readings.size() && readings[next].start < i)
            ++next;
        if (next < readings.size() && readings[next].start == i) {
            const CharReading &r = readings[next++];
            speak(i, r.length, ToneNumbered(r.reading));
            i += std::max<std::int32_t>(1, r.length);
            continue;
        }
        const char16_t c = text[static_cast<std::size_t>(i)];
        if (const int digit = DigitValue(c); digit >= 0)
            speak(i, 1, kDigitReadings[static_cast<std::size_t>(digit)]);
        else if (const std::int32_t pause = PauseAt(c, lineEndsBreak); pause > 0)
            flush(pause);
        ++i;
    }
    flush(0);
    return out;
}

std::vector<SpeechSegment> ComposeSpeech(std::u16string_view text, std::int32_t offset,
                                         bool lineEndsBreak)
{
    if (lineEndsBreak)
        return ComposeSpeech(text, offset, ReadingsOf(text), true);
    // The readings of the text with its line ends taken out, put back at their own places.
    std::u16string joined;
    std::vector<std::int32_t> placeOf;
    joined.reserve(text.size());
    placeOf.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLineEnd(text[i]))
            continue;
        joined += text[i];
        placeOf.push_back(static_cast<std::int32_t>(i));
    }
    std::vector<CharReading> readings = ReadingsOf(joined);
    for (CharReading &r : readings) {
        const std::int32_t wordEnd = r.wordStart + r.wordLength;
        r.start = placeOf[static_cast<std::size_t>(r.start)];
        const std::int32_t lastOfWord = placeOf[static_cast<std::size_t>(wordEnd - 1)];
        r.wordStart = placeOf[static_cast<std::size_t>(r.wordStart)];
        r.wordLength = lastOfWord + 1 - r.wordStart;
    }
    return ComposeSpeech(text, offset, readings, false);
}

std::vector<SpeechSegment> ComposeEntrySpeech(std::u16string_view wholeText, const VerseEntry &entry)
{
    if (entry.name.empty() || entry.verse.empty())
        return {};
    const auto positionOf = [wholeText](std::u16string_view part) {
        return static_cast<std::int32_t>(part.data() - wholeText.data());
    };
    const std::int32_t nameStart = positionOf(entry.name);
    const std::int32_t nameEnd = nameStart + static_cast<std::int32_t>(entry.name.size());
    const VerseLine &last = entry.verse.back();
    const std::int32_t end = last.second.empty()
                                 ? last.lineStart + static_cast<std::int32_t>(last.first.size())
                                 : last.secondStart + static_cast<std::int32_t>(last.second.size());
    std::vector<SpeechSegment> out = ComposeSpeech(
        wholeText.substr(static_cast<std::size_t>(nameStart), static_cast<std::size_t>(end - nameStart)),
        nameStart);
    const auto afterName = std::find_if(out.begin(), out.end(), [nameEnd](const SpeechSegment &s) {
        return s.start + s.length > nameEnd;
    });
    if (afterName != out.begin())
        std::prev(afterName)->pauseAfter = kPauseAfterName;
    return out;
}

namespace {

bool EndsSentence(std::u16string_view line)
{
    if (!line.empty() && line.back() == u'\u3000')
        return true;
    while (!line.empty() && (line.back() == u' ' || line.back() == u'\t' ||
                             std::u16string_view(u"”’」』）)》〉\"'").find(line.back()) !=
                                 std::u16string_view::npos))
        line.remove_suffix(1);
    return !line.empty() && std::u16string_view(u"。！？!?").find(line.back()) != std::u16string_view::npos;
}

} // namespace

TextSpan ParagraphAt(std::u16string_view wholeText, std::int32_t position)
{
    struct Line
    {
        std::int32_t start;
        std::int32_t end; // before its CR LF
    };
    std::vector<Line> lines;
    const auto size = static_cast<std::int32_t>(wholeText.size());
    for (std::int32_t from = 0; from < size;) {
        std::int32_t to = from;
        while (to < size && wholeText[static_cast<std::size_t>(to)] != u'\n')
            ++to;
        std::int32_t end = to;
        if (end > from && wholeText[static_cast<std::size_t>(end - 1)] == u'\r')
            --end;
        lines.push_back({from, end});
        from = to + 1;
    }
    if (lines.empty())
        return {0, 0};
    position = std::clamp(position, 0, size);
    auto k = static_cast<std::size_t>(
        std::upper_bound(lines.begin(), lines.end(), position,
                         [](std::int32_t at, const Line &line) { return at < line.start; }) -
        lines.begin());
    k = k == 0 ? 0 : k - 1;
    const auto text = [&](std::size_t i) {
        return wholeText.substr(static_cast<std::size_t>(lines[i].start),
                                static_cast<std::size_t>(lines[i].end - lines[i].start));
    };
    if (IsBlankLine(text(k)))
        return {position, 0};
    std::size_t first = k;
    while (first > 0 && !IsBlankLine(text(first - 1)) && !EndsSentence(text(first - 1)))
        --first;
    std::size_t last = k;
    while (!EndsSentence(text(last)) && last + 1 < lines.size() && !IsBlankLine(text(last + 1)))
        ++last;
    return {lines[first].start, lines[last].end - lines[first].start};
}

} // namespace morvasti
