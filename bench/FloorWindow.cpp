// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The floor for the reader's start-up: the reader's window, control for control, built directly
// from plain Qt widgets, with no layer and no skin, ending after its first frame. The same
// banner and icon from the same resources, both panes with the carried texts, the same faces
// (the Windows names substituted as the application object does) and pixel sizes, the list of
// the twenty categories with its row height, the three link labels, the two buttons, the hidden
// version field, the two pages and the status bar with its text, at the definition's places.
// What the reader pays above this is what its layer and skin cost.
#include "FirstFrame.h"

#include "Core.h"

#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace {

QString FromUtf16(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

// The carried text as one plain text: its lines joined by LF, without the last line's end.
QString PlainText(std::string_view utf8)
{
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QFont Face(const char *family, int pixels)
{
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixels);
    return font;
}

QPlainTextEdit *Pane(QWidget *parent, const QRect &geometry, const QFont &font, std::string_view text)
{
    auto *pane = new QPlainTextEdit(parent);
    pane->setGeometry(geometry);
    pane->setFont(font);
    pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pane->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setPlainText(PlainText(text));
    return pane;
}

QLabel *Link(QWidget *parent, int x, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setCursor(Qt::PointingHandCursor);
    label->move(x, 557);
    label->resize(label->sizeHint());
    return label;
}

QPushButton *Button(QWidget *parent, int x, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setAutoDefault(true);
    button->setGeometry(x, 548, 75, 25);
    return button;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"));
    QFont::insertSubstitution(QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC"));

    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint);
    window.setFont(Face("宋体", 13));
    window.setWindowIcon(QIcon(QStringLiteral(":/images/icon32.png")));
    window.setWindowTitle(FromUtf16(morvasti::ComposeCaption(morvasti::kVersionText)));
    window.setFixedSize(566, 598);

    auto *banner = new QLabel(&window);
    banner->setGeometry(0, 0, 566, 72);
    banner->setScaledContents(true);
    banner->setPixmap(QPixmap(QStringLiteral(":/images/banner.png")));

    auto *pages = new QTabWidget(&window);
    pages->setGeometry(0, 72, 566, 473);
    auto *introduction = new QWidget;
    Pane(introduction, QRect(0, 0, 558, 441), Face("宋体", 16), morvasti::IntroductionText());
    auto *verse = new QWidget;
    auto *categoryBox = new QGroupBox(verse);
    categoryBox->setGeometry(0, 0, 185, 441);
    auto *categories = new QListWidget(categoryBox);
    categories->setGeometry(2, 15, 181, 424);
    categories->setFont(Face("微软雅黑", 19));
    categories->setUniformItemSizes(true);
    categories->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const morvasti::CategoryRow &row : morvasti::kCategoryTable)
        (new QListWidgetItem(FromUtf16(row.name), categories))->setSizeHint(QSize(0, 25));
    auto *verseBox = new QGroupBox(verse);
    verseBox->setGeometry(185, 0, 373, 441);
    Pane(verseBox, QRect(2, 15, 369, 424), Face("微软雅黑", 16), morvasti::VerseText());
    pages->addTab(introduction, QStringLiteral("Morvasti"));
    pages->addTab(verse, QStringLiteral("Morvasti原文"));
    pages->setCurrentWidget(verse);

    Link(&window, 16, QStringLiteral("Quenlora"));
    Link(&window, 120, QStringLiteral("Vintresk"));
    Link(&window, 224, QStringLiteral("更多的中医软件  "));
    Button(&window, 391, QStringLiteral("软件更新"));
    Button(&window, 483, QStringLiteral("退出"));
    auto *version = new QLineEdit(FromUtf16(morvasti::kVersionText), &window);
    version->setGeometry(321, 552, 121, 21);
    version->hide();

    auto *status = new QStatusBar(&window);
    status->setGeometry(0, 579, 566, 19);
    status->setSizeGripEnabled(false);
    auto *panel = new QLabel(FromUtf16(morvasti::StatusBarText()));
    panel->setTextFormat(Qt::PlainText);
    panel->setMinimumWidth(50);
    status->addWidget(panel, 1);

    QuitAfterFirstFrame quit(&window);
    window.show();
    return QApplication::exec();
}
