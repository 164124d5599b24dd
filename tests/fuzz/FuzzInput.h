// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

// How the fuzz targets read their input as two texts: from byte `from` on, each pair of bytes is
// one value (little-endian); the first `firstValues` values go to `first`, the rest to `second`.
// With `tokens` each value picks one of the target's tokens, else it is a UTF-16 code unit as it
// stands (lone surrogates included).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

template <std::size_t N>
void SplitInput(const std::uint8_t *data, std::size_t size, std::size_t from, std::size_t firstValues,
                bool tokens, const std::u16string_view (&tokenList)[N], std::u16string &first,
                std::u16string &second)
{
    for (std::size_t i = from, n = 0; i + 1 < size; i += 2, ++n) {
        const auto value = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        std::u16string &into = n < firstValues ? first : second;
        if (tokens)
            into += tokenList[value % N];
        else
            into += value;
    }
}

// The shape most targets take: the first byte's lowest bit chooses tokens or raw code units, its
// next four bits how many values go to the query; the rest of the input is the text.
template <std::size_t N>
void QueryAndText(const std::uint8_t *data, std::size_t size, const std::u16string_view (&tokenList)[N],
                  std::u16string &query, std::u16string &text)
{
    const std::uint8_t shape = data[0];
    SplitInput(data, size, 1, (shape >> 1) & 0x0F, shape & 1, tokenList, query, text);
}

} // namespace fuzz
