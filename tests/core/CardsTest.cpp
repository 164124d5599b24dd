// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Cards.h"
#include "CardsFile.h"
#include "CarriedTexts.h"
#include "Content.h"
#include "RecitationRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace morvasti;

namespace {

const std::vector<std::pair<std::string, std::string>> kHeaders{
    {"separator", "tab"}, {"html", "true"}, {"deck column", "3"}, {"tags column", "4"}, {"guid column", "5"}};

struct Card
{
    std::string front;
    std::vector<std::string> back; // lines
    std::string deck;
    std::vector<std::string> tags;
    std::string id;
};

std::vector<std::string> Words(const std::string &text)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(' ', from);
        if (to == std::string::npos)
            to = text.size();
        if (to > from)
            out.push_back(text.substr(from, to - from));
        from = to + 1;
    }
    return out;
}

// The file read back as the importer reads it; a failure names what broke.
std::vector<Card> ReadBack(const std::string &text)
{
    const CardsFile file = ReadCardsFile(text);
    EXPECT_EQ(file.error, "");
    EXPECT_EQ(file.headers, kHeaders);
    std::vector<Card> cards;
    for (const auto &record : file.records) {
        EXPECT_EQ(record.size(), 5U);
        if (record.size() != 5)
            continue;
        const auto front = HtmlLines(record[0]);
        const auto back = HtmlLines(record[1]);
        EXPECT_TRUE(front && front->size() == 1) << record[0];
        EXPECT_TRUE(back) << record[1];
        cards.push_back({front ? front->front() : "", back.value_or(std::vector<std::string>{}), record[2],
                         Words(record[3]), record[4]});
    }
    return cards;
}

std::string U8(std::u16string_view text)
{
    return Utf8FromUtf16(text);
}

} // namespace

// Every entry of the carried text, read back: its front, verse, deck, tags and an id that no
// other entry shares.
TEST(CardsTest, CarriedTextReadsBackFieldByField)
{
    const std::u16string text = WholeTextFromLines(VerseText());
    const VerseEntries entries = ReadVerseEntries(text);
    std::vector<std::int32_t> all;
    for (std::size_t i = 0; i < entries.entries.size(); ++i)
        all.push_back(static_cast<std::int32_t>(i));
    const std::vector<Card> cards = ReadBack(CardsText(entries, all));
    ASSERT_EQ(cards.size(), entries.entries.size());
    std::set<std::string> ids;
    bool supplementSeen = false, appendixSeen = false;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const VerseEntry &entry = entries.entries[i];
        const std::string category = U8(entries.categories[entry.category].name);
        std::string section;
        if (entry.section == SectionKind::Supplement)
            section = "增辑";
        if (entry.section == SectionKind::Appendix)
            section = "附" + U8(entry.sectionTitle.substr(2));
        supplementSeen |= entry.section == SectionKind::Supplement;
        appendixSeen |= entry.section == SectionKind::Appendix;
        std::vector<std::string> verse;
        for (const VerseLine &line : entry.verse)
            verse.push_back(U8(line.first) + (line.second.empty() ? "" : "\u3000" + U8(line.second)));
        std::vector<std::string> tags{category};
        if (!section.empty())
            tags.push_back(section);
        EXPECT_EQ(cards[i].front, category + (section.empty() ? "" : "·" + section) + "：" + U8(entry.name));
        EXPECT_EQ(cards[i].back, verse) << cards[i].front;
        EXPECT_EQ(cards[i].deck, "Morvasti::" + category);
        EXPECT_EQ(cards[i].tags, tags) << cards[i].front;
        EXPECT_TRUE(cards[i].id.starts_with("morvasti-")) << cards[i].id;
        EXPECT_TRUE(ids.insert(cards[i].id).second) << "id shared: " << cards[i].front;
    }
    EXPECT_TRUE(supplementSeen && appendixSeen);
    // The entry the student named, as its card reads.
    const auto ginseng = std::find_if(cards.begin(), cards.end(),
                                      [](const Card &c) { return c.front == "补益之剂·增辑：独参汤"; });
    ASSERT_NE(ginseng, cards.end());
    EXPECT_EQ(ginseng->deck, "Morvasti::补益之剂");
    EXPECT_EQ(ginseng->tags, (std::vector<std::string>{"补益之剂", "增辑"}));
}

