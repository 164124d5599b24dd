// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Content.h"

#include <limits>

namespace morvasti {

CategorySpan LocateCategory(std::u16string_view wholeText, std::u16string_view name)
{
    if (name.empty())
        return {};
    const auto pos = wholeText.find(name);
    // A span that a signed 32-bit position cannot express is no span at all.
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (pos == std::u16string_view::npos || pos > kMax || name.size() > kMax - pos)
        return {};
    return {true, static_cast<std::int32_t>(pos), static_cast<std::int32_t>(name.size())};
}

std::u16string CategoryHeading(const CategoryRow &row)
{
    std::u16string heading = u">>>>>>";
    heading += row.numeral;
    heading += u'、';
    heading += row.name;
    return heading;
}

std::u16string Utf16FromUtf8(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = byte(i);
        int extra = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, least = 0x10000;
        } else {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        for (; j < utf8.size() && j <= i + static_cast<std::size_t>(extra); ++j) {
            if ((byte(j) & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (byte(j) & 0x3F);
        }
        if (j != i + 1 + static_cast<std::size_t>(extra) || cp < least || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += u'\uFFFD';
            i = j;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i = j;
    }
    return out;
}

std::u16string WholeTextFromLines(std::string_view utf8Lines)
{
    std::u16string whole;
    while (!utf8Lines.empty()) {
        const auto lf = utf8Lines.find('\n');
        auto line = utf8Lines.substr(0, lf);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        whole += Utf16FromUtf8(line);
        whole += u"\r\n";
        utf8Lines = lf == std::string_view::npos ? std::string_view{} : utf8Lines.substr(lf + 1);
    }
    return whole;
}

std::string Utf8FromUtf16(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace morvasti
