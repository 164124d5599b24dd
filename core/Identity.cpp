// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Identity.h"

#include "SiteSettings.h"

#include <stdexcept>

namespace morvasti {

std::u16string_view SiteHost(Site site)
{
    switch (site) {
    case Site::Home:
        return settings::kHomeSite;
    case Site::First:
        return settings::kFirstSite;
    case Site::Second:
        return settings::kSecondSite;
    }
    return {};
}

const LinkTarget &LinkTargetRow(int row)
{
    if (row < 1 || row > static_cast<int>(kLinkTargets.size()))
        throw std::out_of_range("link target row out of range");
    return kLinkTargets[static_cast<std::size_t>(row - 1)];
}

std::u16string ComposeCaption(std::u16string_view version)
{
    std::u16string caption{kProductTitle};
    caption += version;
    return caption;
}

std::u16string ComposeLinkAddress(const LinkTarget &target, std::u16string_view identifier,
                                  std::u16string_view version)
{
    std::u16string address = u"http://";
    address += SiteHost(target.site);
    address += target.pathAndQuery;
    address += identifier;
    address += version;
    return address;
}

std::u16string StatusBarText()
{
    std::u16string text{settings::kSiteName};
    text += u' ';
    text += settings::kHomeSite;
    text += u" 值得关注  中医QQ群 ";
    text += settings::kGroupNumber;
    text += u"  暗号:";
    text += settings::kJoinCode;
    return text;
}

} // namespace morvasti
