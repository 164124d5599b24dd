// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Cards.h"
#include "RecitationRun.h"

#include <gtest/gtest.h>

using namespace morvasti;

namespace {

std::vector<std::string> Split(const std::string &text, char separator)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    out.push_back(text.substr(from));
    return out;
}

} // namespace

TEST(CardsTest, OneCardAnEntryTwoFields)
{
    const std::u16string text =
        u">>>>>>一、补益之剂\r\n1．四君子汤\r\n四君子汤中和义　参术茯苓甘草比\r\n益以夏陈名六君　祛痰补气阳虚饵\r\n"
        u"增辑\r\n1．独参汤\r\n独参功擅得嘉名\r\n"
        u">>>>>>二、发\t表之剂\r\n1．麻黄\t汤\r\n麻黄汤中用桂枝　杏仁甘草\t四般施\r\n";
    const VerseEntries entries = ReadVerseEntries(text);
    ASSERT_EQ(entries.entries.size(), 3U);
    const std::string cards = CardsText(entries, {0, 1, 2});
    ASSERT_FALSE(cards.empty());
    EXPECT_EQ(cards.back(), '\n');
    const auto lines = Split(cards.substr(0, cards.size() - 1), '\n');
    ASSERT_EQ(lines.size(), 3U);
    const std::vector<std::vector<std::string>> expected{
        {"补益之剂：四君子汤", "四君子汤中和义　参术茯苓甘草比<br>益以夏陈名六君　祛痰补气阳虚饵"},
        {"补益之剂：独参汤", "独参功擅得嘉名"},
        // A tab inside a field is a space: still two fields.
        {"发 表之剂：麻黄 汤", "麻黄汤中用桂枝　杏仁甘草 四般施"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find('\r'), std::string::npos);
        EXPECT_EQ(Split(lines[i], '\t'), expected[i]) << "card " << i;
    }
    // In the order given; an index out of range gives no card.
    EXPECT_EQ(Split(CardsText(entries, {2, 7, 0}), '\n').size(), 3U);
    EXPECT_EQ(CardsText(entries, {}), "");
}
