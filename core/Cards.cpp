// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Cards.h"

#include <string_view>

namespace morvasti {

namespace {

void AppendUtf8(std::string &out, char32_t c)
{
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

bool BreaksAField(char32_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 ||
           c == 0x2028 || c == 0x2029;
}

// UTF-16 to UTF-8 for one field: a lone surrogate becomes U+FFFD, a field separator a space.
void AppendField(std::string &out, std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, BreaksAField(c) ? U' ' : c);
    }
}

} // namespace

std::string CardsText(const VerseEntries &entries, const std::vector<std::int32_t> &scope)
{
    std::string out;
    for (const std::int32_t index : scope) {
        if (index < 0 || index >= static_cast<std::int32_t>(entries.entries.size()))
            continue;
        const VerseEntry &entry = entries.entries[index];
        if (entry.category >= 0 && entry.category < static_cast<std::int32_t>(entries.categories.size())) {
            AppendField(out, entries.categories[entry.category].name);
            AppendField(out, u"：");
        }
        AppendField(out, entry.name);
        out += '\t';
        bool first = true;
        for (const VerseLine &line : entry.verse) {
            if (!first)
                out += "<br>";
            first = false;
            AppendField(out, line.first);
            if (!line.second.empty()) {
                AppendField(out, u"\u3000");
                AppendField(out, line.second);
            }
        }
        out += '\n';
    }
    return out;
}

} // namespace morvasti
