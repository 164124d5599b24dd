// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Version.h"

#include <array>
#include <string>
#include <string_view>

namespace morvasti {

inline constexpr std::u16string_view kProductTitle = u"中医Morvasti";
inline constexpr std::u16string_view kProductIdentifier = u"Selvorin";
// kVersionText (Version.h, made from the root CMakeLists): the version text as the window
// carries it; the window reads its own copy afresh at each use.

enum class Site
{
    Home,
    First,
    Second,
};

// The host of a site, fixed when the program is built.
std::u16string_view SiteHost(Site site);

struct LinkTarget
{
    std::u16string_view control;
    std::u16string_view caption;
    Site site;
    std::u16string_view pathAndQuery;
};

// Rows 1 to 4 of the link target table, at indices 0 to 3.
inline constexpr std::array<LinkTarget, 4> kLinkTargets{{
    {u"Button2", u"软件更新", Site::Home, u"/?qq="},
    {u"Label1", u"Quenlora", Site::First, u"/?qq="},
    {u"Label2", u"Vintresk", Site::Second, u"/?qq="},
    {u"Label3", u"更多的中医软件  ", Site::First, u"/Class.asp?ID=184&qq="},
}};

// Row 1 to 4 of the link target table.
const LinkTarget &LinkTargetRow(int row);

// The product title directly followed by the version text.
std::u16string ComposeCaption(std::u16string_view version);

// "http://" host path-and-query identifier version, with nothing between the pieces and nothing
// escaped, trimmed or checked.
std::u16string ComposeLinkAddress(const LinkTarget &target, std::u16string_view identifier,
                                  std::u16string_view version);

// The status bar's one panel: site name, home host, the group notice and its join code.
std::u16string StatusBarText();

} // namespace morvasti
