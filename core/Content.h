// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvasti {

// Where a category name stands in a whole text; start and length count UTF-16 code units and
// mean nothing when found is false.
struct CategorySpan
{
    bool found = false;
    std::int32_t start = 0;
    std::int32_t length = 0;

    friend bool operator==(const CategorySpan &, const CategorySpan &) = default;
};

// The first occurrence of name in wholeText as an exact sequence of code units, anywhere in the
// text. An empty name is never found.
CategorySpan LocateCategory(std::u16string_view wholeText, std::u16string_view name);

struct CategoryRow
{
    std::u16string_view numeral;
    std::u16string_view name;
};

// The twenty categories in list order, with the numeral that each heading bears.
inline constexpr std::array<CategoryRow, 20> kCategoryTable{{
    {u"一", u"补益之剂"},   {u"二", u"发表之剂"},   {u"三", u"攻里之剂"},
    {u"四", u"涌吐之剂"},   {u"五", u"和解之剂"},   {u"六", u"表里之剂"},
    {u"七", u"消补之剂"},   {u"八", u"理气之剂"},   {u"九", u"理血之剂"},
    {u"十", u"祛风之剂"},   {u"十一", u"祛寒之剂"}, {u"十二", u"祛暑之剂"},
    {u"十三", u"利湿之剂"}, {u"十四", u"润燥之剂"}, {u"十五", u"泻火之剂"},
    {u"十六", u"除痰之剂"}, {u"十七", u"收涩之剂"}, {u"十八", u"杀虫之剂"},
    {u"十九", u"痈疡之剂"}, {u"二十", u"经产之剂"},
}};

// The heading line of a category as the verse text writes it: ">>>>>>" numeral "、" name.
std::u16string CategoryHeading(const CategoryRow &row);

// UTF-8 lines (separated by LF, an optional CR before it dropped) as a pane's whole text: every
// line followed by CR LF, the last one included. An empty input has no lines.
std::u16string WholeTextFromLines(std::string_view utf8Lines);

// Plain UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view utf8);

// UTF-16 to plain UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view utf16);

} // namespace morvasti
