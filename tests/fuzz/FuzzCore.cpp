// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// Fuzz target for the reader core: LocateCategory and the two compositions, each checked
// against a plain reference written the slow, obvious way.
//
// Input: the first byte chooses the shape, the rest are UTF-16 code units (two bytes each).
// Bit 0 of the first byte maps every unit onto a small alphabet of the heading characters, so
// that matches and near-matches are common; bits 1 to 4 give the length of the name, which
// comes first; the rest is the text. The name and the text also serve as version and
// identifier for the compositions, and bits 5 and 6 pick the link target row.
#include "Core.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

namespace {

constexpr char16_t kAlphabet[] = {u'>', u'、', u'补', u'益', u'之', u'剂', u'\r', u'\n'};

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

morvasti::CategorySpan ReferenceLocate(const std::u16string &text, const std::u16string &name)
{
    if (name.empty() || name.size() > text.size())
        return {};
    for (std::size_t start = 0; start + name.size() <= text.size(); ++start) {
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = text[start + i] == name[i];
        if (same)
            return {true, static_cast<std::int32_t>(start), static_cast<std::int32_t>(name.size())};
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t shape = data[0];
    std::u16string units;
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        units += (shape & 1) ? kAlphabet[unit % std::size(kAlphabet)] : unit;
    }
    const std::size_t nameLength = std::min<std::size_t>((shape >> 1) & 0x0F, units.size());
    const std::u16string name = units.substr(0, nameLength);
    const std::u16string text = units.substr(nameLength);

    const morvasti::CategorySpan span = morvasti::LocateCategory(text, name);
    const morvasti::CategorySpan expected = ReferenceLocate(text, name);
    Check(span.found == expected.found, "LocateCategory found");
    if (expected.found)
        Check(span == expected, "LocateCategory span");

    // The name heading a text still finds itself at the heading's offset.
    if (!name.empty()) {
        const std::u16string headed = u">>>>>>一、" + name + text;
        const morvasti::CategorySpan atHeading = morvasti::LocateCategory(headed, name);
        Check(atHeading == ReferenceLocate(headed, name), "LocateCategory after a heading");
        Check(atHeading.found && atHeading.start <= 8, "LocateCategory misses the heading");
    }

    const std::u16string caption = morvasti::ComposeCaption(text);
    Check(caption == std::u16string(morvasti::kProductTitle) + text, "ComposeCaption");
    Check(caption.size() == morvasti::kProductTitle.size() + text.size(), "ComposeCaption length");

    const auto &target = morvasti::LinkTargetRow(1 + ((shape >> 5) & 3));
    const std::u16string address = morvasti::ComposeLinkAddress(target, name, text);
    std::u16string reference = u"http://";
    reference += morvasti::SiteHost(target.site);
    reference += target.pathAndQuery;
    reference += name;
    reference += text;
    Check(address == reference, "ComposeLinkAddress");
    return 0;
}
