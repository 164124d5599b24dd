// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Core.h"
#include "SiteSettings.h"

#include <gtest/gtest.h>

using namespace morvasti;

TEST(Compose, CaptionIsTitleThenVersion)
{
    // The version text of this build, as the root CMakeLists hands it to the tests.
    EXPECT_EQ(kVersionText, u"" MORVASTI_TEST_VERSION);
    EXPECT_EQ(ComposeCaption(u"" MORVASTI_TEST_VERSION), u"中医Morvasti" MORVASTI_TEST_VERSION);
    EXPECT_EQ(ComposeCaption(u""), kProductTitle);
    for (std::u16string_view version : {u"", u"1", u"" MORVASTI_TEST_VERSION, u"a b&c", u"版本 二"})
        EXPECT_EQ(ComposeCaption(version).size(), kProductTitle.size() + version.size());
}

TEST(Compose, LinkTableRows)
{
    struct Row
    {
        int row;
        std::u16string_view control, caption, pathAndQuery;
        Site site;
    };
    const Row rows[] = {
        {1, u"Button2", u"软件更新", u"/?qq=", Site::Home},
        {2, u"Label1", u"Quenlora", u"/?qq=", Site::First},
        {3, u"Label2", u"Vintresk", u"/?qq=", Site::Second},
        {4, u"Label3", u"更多的中医软件  ", u"/Class.asp?ID=184&qq=", Site::First},
    };
    for (const auto &r : rows) {
        const auto &target = LinkTargetRow(r.row);
        EXPECT_EQ(target.control, r.control);
        EXPECT_EQ(target.caption, r.caption);
        EXPECT_EQ(target.pathAndQuery, r.pathAndQuery);
        EXPECT_EQ(target.site, r.site);
    }
    EXPECT_THROW(LinkTargetRow(0), std::out_of_range);
    EXPECT_THROW(LinkTargetRow(5), std::out_of_range);
}

TEST(Compose, AddressesAreConcatenatedUnchanged)
{
    const std::u16string home{settings::kHomeSite}, first{settings::kFirstSite},
        second{settings::kSecondSite};
    struct Case
    {
        int row;
        std::u16string_view identifier, version;
        std::u16string expected;
    };
    const Case cases[] = {
        {1, kProductIdentifier, kVersionText, u"http://" + home + u"/?qq=Selvorin" MORVASTI_TEST_VERSION},
        {2, kProductIdentifier, kVersionText, u"http://" + first + u"/?qq=Selvorin" MORVASTI_TEST_VERSION},
        {3, kProductIdentifier, kVersionText, u"http://" + second + u"/?qq=Selvorin" MORVASTI_TEST_VERSION},
        {4, kProductIdentifier, kVersionText,
         u"http://" + first + u"/Class.asp?ID=184&qq=Selvorin" MORVASTI_TEST_VERSION},
        {1, kProductIdentifier, u"", u"http://" + home + u"/?qq=Selvorin"},
        {2, kProductIdentifier, u" 1 & 2 ", u"http://" + first + u"/?qq=Selvorin 1 & 2 "},
        {4, u"", u"", u"http://" + first + u"/Class.asp?ID=184&qq="},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComposeLinkAddress(LinkTargetRow(c.row), c.identifier, c.version), c.expected);
}

TEST(Compose, StatusBarText)
{
    std::u16string expected{settings::kSiteName};
    expected += u" " + std::u16string(settings::kHomeSite) + u" 值得关注  中医QQ群 ";
    expected += std::u16string(settings::kGroupNumber) + u"  暗号:" + std::u16string(settings::kJoinCode);
    EXPECT_EQ(StatusBarText(), expected);
    EXPECT_EQ(settings::kGroupNumber.size(), 8u);
    EXPECT_EQ(settings::kJoinCode.size(), 5u);
}
