// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Content.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

// The lines of an embedded UTF-8 text, each as UTF-16, split here independently of the core's
// own whole-text builder so that tests can compute positions on their own.
inline std::vector<std::u16string> Utf16Lines(std::string_view utf8)
{
    std::vector<std::u16string> lines;
    std::size_t from = 0;
    while (from < utf8.size()) {
        const auto lf = utf8.find('\n', from);
        const auto to = lf == std::string_view::npos ? utf8.size() : lf;
        lines.push_back(morvasti::Utf16FromUtf8(utf8.substr(from, to - from)));
        from = to + 1;
    }
    return lines;
}

// A GoogleTest parameter name from a table row's tag: letters and digits kept, the rest "_".
inline std::string TagName(const char *tag)
{
    std::string name;
    for (const char *p = tag; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}
