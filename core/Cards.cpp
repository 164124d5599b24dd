// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Cards.h"

#include "Content.h"

#include <string>
#include <string_view>

namespace morvasti {

namespace {

bool BreaksAField(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 ||
           c == 0x2028 || c == 0x2029;
}

// UTF-16 to UTF-8 for one field (a lone surrogate becomes U+FFFD), a field separator a space.
void AppendField(std::string &out, std::u16string_view text)
{
    std::u16string field(text);
    for (char16_t &c : field)
        if (BreaksAField(c))
            c = u' ';
    out += Utf8FromUtf16(field);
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
