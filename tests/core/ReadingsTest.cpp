// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Core.h"
#include "Readings.h"
#include "ReviewedReadings.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using morvasti::ReadingsOf;
using morvasti::Utf8FromUtf16;

namespace {

struct CarriedFile
{
    const char *tag;
    std::string_view (*text)();
    std::string_view (*readings)();
};

const CarriedFile kFiles[] = {
    {"verse", morvasti::VerseText, reviewed::VersePinyinText},
    {"introduction", morvasti::IntroductionText, reviewed::IntroductionPinyinText},
};

class ReviewedFile : public testing::TestWithParam<CarriedFile>
{
};

TEST_P(ReviewedFile, HasOneReadingForEachHanCharacterOfEachLine)
{
    const auto aligned = reviewed::Align(GetParam().text(), GetParam().readings());
    EXPECT_EQ(aligned.readingLines, aligned.textLines);
    std::ostringstream lines;
    for (int n : aligned.misaligned)
        lines << ' ' << n + 1;
    EXPECT_TRUE(aligned.misaligned.empty()) << "lines whose readings do not match their Han characters:" << lines.str();
    EXPECT_GT(aligned.readings.size(), 100u);
}

// Every toneless Mandarin syllable of the standard spelling (ü written ü), written out here and
// not taken from the readings.
const std::set<std::string> &ValidSyllables()
{
    static const std::set<std::string> syllables = [] {
        const char *const all =
            "a ai an ang ao "
            "ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu "
            "ca cai can cang cao ce cen ceng ci cong cou cu cuan cui cun cuo "
            "cha chai chan chang chao che chen cheng chi chong chou chu chua chuai chuan chuang chui chun chuo "
            "da dai dan dang dao de dei den deng di dia dian diao die ding diu dong dou du duan dui dun duo "
            "e ei en eng er "
            "fa fan fang fei fen feng fo fou fu "
            "ga gai gan gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo "
            "ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang hui hun huo "
            "ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun "
            "ka kai kan kang kao ke kei ken keng kong kou ku kua kuai kuan kuang kui kun kuo "
            "la lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu lo long lou lu luan lun luo "
            "lü lüe "
            "ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu "
            "na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nou nu nuan nuo nü nüe "
            "o ou "
            "pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu "
            "qi qia qian qiang qiao qie qin qing qiong qiu qu quan que qun "
            "ran rang rao re ren reng ri rong rou ru rua ruan rui run ruo "
            "sa sai san sang sao se sen seng si song sou su suan sui sun suo "
            "sha shai shan shang shao she shei shen sheng shi shou shu shua shuai shuan shuang shui shun shuo "
            "ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo "
            "wa wai wan wang wei wen weng wo wu "
            "xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun "
            "ya yan yang yao ye yi yin ying yo yong you yu yuan yue yun "
            "za zai zan zang zao ze zei zen zeng zi zong zou zu zuan zui zun zuo "
            "zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo";
        std::set<std::string> out;
        std::istringstream in(all);
        for (std::string s; in >> s;)
            out.insert(s);
        return out;
    }();
    return syllables;
}

// Why a reading is not one valid syllable with at most one tone mark, on the vowel that the
// spelling rules give it; "" when it is.
std::string SyllableFault(const std::u16string &reading)
{
    static const std::u16string_view marked[] = {u"āáǎà", u"ēéěè", u"īíǐì", u"ōóǒò", u"ūúǔù", u"ǖǘǚǜ"};
    static const std::u16string_view bases[] = {u"a", u"e", u"i", u"o", u"u", u"ü"};
    std::u16string toneless;
    int marks = 0;
    std::size_t markAt = 0;
    for (const char16_t u : reading) {
        bool isMarked = false;
        for (std::size_t v = 0; v < std::size(marked); ++v) {
            if (marked[v].find(u) != std::u16string_view::npos) {
                ++marks;
                markAt = toneless.size();
                toneless += bases[v];
                isMarked = true;
            }
        }
        if (!isMarked)
            toneless += u;
    }
    if (marks > 1)
        return "more than one tone mark";
    if (!ValidSyllables().count(Utf8FromUtf16(toneless)))
        return "not a Mandarin syllable";
    if (marks == 1) {
        // a or e takes the mark, o in ou, else the last vowel.
        std::size_t want = toneless.find_first_of(u"ae");
        if (want == std::u16string::npos)
            want = toneless.find(u"ou");
        if (want == std::u16string::npos)
            want = toneless.find_last_of(u"iouü");
        if (want != markAt)
            return "the tone mark stands on the wrong vowel";
    }
    return {};
}

TEST(SyllableFault, CatchesWhatIsNoSyllable)
{
    EXPECT_EQ(SyllableFault(u"zhú"), "");
    EXPECT_EQ(SyllableFault(u"lüè"), "");
    EXPECT_EQ(SyllableFault(u"guǐ"), "");
    EXPECT_EQ(SyllableFault(u"shēn"), "");
    EXPECT_EQ(SyllableFault(u"de"), "");
    EXPECT_NE(SyllableFault(u"zhúú"), "");
    EXPECT_NE(SyllableFault(u"zhuu"), "");
    EXPECT_NE(SyllableFault(u"Zhú"), "");
    EXPECT_NE(SyllableFault(u"hūang"), "");
    EXPECT_NE(SyllableFault(u"zhu2"), "");
    EXPECT_NE(SyllableFault(u""), "");
}

TEST_P(ReviewedFile, EveryReadingIsOneValidSyllable)
{
    const auto aligned = reviewed::Align(GetParam().text(), GetParam().readings());
    std::ostringstream faults;
    int count = 0;
    for (const auto &r : aligned.readings) {
        const std::string fault = SyllableFault(r.reading);
        if (!fault.empty() && ++count <= 20)
            faults << "\n  line " << r.line + 1 << ": '" << Utf8FromUtf16(r.reading) << "' " << fault;
    }
    EXPECT_EQ(count, 0) << faults.str();
}

// Where ReadingsOf of the whole carried text and the reviewed file differ, as lines of a
// message; "" when they agree at every character.
std::string Differences(const CarriedFile &file)
{
    const auto aligned = reviewed::Align(file.text(), file.readings());
    const std::u16string whole = morvasti::WholeTextFromLines(file.text());
    std::map<std::int32_t, std::u16string> computed;
    for (const auto &r : ReadingsOf(whole))
        computed[r.start] = std::u16string(r.reading);
    std::ostringstream out;
    int count = 0;
    const auto report = [&](std::int32_t line, std::int32_t start, const std::u16string &want,
                            const std::u16string &got) {
        if (++count > 30)
            return;
        out << "\n  line " << line + 1 << " '" << Utf8FromUtf16(whole.substr(static_cast<std::size_t>(start), 1))
            << "' at " << start << ": reviewed '" << Utf8FromUtf16(want) << "', computed '" << Utf8FromUtf16(got)
            << "'";
    };
    for (const auto &r : aligned.readings) {
        const auto it = computed.find(r.start);
        const std::u16string got = it == computed.end() ? u"(none)" : it->second;
        if (got != r.reading)
            report(r.line, r.start, r.reading, got);
        if (it != computed.end())
            computed.erase(it);
    }
    for (const auto &[start, reading] : computed)
        report(-1, start, u"(no character of the file)", reading);
    if (count > 0)
        out << "\n  " << count << " places in all";
    return out.str();
}

TEST_P(ReviewedFile, ReadingsOfTheCarriedTextEqualTheFileAtEveryCharacter)
{
    const auto aligned = reviewed::Align(GetParam().text(), GetParam().readings());
    ASSERT_TRUE(aligned.misaligned.empty());
    EXPECT_EQ(Differences(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Carried, ReviewedFile, testing::ValuesIn(kFiles),
                         [](const auto &info) { return std::string(info.param.tag); });

// Drug and formula names, and the words in which a character is read otherwise than alone, with
// the reading of one of their characters, checked wherever the word stands in the carried texts.
struct NamedReading
{
    const char16_t *word;
    int index; // the character of the word (code points), 0-based
    const char16_t *reading;
};

const NamedReading kNamedReadings[] = {
    {u"白术", 1, u"zhú"},   {u"苍术", 1, u"zhú"},   {u"人参", 1, u"shēn"},  {u"玄参", 1, u"shēn"},
    {u"厚朴", 1, u"pò"},    {u"朴硝", 0, u"pò"},    {u"黄柏", 1, u"bò"},    {u"柏子仁", 0, u"bǎi"},
    {u"桔梗", 0, u"jié"},   {u"枳壳", 1, u"qiào"},  {u"川芎", 1, u"xiōng"}, {u"阿胶", 0, u"ē"},
    {u"葛根", 0, u"gé"},    {u"神曲", 1, u"qū"},    {u"薄荷", 0, u"bò"},    {u"四逆散", 2, u"sǎn"},
    {u"散寒", 0, u"sàn"},   {u"中风", 0, u"zhòng"}, {u"少阳", 0, u"shào"},  {u"三拗", 1, u"ào"},
    {u"调经", 0, u"tiáo"},  {u"便用", 0, u"biàn"},  {u"射干", 0, u"shè"},   {u"射干", 1, u"gān"},
    {u"没药", 0, u"mò"},    {u"连翘", 1, u"qiáo"},  {u"秦艽", 1, u"jiāo"},  {u"葶苈", 1, u"lì"},
    {u"香薷", 1, u"rú"},    {u"代赭", 1, u"zhě"},   {u"犀角", 1, u"jiǎo"},  {u"菖蒲", 0, u"chāng"},
    {u"半夏", 1, u"xià"},   {u"芍药", 1, u"yào"},   {u"白芷", 1, u"zhǐ"},   {u"黄芪", 1, u"qí"},
    {u"侧柏", 1, u"bǎi"},   {u"槟榔", 0, u"bīng"},  {u"炮姜", 0, u"páo"},   {u"巴戟", 1, u"jǐ"},
    {u"菟丝", 0, u"tù"},    {u"桑螵蛸散", 1, u"piāo"}, {u"桑螵蛸散", 3, u"sǎn"}, {u"荸荠", 1, u"qí"},
    {u"荠苨", 0, u"jì"},    {u"升阳散火汤", 2, u"sàn"}, {u"少腹", 0, u"shào"}, {u"还少丹", 0, u"huán"},
    {u"还少丹", 1, u"shào"}, {u"恶寒", 0, u"wù"},   {u"相参", 1, u"cān"},   {u"便数", 1, u"shuò"},
    {u"肾着汤", 1, u"zhuó"}, {u"更衣丸", 0, u"gēng"}, {u"行列", 0, u"háng"},
    {u"中气厥逆", 0, u"zhòng"}, {u"因寒中气", 2, u"zhōng"}, {u"恶风大症", 0, u"è"}, {u"中恶", 1, u"è"},
};

TEST(NamedReadings, HoldAtEveryPlaceInTheCarriedTexts)
{
    struct Read
    {
        const char *tag;
        std::u16string whole;
        std::map<std::int32_t, std::u16string> reviewed, computed;
    };
    std::vector<Read> texts;
    for (const auto &file : kFiles) {
        const auto aligned = reviewed::Align(file.text(), file.readings());
        ASSERT_TRUE(aligned.misaligned.empty()) << file.tag;
        Read &t = texts.emplace_back(Read{file.tag, morvasti::WholeTextFromLines(file.text()), {}, {}});
        for (const auto &r : aligned.readings)
            t.reviewed[r.start] = r.reading;
        for (const auto &r : ReadingsOf(t.whole))
            t.computed[r.start] = std::u16string(r.reading);
    }
    for (const auto &row : kNamedReadings) {
        const std::u16string word = row.word;
        const std::int32_t offset = reviewed::CodePoints(word)[static_cast<std::size_t>(row.index)].at;
        int places = 0;
        for (auto &t : texts) {
            for (auto at = t.whole.find(word); at != std::u16string::npos; at = t.whole.find(word, at + 1)) {
                ++places;
                const auto p = static_cast<std::int32_t>(at) + offset;
                EXPECT_EQ(Utf8FromUtf16(t.reviewed[p]), Utf8FromUtf16(row.reading))
                    << Utf8FromUtf16(word) << " in " << t.tag << " at " << at << ", reviewed file";
                EXPECT_EQ(Utf8FromUtf16(t.computed[p]), Utf8FromUtf16(row.reading))
                    << Utf8FromUtf16(word) << " in " << t.tag << " at " << at << ", ReadingsOf";
            }
        }
        EXPECT_GT(places, 0) << Utf8FromUtf16(word) << " stands nowhere in the carried texts";
    }
}

// ReadingsOf on edited texts: what each character reads and which word gave it.
struct EditedCase
{
    const char *tag;
    std::u16string text;
    // start, length, wordStart, wordLength, reading: every reading, in order
    std::vector<std::tuple<int, int, int, int, std::u16string>> expected;
};

std::vector<EditedCase> EditedCases()
{
    return {
        {"fixed word", u"白术", {{0, 1, 0, 2, u"bái"}, {1, 1, 0, 2, u"zhú"}}},
        {"longest word first", u"柏子仁", {{0, 1, 0, 3, u"bǎi"}, {1, 1, 0, 3, u"zǐ"}, {2, 1, 0, 3, u"rén"}}},
        // 黄柏 broken by a comma: each half reads alone, 柏 by its own default.
        {"word broken", u"黄，柏", {{0, 1, 0, 1, u"huáng"}, {2, 1, 2, 1, u"bò"}}},
        {"word broken by a character", u"厚X朴", {{0, 1, 0, 1, u"hòu"}, {2, 1, 2, 1, u"pò"}}},
        {"word inside a longer run", u"用白术加", {{0, 1, 0, 1, u"yòng"}, {1, 1, 1, 2, u"bái"},
                                                   {2, 1, 1, 2, u"zhú"}, {3, 1, 3, 1, u"jiā"}}},
        // The polyphones alone read their defaults, the most common reading in the carried texts.
        {"polyphones alone", u"术、参、散、柏、为",
         {{0, 1, 0, 1, u"zhú"}, {2, 1, 2, 1, u"shēn"}, {4, 1, 4, 1, u"sǎn"}, {6, 1, 6, 1, u"bò"}, {8, 1, 8, 1, u"wéi"}}},
        // Characters of no carried text: the character database's reading.
        {"new characters", u"电猫", {{0, 1, 0, 1, u"diàn"}, {1, 1, 1, 1, u"māo"}}},
        {"surrogate pair", u"a\U00020000黄", {{1, 2, 1, 2, u"hē"}, {3, 1, 3, 1, u"huáng"}}},
        {"ideographs without a reading", u"\u9FFF\uF900黄", {{2, 1, 2, 1, u"huáng"}}},
        {"nothing but other characters", u"ABC 123，。\u3000>\r\n", {}},
        {"unpaired surrogates", std::u16string{u'\xD800', u'黄', u'\xDC00', u'\xDBFF'},
         {{1, 1, 1, 1, u"huáng"}}},
        {"empty", u"", {}},
    };
}

class Edited : public testing::TestWithParam<EditedCase>
{
};

TEST_P(Edited, EachCharacterKeepsOrGetsItsReading)
{
    std::vector<std::tuple<int, int, int, int, std::u16string>> got;
    for (const auto &r : ReadingsOf(GetParam().text))
        got.emplace_back(r.start, r.length, r.wordStart, r.wordLength, std::u16string(r.reading));
    ASSERT_EQ(got.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], GetParam().expected[i])
            << "reading " << i << ": '" << Utf8FromUtf16(std::get<4>(got[i])) << "' at " << std::get<0>(got[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Edited, testing::ValuesIn(EditedCases()),
                         [](const auto &info) { return TagName(info.param.tag); });

TEST(Edited, NewCharactersAreNoneOfTheCarriedTexts)
{
    const std::u16string all =
        morvasti::Utf16FromUtf8(std::string(morvasti::VerseText()) + std::string(morvasti::IntroductionText()));
    for (const char16_t *c : {u"电", u"猫", u"\U00020000", u"\u9FFF"})
        EXPECT_EQ(all.find(c), std::u16string::npos) << Utf8FromUtf16(c);
}

// An edit changes the readings only near it: the verse with a line taken out reads, before
// and after that line, as the whole verse does.
TEST(Edited, AnEditLeavesTheOtherLinesReadings)
{
    const std::u16string whole = morvasti::WholeTextFromLines(morvasti::VerseText());
    const auto lineStart = static_cast<std::int32_t>(whole.find(u"四君子汤中和义"));
    const auto lineEnd = static_cast<std::int32_t>(whole.find(u"\r\n", static_cast<std::size_t>(lineStart)) + 2);
    std::u16string edited = whole;
    edited.erase(static_cast<std::size_t>(lineStart), static_cast<std::size_t>(lineEnd - lineStart));
    std::vector<std::pair<std::int32_t, std::u16string_view>> before, after;
    for (const auto &r : ReadingsOf(whole)) {
        if (r.start < lineStart)
            before.emplace_back(r.start, r.reading);
        else if (r.start >= lineEnd)
            before.emplace_back(r.start - (lineEnd - lineStart), r.reading);
    }
    for (const auto &r : ReadingsOf(edited))
        after.emplace_back(r.start, r.reading);
    EXPECT_EQ(after, before);
}

struct ToneCase
{
    const char16_t *reading;
    const char *numbered;
};

TEST(ToneNumbered, PutsTheToneAsADigitAfterTheSyllable)
{
    const ToneCase cases[] = {
        {u"zhú", "zhu2"}, {u"lǜ", "lv4"},   {u"de", "de5"},    {u"ē", "e1"},   {u"nǚ", "nv3"},
        {u"shēn", "shen1"}, {u"lüè", "lve4"}, {u"xiōng", "xiong1"}, {u"ḿ", "m2"}, {u"ǎo", "ao3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(morvasti::ToneNumbered(c.reading), c.numbered) << Utf8FromUtf16(c.reading);
}

TEST(ToneNumbered, EveryReadingOfTheCarriedTextsIsAsciiWithOneDigit)
{
    for (const auto &r : ReadingsOf(morvasti::WholeTextFromLines(morvasti::VerseText()))) {
        const std::string n = morvasti::ToneNumbered(r.reading);
        ASSERT_GE(n.size(), 2u);
        EXPECT_TRUE(n.back() >= '1' && n.back() <= '5') << n;
        for (std::size_t i = 0; i + 1 < n.size(); ++i)
            ASSERT_TRUE(n[i] >= 'a' && n[i] <= 'z') << n;
    }
}

} // namespace