// An edited pane: characters that break fields or HTML inside the verse and the names come back
// exactly, and no card runs into the next.
TEST(CardsTest, EditedTextWithQuotesTabsAndMarkupReadsBack)
{
    const std::u16string text =
        u">>>>>>一、补益\t之剂\r\n1．四君子汤\r\n\"四君子汤中和义　参术&茯苓<甘草>比\r\n益以\t夏陈\"名六君\r祛痰\u2028补气\r\n"
        u"增辑\r\n1．独参\"汤\r\n#独参功擅得嘉名\r\n"
        u"附：(一)便用 杂方\r\n1．A&B<br>\r\n<br>\r\n"
        u">>>>>>二、发表之剂\r\n1．麻黄汤\r\n麻黄汤中用桂枝　杏仁甘草四般施\r\n";
    const VerseEntries entries = ReadVerseEntries(text);
    ASSERT_EQ(entries.entries.size(), 4U);
    const std::vector<Card> cards = ReadBack(CardsText(entries, {0, 1, 2, 3}));
    ASSERT_EQ(cards.size(), 4U);
    const std::vector<std::vector<std::string>> backs{
        {"\"四君子汤中和义\u3000参术&茯苓<甘草>比", "益以\t夏陈\"名六君\r祛痰\u2028补气"},
        {"#独参功擅得嘉名"},
        {"<br>"},
        {"麻黄汤中用桂枝\u3000杏仁甘草四般施"},
    };
    const std::vector<std::string> fronts{"补益\t之剂：四君子汤", "补益\t之剂·增辑：独参\"汤",
                                          "补益\t之剂·附(一)便用 杂方：A&B<br>", "发表之剂：麻黄汤"};
    const std::vector<std::vector<std::string>> tags{
        {"补益_之剂"}, {"补益_之剂", "增辑"}, {"补益_之剂", "附(一)便用_杂方"}, {"发表之剂"}};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].front, fronts[i]);
        EXPECT_EQ(cards[i].back, backs[i]) << fronts[i];
        EXPECT_EQ(cards[i].tags, tags[i]) << fronts[i];
        EXPECT_EQ(cards[i].deck, i < 3 ? "Morvasti::补益\t之剂" : "Morvasti::发表之剂");
    }
    // In the order given; an index out of range gives no card; no entry, only the headers.
    const std::vector<Card> some = ReadBack(CardsText(entries, {3, 7, 0}));
    ASSERT_EQ(some.size(), 2U);
    EXPECT_EQ(some[0].front, fronts[3]);
    EXPECT_EQ(some[1].front, fronts[0]);
    EXPECT_TRUE(ReadBack(CardsText(entries, {})).empty());
}

// A book entry whose verse was edited gets an id of its own (another edit, another id), so that
// importing it never replaces the book's card; the entries left as the book has them keep theirs.
TEST(CardsTest, EditedVerseOfABookEntryGetsAnIdOfItsOwn)
{
    const std::u16string book = WholeTextFromLines(VerseText());
    const VerseEntries carried = ReadVerseEntries(book);
    const auto edit = [&](std::u16string_view from, std::u16string_view to) {
        std::u16string text = book;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::u16string::npos);
        text.replace(at, from.size(), to);
        return text;
    };
    const auto idOf = [](const std::u16string &text, std::int32_t entry) {
        const VerseEntries entries = ReadVerseEntries(text);
        const std::vector<Card> cards = ReadBack(CardsText(entries, {entry}));
        return cards.empty() ? std::string() : cards[0].id;
    };
    const std::string clean = CardId(carried, carried.entries[0]);
    EXPECT_EQ(idOf(book, 0), clean);
    const std::string dropped = idOf(edit(u"四君子汤中和义", u"四君子汤和义"), 0);
    const std::string changed = idOf(edit(u"四君子汤中和义", u"四君子汤之和义"), 0);
    EXPECT_NE(dropped, clean);
    EXPECT_NE(changed, clean);
    EXPECT_NE(dropped, changed);
    EXPECT_EQ(dropped.size(), clean.size());
    EXPECT_EQ(idOf(edit(u"四君子汤中和义", u"四君子汤和义"), 1), CardId(carried, carried.entries[1]));
}

// The id follows category, section and name, not the verse or the entry's number, so that a
// corrected export updates the notes it made before.
TEST(CardsTest, IdFollowsCategorySectionAndName)
{
    const auto idOf = [](const std::u16string &text) {
        const VerseEntries entries = ReadVerseEntries(text);
        EXPECT_EQ(entries.entries.size(), 1U);
        return entries.entries.empty() ? std::string() : CardId(entries, entries.entries[0]);
    };
    const std::string id = idOf(u">>>>>>一、补益之剂\r\n增辑\r\n1．独参汤\r\n独参功擅得嘉名\r\n");
    struct Row
    {
        const char *what;
        std::u16string text;
        bool same;
    };
    const Row rows[] = {
        {"verse corrected", u">>>>>>一、补益之剂\r\n增辑\r\n1．独参汤\r\n独参功擅得佳名\r\n", true},
        {"number and numeral changed", u">>>>>>三、补益之剂\r\n增辑\r\n7．独参汤\r\n独参功擅得嘉名\r\n", true},
        {"main part", u">>>>>>一、补益之剂\r\n1．独参汤\r\n独参功擅得嘉名\r\n", false},
        {"appendix", u">>>>>>一、补益之剂\r\n附：增辑\r\n1．独参汤\r\n独参功擅得嘉名\r\n", false},
        {"other category", u">>>>>>一、补益之方\r\n增辑\r\n1．独参汤\r\n独参功擅得嘉名\r\n", false},
        {"other name", u">>>>>>一、补益之剂\r\n增辑\r\n1．独参散\r\n独参功擅得嘉名\r\n", false},
        {"parts moved across", u">>>>>>一、补益之剂增辑\r\n1．独参汤\r\n独参功擅得嘉名\r\n", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(idOf(row.text) == id, row.same) << row.what;
    EXPECT_EQ(id.size(), std::string("morvasti-").size() + 16);
}
