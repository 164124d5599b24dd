// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Core.h"
#include "TextLines.h"

#include <gtest/gtest.h>

using morvasti::CategorySpan;
using morvasti::kCategoryTable;
using morvasti::LocateCategory;

namespace {

const std::u16string &CarriedVerse()
{
    static const std::u16string whole = morvasti::WholeTextFromLines(morvasti::VerseText());
    return whole;
}

// Start of each heading line, from the lines themselves: every line adds its length plus CR LF.
std::vector<std::int32_t> HeadingLineStarts()
{
    std::vector<std::int32_t> starts;
    std::int32_t position = 0;
    for (const auto &line : Utf16Lines(morvasti::VerseText())) {
        if (line.starts_with(u">>>>>>"))
            starts.push_back(position);
        position += static_cast<std::int32_t>(line.size()) + 2;
    }
    return starts;
}

} // namespace

TEST(LocateCategory, FindsEveryCategoryInsideItsOwnHeading)
{
    const auto starts = HeadingLineStarts();
    ASSERT_EQ(starts.size(), kCategoryTable.size());
    for (std::size_t row = 0; row < kCategoryTable.size(); ++row) {
        const auto &category = kCategoryTable[row];
        SCOPED_TRACE(std::string(category.numeral.size(), '?') + " row " + std::to_string(row));
        const std::int32_t numeralWidth = row < 10 ? 1 : 2;
        const CategorySpan expected{true, starts[row] + 6 + numeralWidth + 1, 4};
        EXPECT_EQ(LocateCategory(CarriedVerse(), category.name), expected);
    }
}

TEST(LocateCategory, PinnedPositionsOfTheCarriedText)
{
    EXPECT_EQ(LocateCategory(CarriedVerse(), u"补益之剂"), (CategorySpan{true, 8, 4}));
    // The second heading follows 83 lines of the first category, each ended by CR LF.
    EXPECT_EQ(LocateCategory(CarriedVerse(), u"发表之剂"), (CategorySpan{true, 1130 + 8, 4}));
    const auto starts = HeadingLineStarts();
    EXPECT_EQ(LocateCategory(CarriedVerse(), u"祛寒之剂").start, starts[10] + 9);
    EXPECT_EQ(CarriedVerse().substr(static_cast<std::size_t>(starts[10]), 13), u">>>>>>十一、祛寒之剂");
}

TEST(LocateCategory, EditedTexts)
{
    const std::u16string verse = CarriedVerse();
    const std::u16string heading = u">>>>>>三、攻里之剂";
    const auto headingAt = verse.find(heading);
    ASSERT_NE(headingAt, std::u16string::npos);

    std::u16string withoutHeading = verse;
    withoutHeading.erase(headingAt, heading.size());

    std::u16string typedBefore = verse;
    typedBefore.insert(20, u"攻里之剂");

    // U+1D11E and U+20000 take two code units each.
    const std::u16string astral = u"\U0001D11E\U00020000\r\n>>>>>>一、补益之剂\r\n";

    struct Case
    {
        const char *tag;
        std::u16string text;
        std::u16string name;
        CategorySpan expected;
    };
    const Case cases[] = {
        {"deleted heading", withoutHeading, u"攻里之剂", {}},
        {"typed copy before its heading wins", typedBefore, u"攻里之剂", {true, 20, 4}},
        {"empty text", u"", u"补益之剂", {}},
        {"empty name", verse, u"", {}},
        {"empty text and name", u"", u"", {}},
        {"astral characters before the heading", astral, u"补益之剂", {true, 4 + 2 + 8, 4}},
        {"no case folding", u"abcABC", u"abc", {true, 0, 3}},
        {"upper case is another name", u"abcABC", u"ABC", {true, 3, 3}},
        {"prefix alone is not enough", u"补益之", u"补益之剂", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(LocateCategory(c.text, c.name), c.expected);
    }
}

TEST(LocateCategory, EmptyPaneFindsNoCategory)
{
    for (const auto &category : kCategoryTable)
        EXPECT_FALSE(LocateCategory(u"", category.name).found);
}
