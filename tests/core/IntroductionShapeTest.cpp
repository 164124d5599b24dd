// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Core.h"
#include "TextLines.h"

#include <gtest/gtest.h>

TEST(IntroductionShape, ThreeParagraphsHardWrapped)
{
    const auto lines = Utf16Lines(morvasti::IntroductionText());
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(morvasti::IntroductionText().back(), '\n');

    EXPECT_TRUE(lines[5].empty()) << "line 6 separates the note from the preface";
    EXPECT_TRUE(lines[19].ends_with(u"\u3000") && !lines[19].ends_with(u"\u3000\u3000"))
        << "line 20 ends with one ideographic space";

    // 0-based; no empty line between 2 and 3. A full line is 33 characters, which is what the
    // pane shows on one row at its font (the window tests measure it).
    const std::size_t paragraphEnds[] = {4, 19, 27};
    std::size_t paragraphStart = 0;
    for (std::size_t end : paragraphEnds) {
        for (std::size_t i = paragraphStart; i <= end; ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1));
            if (i < end) {
                EXPECT_GE(lines[i].size(), 33u);
                EXPECT_LE(lines[i].size(), 36u);
            } else {
                EXPECT_GE(lines[i].size(), 1u);
                EXPECT_LT(lines[i].size(), 33u) << "a paragraph ends short";
            }
        }
        paragraphStart = end + (end == 4 ? 2 : 1);
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i != 5)
            EXPECT_FALSE(lines[i].empty()) << "line " << i + 1 << " must not be empty";
}

TEST(IntroductionShape, NamesTheWorkAsMorvasti)
{
    const auto text = morvasti::IntroductionText();
    EXPECT_NE(text.find("《Morvasti》"), std::string_view::npos);
}
