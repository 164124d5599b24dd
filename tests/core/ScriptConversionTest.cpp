// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The conversion between the scripts: the program's converter (libopencc on Linux, OpenCC's
// tables on Windows) and, where the build made them, the tables on Linux too, each against the
// carried traditional texts that scripts/content/make-traditional.py made with OpenCC.
#include "CarriedTexts.h"
#include "Content.h"
#include "ScriptTable.h"
#include "Strings.h"
#include "Traditional.h"
#ifdef MORVASTI_HAVE_SCRIPT_TABLES
#include "OpenCcTables.h"
#endif

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Direction
{
    std::function<std::u16string(std::u16string_view)> toTraditional;
    std::function<std::u16string(std::u16string_view)> toSimplified;
};

std::vector<std::pair<std::string, Direction>> Converters()
{
    std::vector<std::pair<std::string, Direction>> all;
    static const std::unique_ptr<platform::ScriptConverter> program = platform::ScriptConverter::Make();
    all.push_back({"program",
                   {[](std::u16string_view text) {
                        return std::u16string(platform::View(program->ToTraditional(platform::ToQString(text))));
                    },
                    [](std::u16string_view text) {
                        return std::u16string(platform::View(program->ToSimplified(platform::ToQString(text))));
                    }}});
#ifdef MORVASTI_HAVE_SCRIPT_TABLES
    static const morvasti::TableConverter table(morvasti::OpenCcTables(), morvasti::TraditionalWordsText());
    all.push_back({"table",
                   {[](std::u16string_view text) { return table.ToTraditional(text); },
                    [](std::u16string_view text) { return table.ToSimplified(text); }}});
#endif
    return all;
}

// The first line where two texts differ, for a message that points at it.
std::string FirstDifference(const std::u16string &got, const std::u16string &want)
{
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    const std::size_t line = std::u16string_view(want).substr(0, at).find_last_of(u'\n');
    const std::size_t start = line == std::u16string_view::npos ? 0 : line + 1;
    return "at " + std::to_string(at) + ": got " +
           morvasti::Utf8FromUtf16(std::u16string_view(got).substr(start, 40)) + ", want " +
           morvasti::Utf8FromUtf16(std::u16string_view(want).substr(start, 40));
}

TEST(ScriptConversion, TheProgramHasAConverter)
{
    EXPECT_TRUE(platform::ScriptConverter::Make()->IsAvailable());
}

TEST(ScriptConversion, CarriedTextsComeOutAsTheTraditionalFiles)
{
    const std::pair<std::string_view, std::string_view> texts[] = {
        {morvasti::VerseText(), morvasti::VerseTraditionalText()},
        {morvasti::IntroductionText(), morvasti::IntroductionTraditionalText()}};
    for (const auto &[name, converter] : Converters()) {
        for (const auto &[simplified, traditional] : texts) {
            const std::u16string want = morvasti::Utf16FromUtf8(traditional);
            const std::u16string got = converter.toTraditional(morvasti::Utf16FromUtf8(simplified));
            EXPECT_TRUE(got == want) << name << ": " << FirstDifference(got, want);
        }
    }
}

// The medicine's forms in both directions, in a word and alone, and the words that the general
// converter writes otherwise.
TEST(ScriptConversion, MedicineFormsBothWays)
{
    const std::pair<std::u16string, std::u16string> words[] = {
        {u"生姜", u"生薑"}, {u"姜枣", u"薑棗"}, {u"参术", u"參朮"}, {u"枳朴", u"枳朴"},
        {u"神曲", u"神麴"}, {u"黄芪", u"黃芪"}, {u"升阳益胃", u"升陽益胃"}, {u"托里", u"托裡"},
        {u"泄泻", u"泄瀉"}, {u"干葛", u"乾葛"}};
    for (const auto &[name, converter] : Converters()) {
        for (const auto &[simplified, traditional] : words) {
            EXPECT_TRUE(converter.toTraditional(simplified) == traditional)
                << name << ": " << morvasti::Utf8FromUtf16(simplified);
            EXPECT_TRUE(converter.toSimplified(traditional) == simplified)
                << name << ": " << morvasti::Utf8FromUtf16(traditional);
        }
    }
}

// 䑽 becomes a character outside the basic plane, two code units: its line stays as it is, the
// others convert; Latin letters, a private-use character and a character the tables lack stay.
TEST(ScriptConversion, LengthsKeptAndUnknownCharactersStay)
{
    const std::u16string text = u"䑽姜\n姜A\uE000\U00030000，术\n";
    const std::u16string want = u"䑽姜\n薑A\uE000\U00030000，朮\n";
    for (const auto &[name, converter] : Converters()) {
        const std::u16string got = converter.toTraditional(text);
        EXPECT_TRUE(got == want) << name << ": " << morvasti::Utf8FromUtf16(got);
        EXPECT_TRUE(converter.toSimplified(u"乾A\uE000\n") == u"干A\uE000\n") << name;
    }
}

} // namespace
