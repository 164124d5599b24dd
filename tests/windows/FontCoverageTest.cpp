// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// The fonts a reader of the Windows build sees, run under Wine (or on Windows): the window's
// faces 宋体 and 微软雅黑 are used where the system has them and replaced as on Linux where it
// has not, and every character of both texts, the category names and the status bar has a
// glyph in the font it is shown in, so none is drawn as a box.

#include "Application.h"
#include "Core.h"
#include "Strings.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>

namespace {

struct FontCase
{
    const char *what;
    const char *face;
    const char *replacement;
    int pixelHeight;
    QString (*text)();
};

QString Introduction() { return QString::fromUtf8(morvasti::IntroductionText()); }
QString Verse() { return QString::fromUtf8(morvasti::VerseText()); }
QString CategoryNames()
{
    QString names;
    for (const auto &row : morvasti::kCategoryTable)
        names += platform::ToQString(row.name);
    return names;
}
QString StatusBar() { return platform::ToQString(morvasti::StatusBarText()); }

// The faces and pixel heights of the window's definition, with the text each shows.
const FontCase kCases[] = {
    {"introduction", "宋体", "Noto Serif CJK SC", 16, Introduction},
    {"verse", "微软雅黑", "Noto Sans CJK SC", 16, Verse},
    {"categories", "微软雅黑", "Noto Sans CJK SC", 19, CategoryNames},
    {"status_bar", "宋体", "Noto Serif CJK SC", 13, StatusBar},
};

class FontCoverage : public testing::TestWithParam<FontCase>
{
};

TEST_P(FontCoverage, FaceOrItsReplacementDrawsEveryCharacter)
{
    const FontCase &c = GetParam();
    const QString face = QString::fromUtf8(c.face);
    QFont font(face);
    font.setPixelSize(c.pixelHeight);
    const QString used = QFontInfo(font).family();
    const bool installed = QFontDatabase::families().contains(face, Qt::CaseInsensitive);
    std::cout << c.face << " " << c.pixelHeight << " px: " << (installed ? "installed" : "missing")
              << ", drawn with " << used.toStdString() << std::endl;
    if (installed)
        EXPECT_EQ(used.toStdString(), face.toStdString());
    else
        EXPECT_EQ(used.toStdString(), c.replacement);

    const QFontMetrics metrics(font);
    const QString text = c.text();
    ASSERT_FALSE(text.isEmpty());
    QStringList missing;
    int checked = 0;
    for (const char32_t ch : text.toUcs4()) {
        if (ch < 0x20 || ch == 0x7f)
            continue;
        ++checked;
        if (!metrics.inFontUcs4(ch) && missing.size() < 20)
            missing << QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0')).toUpper();
    }
    EXPECT_TRUE(missing.isEmpty()) << c.what << ": no glyph for " << missing.join(' ').toStdString()
                                   << " (of " << checked << " characters)";
}

INSTANTIATE_TEST_SUITE_P(Window, FontCoverage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FontCase> &info) {
                             return std::string(info.param.what);
                         });

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::SubstituteMissingFonts();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
