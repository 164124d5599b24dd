// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "WindowTestMain.h"

#include "TextFit.h"

#include "CaptionBar.h"
#include "SkinFrame.h"

#include "Core.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPointer>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>

#include <stdexcept>

using namespace platform;

namespace {

// Line number (0-based) of each heading in the carried verse text, from the text itself.
QList<int> HeadingLines()
{
    QList<int> lines;
    const QStringList all = LinesOfUtf8(morvasti::VerseText());
    for (int i = 0; i < all.size(); ++i)
        if (all[i].startsWith(QLatin1String(">>>>>>")))
            lines << i;
    return lines;
}

} // namespace

class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void layout_data();
    void layout();
    void windowSettings();
    void placeInArea_data();
    void placeInArea();
    void placeBesideOthers_data();
    void placeBesideOthers();
    void fitClientSize_data();
    void fitClientSize();
    void fitsALowerAreaAndBack();
    void fontsHaveEveryGlyph_data();
    void fontsHaveEveryGlyph();
    void carriedLinesShowAsTheirLines();
    void panesFilledBeforeTheyArePlacedOpenAtTheTop_data();
    void panesFilledBeforeTheyArePlacedOpenAtTheTop();
    void captionAndVersion();
    void links_data();
    void links();
    void onlyWebAddressesReachTheBrowser_data();
    void onlyWebAddressesReachTheBrowser();
    void jumpToCategory_data();
    void jumpToCategory();
    void secondArrowKeyMovesTheCaret();
    void deletedHeadingShowsNotFound();
    void noSelectionDoesNothing();
    void exceptionInHandlerIsShown();
    void messageBoxSitsOnItsWindow_data();
    void messageBoxSitsOnItsWindow();
    void closingEndsTheLoop_data();
    void closingEndsTheLoop();

private:
    void ClickRow(int row);
    UrlCatcher *m_urls = nullptr;
    QStringList m_verseLines;
};

void WindowTest::initTestCase()
{
    m_urls = new UrlCatcher;
    m_urls->setParent(this);
    m_verseLines = LinesOfUtf8(morvasti::VerseText());
    QVERIFY(Form1);
    QVERIFY(ShowActiveForm1());
}

void WindowTest::cleanup()
{
    QVERIFY(RestoreForm1());
}

void WindowTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("caption");

    const QString song = QStringLiteral("宋体"), yahei = QStringLiteral("微软雅黑");
    // Labels size themselves to their captions: a width and height of 0 means "as the caption".
    const struct
    {
        const char *name, *cls, *parent;
        QRect rect;
        QString face;
        int pixels;
        QString caption;
    } rows[] = {
        {"Label1", "platform::TLabel", "Form1", {16, 557, 0, 0}, song, 13, "Quenlora"},
        {"Label2", "platform::TLabel", "Form1", {120, 557, 0, 0}, song, 13, "Vintresk"},
        {"Image1", "platform::TImage", "Form1", {0, 0, 566, 72}, song, 13, ""},
        {"Label3", "platform::TLabel", "Form1", {224, 557, 0, 0}, song, 13, "更多的中医软件  "},
        {"StatusBar1", "platform::TStatusBar", "Form1", {0, 579, 566, 19}, song, 13, ""},
        {"Button1", "platform::TButton", "Form1", {483, 548, 75, 25}, song, 13, "退出"},
        {"Edit_SoftVer", "platform::TEdit", "Form1", {321, 552, 121, 21}, song, 13, MORVASTI_TEST_VERSION},
        {"Button2", "platform::TButton", "Form1", {391, 548, 75, 25}, song, 13, "软件更新"},
        {"PageControl1", "platform::TPageControl", "Form1", {0, 72, 566, 473}, song, 13, ""},
        {"TabSheet1", "platform::TTabSheet", "PageControl1", {4, 28, 558, 441}, song, 13, "Morvasti"},
        {"Memo1", "platform::TMemo", "TabSheet1", {0, 0, 558, 441}, song, 16, ""},
        {"TabSheet2", "platform::TTabSheet", "PageControl1", {4, 28, 558, 441}, song, 13, "Morvasti原文"},
        {"GroupBox1", "platform::TGroupBox", "TabSheet2", {0, 0, 185, 441}, song, 13, ""},
        {"ListBox1", "platform::TListBox", "GroupBox1", {2, 15, 181, 424}, yahei, 19, ""},
        {"GroupBox2", "platform::TGroupBox", "TabSheet2", {185, 0, 373, 441}, song, 13, ""},
        {"Memo2", "platform::TMemo", "GroupBox2", {2, 15, 369, 424}, yahei, 16, ""},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.name << r.cls << r.parent << r.rect << r.face << r.pixels
                              << r.caption;
}

void WindowTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, rect);
    QFETCH(QString, face);
    QFETCH(int, pixelSize);
    QFETCH(QString, caption);

    auto *control = Form1->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    QRect actual = control->geometry();
    if (control->parentWidget() == Form1)
        actual.translate(-Form1->ClientRect().topLeft());
    if (rect.size().isEmpty())
        rect.setSize(control->sizeHint());
    QCOMPARE(actual, rect);
    QCOMPARE(control->font().families().value(0), face);
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(TagOf(control), 0);

    QString text;
    if (auto *label = qobject_cast<QLabel *>(control))
        text = label->text();
    else if (auto *button = qobject_cast<QPushButton *>(control))
        text = button->text();
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        text = edit->text();
    else if (auto *sheet = qobject_cast<TTabSheet *>(control))
        text = sheet->Caption();
    QCOMPARE(text, caption);
    if (auto *label = qobject_cast<TLabel *>(control))
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
}

void WindowTest::windowSettings()
{
    QCOMPARE(Form1->ClientSize(), QSize(566, 598));
    QCOMPARE(Form1->ClientRect().size(), QSize(566, 598));
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    const Qt::WindowFlags flags = Form1->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));

    QCOMPARE(Form1->PageControl1->ActivePage(), Form1->TabSheet2);
    QCOMPARE(Form1->PageControl1->TabBar()->count(), 2);
    QVERIFY(!Form1->Edit_SoftVer->isVisible());
    QCOMPARE(Form1->ListBox1->Items().size(), 20);
    for (int row = 0; row < 20; ++row)
        QCOMPARE(Form1->ListBox1->Items().at(row), ToQString(morvasti::kCategoryTable[row].name));
    QCOMPARE(Form1->ListBox1->visualItemRect(Form1->ListBox1->item(0)).height(), 25);
    QCOMPARE(Form1->StatusBar1->PanelCount(), 1);
    QCOMPARE(Form1->StatusBar1->Panel(0)->text(), ToQString(morvasti::StatusBarText()));
    QCOMPARE(Form1->Memo1->Text(), ToQString(morvasti::WholeTextFromLines(morvasti::IntroductionText())));
    QCOMPARE(Form1->Memo2->Text(), ToQString(morvasti::WholeTextFromLines(morvasti::VerseText())));
    // The banner shows its picture (opaque, and as large as the control at 100 %) unchanged.
    const QImage banner(QStringLiteral(":/images/banner.png"));
    QCOMPARE(banner.size(), Form1->Image1->size());
    QCOMPARE(Form1->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32),
             banner.convertToFormat(QImage::Format_RGB32));

    // Focus starts on the exit button: the first control in tab order that can take it.
    QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    const QList<QWidget *> expectedOrder{Form1->Button1, Form1->Button2,
                                         Form1->PageControl1->TabBar(), Form1->ListBox1,
                                         Form1->Memo2};
    QWidget *w = Form1->Button1;
    for (QWidget *expected : expectedOrder) {
        QCOMPARE(w, expected);
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
    }

    // Centred on the available area of the screen.
    const QRect available = Form1->screen()->availableGeometry();
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, Form1->frameSize(), available);
    QCOMPARE(Form1->frameGeometry().topLeft(), centred.topLeft());
}

void WindowTest::placeInArea_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("fits: centred") << QSize(574, 636) << QRect(0, 0, 1280, 900) << QPoint(353, 132);
    QTest::newRow("fits exactly") << QSize(800, 600) << QRect(0, 0, 800, 600) << QPoint(0, 0);
    QTest::newRow("too high: top edge, centred across")
        << QSize(574, 636) << QRect(0, 0, 800, 600) << QPoint(113, 0);
    QTest::newRow("too wide: left edge, centred down")
        << QSize(900, 500) << QRect(0, 0, 800, 600) << QPoint(0, 50);
    QTest::newRow("too big both ways, area below a panel")
        << QSize(1436, 795) << QRect(0, 32, 1366, 736) << QPoint(0, 32);
    QTest::newRow("second screen") << QSize(574, 636) << QRect(1280, 0, 800, 600) << QPoint(1393, 0);
}

void WindowTest::placeInArea()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);
    QCOMPARE(PlaceInArea(frame, area), expected);
}

void WindowTest::placeBesideOthers_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QList<QRect>>("others");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");
    const QRect owner(400, 200, 600, 640);
    const QRect wide(0, 0, 1920, 1040);
    const QSize size(420, 300); // the size placed in every row
    QTest::newRow("alone: right, centred") << owner << QList<QRect>{} << wide << QPoint(1008, 370);
    QTest::newRow("right taken: left, centred")
        << QRect(600, 200, 600, 640) << QList<QRect>{QRect(1208, 300, 500, 500)} << wide
        << QPoint(172, 370);
    QTest::newRow("right taken, no room left: under the other")
        << QRect(100, 200, 600, 640) << QList<QRect>{QRect(708, 200, 420, 300)} << wide
        << QPoint(708, 508);
    QTest::newRow("right and below taken: above the other")
        << QRect(100, 200, 600, 640) << QList<QRect>{QRect(708, 420, 420, 600)} << wide
        << QPoint(708, 112);
    // No room beside the main window (centred on 1280 x 1024, as at 100 %): the right, against
    // the screen's edge; one above the other there, else the later one beside the earlier one.
    const QRect centred(353, 194, 574, 636);
    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("no room beside: the right, at the screen's edge")
        << centred << QList<QRect>{} << screen << QPoint(860, 362);
    QTest::newRow("no room beside, one there: below it")
        << centred << QList<QRect>{QRect(860, 362, 420, 300)} << screen << QPoint(860, 670);
    QTest::newRow("no room beside, one there low: above it")
        << centred << QList<QRect>{QRect(860, 600, 420, 300)} << screen << QPoint(860, 292);
    QTest::newRow("no room beside, the right side full: beside the earlier one")
        << centred << QList<QRect>{QRect(860, 100, 420, 800)} << screen << QPoint(432, 362);
    QTest::newRow("more room left: the left, at the screen's edge")
        << QRect(420, 194, 574, 636) << QList<QRect>{} << screen << QPoint(0, 362);
    QTest::newRow("no room beside the owner or the other: beside the other, over the owner")
        << QRect(100, 0, 600, 600) << QList<QRect>{QRect(708, 0, 420, 600)} << QRect(0, 0, 1200, 600)
        << QPoint(280, 150);
    QTest::newRow("no room right: the right, at the screen's edge")
        << QRect(0, 0, 700, 600) << QList<QRect>{} << QRect(0, 0, 800, 600) << QPoint(380, 150);
    QTest::newRow("no room anywhere: where it covers least of the other")
        << QRect(0, 0, 800, 600) << QList<QRect>{QRect(380, 150, 420, 300)} << QRect(0, 0, 800, 600)
        << QPoint(0, 300);
    QTest::newRow("no room for two side by side: over the other's edge, not the whole of it")
        << QRect(193, 0, 574, 540) << QList<QRect>{QRect(400, 0, 560, 540)} << QRect(0, 0, 960, 540)
        << QPoint(0, 120);
}

// The find and recitation windows stand beside the main window and beside each other, never over
// one another while the screen has room.
void WindowTest::placeBesideOthers()
{
    QFETCH(QRect, owner);
    QFETCH(QList<QRect>, others);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);
    QCOMPARE(PlaceBeside(QSize(420, 300), owner, others, area), expected);
}

void WindowTest::fitClientSize_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("expected");
    // The main window's client size and minimum, with a frame of 38 px in height and 8 in width.
    QTest::newRow("fits: the definition's") << QSize(1280, 1024) << QSize(566, 598);
    QTest::newRow("fits exactly") << QSize(574, 636) << QSize(566, 598);
    QTest::newRow("800 x 600: lower") << QSize(800, 600) << QSize(566, 562);
    QTest::newRow("1280 x 1024 at 200 %") << QSize(640, 512) << QSize(566, 474);
    QTest::newRow("narrower and lower") << QSize(533, 400) << QSize(525, 362);
    QTest::newRow("smaller than the minimum: the minimum") << QSize(400, 300) << QSize(512, 300);
}

void WindowTest::fitClientSize()
{
    QFETCH(QSize, area);
    QFETCH(QSize, expected);
    QCOMPARE(FitClientSize(QSize(566, 598), QSize(512, 300), QMargins(4, 30, 4, 8), area), expected);
}

// A lower area (a panel added, another screen) and the screen's own again: the pages give the
// room and the row below them follows the bottom edge, then all is as the definition has it.
void WindowTest::fitsALowerAreaAndBack()
{
    const QSize full = Form1->size();
    const auto inClient = [](QWidget *w) { return w->geometry().translated(-Form1->ClientRect().topLeft()); };
    Form1->FitArea(QRect(0, 0, 800, 500));
    QCOMPARE(OnScreen(Form1).size(), QSize(full.width(), 500));
    const int less = full.height() - 500;
    QCOMPARE(inClient(Form1->Button1), QRect(483, 548 - less, 75, 25));
    QCOMPARE(inClient(Form1->Label1).topLeft(), QPoint(16, 557 - less));
    QCOMPARE(inClient(Form1->PageControl1), QRect(0, 72, 566, 473 - less));
    QCOMPARE(inClient(Form1->StatusBar1), QRect(0, 579 - less, 566, 19));
    Form1->FitArea(QRect(0, 0, 520, 1000));
    QCOMPARE(OnScreen(Form1).size(), QSize(520, full.height()));
    QCOMPARE(inClient(Form1->Button1), QRect(483 - (full.width() - 520), 548, 75, 25));
    Form1->FitArea(Form1->screen()->availableGeometry());
    QCOMPARE(Form1->size(), full);
    QCOMPARE(inClient(Form1->Button1), QRect(483, 548, 75, 25));
    QCOMPARE(inClient(Form1->PageControl1), QRect(0, 72, 566, 473));
}

void WindowTest::fontsHaveEveryGlyph_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("family");
    QTest::newRow("Memo1") << "Memo1" << "Noto Serif CJK SC";
    QTest::newRow("Memo2") << "Memo2" << "Noto Sans CJK SC";
    QTest::newRow("ListBox1") << "ListBox1" << "Noto Sans CJK SC";
}

void WindowTest::fontsHaveEveryGlyph()
{
    QFETCH(QString, pane);
    QFETCH(QString, family);
    auto *widget = Form1->findChild<QWidget *>(pane);
    QVERIFY(widget);
    QCOMPARE(QFontInfo(widget->font()).family(), family);
    const QRawFont raw = QRawFont::fromFont(widget->font());
    QVERIFY(raw.isValid());
    QString text;
    if (auto *memo = qobject_cast<TMemo *>(widget))
        text = memo->toPlainText();
    else
        text = Form1->ListBox1->Items().join(QString());
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\n')
            continue;
        if (!raw.supportsCharacter(c))
            QFAIL(qPrintable(QStringLiteral("no glyph for U+%1 in %2").arg(uint(c), 4, 16, QLatin1Char('0')).arg(pane)));
    }
}

void WindowTest::carriedLinesShowAsTheirLines()
{
    const QStringList wrapped = CarriedTextThatWraps(Form1);
    QVERIFY2(wrapped.isEmpty(), qPrintable(wrapped.join(QLatin1Char('\n'))));
}

void WindowTest::panesFilledBeforeTheyArePlacedOpenAtTheTop_data()
{
    QTest::addColumn<bool>("verse");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("verse, the definition's font") << true << QStringLiteral("微软雅黑") << 16;
    QTest::newRow("introduction, the definition's font") << false << QStringLiteral("宋体") << 16;
    QTest::newRow("verse, large") << true << QStringLiteral("微软雅黑") << 40;
}

// A pane made, given its font and filled before it is placed, as the window's definition makes
// its panes, opens with the first line of its text on top once shown at its size: the text was
// not laid out (and kept in view) at the stand-in size of a control not yet placed, where the
// long first lines wrap.
void WindowTest::panesFilledBeforeTheyArePlacedOpenAtTheTop()
{
    QFETCH(bool, verse);
    QFETCH(QString, face);
    QFETCH(int, pixelSize);
    QWidget host;
    host.resize(400, 460);
    auto *pane = new TMemo(&host);
    QFont font(face);
    font.setPixelSize(pixelSize);
    pane->setFont(font);
    pane->setGeometry(2, 15, 369, 424);
    pane->SetLinesText(LinesTextOfUtf8(verse ? morvasti::VerseText() : morvasti::IntroductionText()));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(pane->verticalScrollBar()->value(), 0);
    const QTextCursor start(pane->document());
    QCOMPARE(pane->cursorForPosition(QPoint(1, 1)).blockNumber(), 0);
    QVERIFY2(pane->cursorRect(start).top() >= 0, "the first line starts above the pane");
}

void WindowTest::captionAndVersion()
{
    QCOMPARE(Form1->windowTitle(), QStringLiteral("中医Morvasti" MORVASTI_TEST_VERSION));
    QCOMPARE(ExeFileName, QStringLiteral("Selvorin"));

    // The version is read afresh: changing the hidden edit changes every address together.
    m_urls->urls.clear();
    Form1->Edit_SoftVer->setText(QStringLiteral("2.5"));
    Form1->Button2Click(Form1->Button2);
    Form1->Label1Click(Form1->Label1);
    Form1->Label2Click(Form1->Label2);
    Form1->Label3Click(Form1->Label3);
    Form1->Edit_SoftVer->setText(QStringLiteral(MORVASTI_TEST_VERSION));
    QCOMPARE(m_urls->urls.size(), 4);
    for (const QUrl &url : m_urls->urls)
        QVERIFY2(url.toString().endsWith(QLatin1String("qq=Selvorin2.5")), qPrintable(url.toString()));
}

void WindowTest::links_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("row");
    QTest::newRow("Button2") << "Button2" << 1;
    QTest::newRow("Label1") << "Label1" << 2;
    QTest::newRow("Label2") << "Label2" << 3;
    QTest::newRow("Label3") << "Label3" << 4;
}

void WindowTest::links()
{
    QFETCH(QString, control);
    QFETCH(int, row);
    m_urls->urls.clear();
    auto *widget = Form1->findChild<QWidget *>(control);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    const QString expected = ToQString(morvasti::ComposeLinkAddress(
        morvasti::LinkTargetRow(row), morvasti::kProductIdentifier, morvasti::kVersionText));
    QCOMPARE(m_urls->urls.size(), 1);
    QCOMPARE(m_urls->urls.first().toString(QUrl::FullyEncoded), QUrl(expected).toString(QUrl::FullyEncoded));
    QVERIFY(expected.contains(QLatin1String("qq=Selvorin" MORVASTI_TEST_VERSION)));
}

void WindowTest::onlyWebAddressesReachTheBrowser_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("handedOn");
    QTest::newRow("http") << "http://quenlora.example.org/?qq=a" << true;
    QTest::newRow("https") << "https://quenlora.example.org/" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("no scheme") << "quenlora.example.org" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("command") << "http://$(touch /tmp/x)" << false;
    QTest::newRow("empty") << "" << false;
}

void WindowTest::onlyWebAddressesReachTheBrowser()
{
    QFETCH(QString, address);
    QFETCH(bool, handedOn);
    m_urls->urls.clear();
    const long result = ShellExecuteW(Form1, QString(), address, QString(), QString(), SW_SHOWNORMAL);
    QCOMPARE(result > 32, handedOn);
    QCOMPARE(m_urls->urls.size(), handedOn ? 1 : 0);
}

void WindowTest::ClickRow(int row)
{
    TListBox *list = Form1->ListBox1;
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void WindowTest::jumpToCategory_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byKeyboard");
    for (int row = 0; row < 20; ++row) {
        QTest::addRow("mouse %d", row) << row << false;
        QTest::addRow("keyboard %d", row) << row << true;
    }
    QTest::addRow("mouse on the selected item") << -1 << false;
}

void WindowTest::jumpToCategory()
{
    QFETCH(int, row);
    QFETCH(bool, byKeyboard);
    TListBox *list = Form1->ListBox1;
    TMemo *memo = Form1->Memo2;
    const bool reclick = row < 0;
    if (reclick) {
        row = 7;
        ClickRow(row);
        memo->SetSelStart(0);
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    }

    // Start from somewhere else in the pane, with the list focused.
    memo->SetSelStart(0);
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum() / 2);
    list->setFocus();
    if (byKeyboard) {
        list->SetItemIndex(row == 0 ? 1 : row - 1);
        QTest::keyClick(list, row == 0 ? Qt::Key_Up : Qt::Key_Down);
    } else {
        ClickRow(row);
    }

    const int heading = HeadingLines().at(row);
    const auto span = morvasti::LocateCategory(View(memo->Text()), View(list->Items().at(row)));
    QVERIFY(span.found);
    QCOMPARE(list->ItemIndex(), row);
    QCOMPARE(TopVisibleLine(memo), heading);
    QCOMPARE(memo->SelStart(), span.start);
    QCOMPARE(memo->SelLength(), span.length);
    QCOMPARE(memo->textCursor().position(), memo->textCursor().selectionEnd());
    QCOMPARE(memo->textCursor().selectedText(), list->Items().at(row));
    QCOMPARE(QApplication::focusWidget(), memo);
    if (row == 0)
        QCOMPARE(span.start, 8);
}

void WindowTest::secondArrowKeyMovesTheCaret()
{
    TListBox *list = Form1->ListBox1;
    TMemo *memo = Form1->Memo2;
    list->setFocus();
    list->SetItemIndex(2);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), memo);
    const int block = memo->textCursor().blockNumber();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(list->ItemIndex(), 3);
    QCOMPARE(memo->textCursor().blockNumber(), block + 1);
}

void WindowTest::deletedHeadingShowsNotFound()
{
    TListBox *list = Form1->ListBox1;
    TMemo *memo = Form1->Memo2;
    const int row = 4;
    // The reader deletes the heading line of the fifth category.
    QTextCursor cursor(memo->document()->findBlockByNumber(HeadingLines().at(row)));
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.removeSelectedText();
    memo->SetSelStart(100);
    memo->verticalScrollBar()->setValue(7);
    list->SetItemIndex(0);
    list->setFocus();
    const int scroll = memo->verticalScrollBar()->value();
    const int selStart = memo->SelStart();

    QString title;
    const QString text = TextOfModalBox([&] { ClickRow(row); }, &title);
    QCOMPARE(text, QStringLiteral("找不到"));
    QCOMPARE(title, Application->Title());
    QCOMPARE(list->ItemIndex(), row);
    QCOMPARE(memo->verticalScrollBar()->value(), scroll);
    QCOMPARE(memo->SelStart(), selStart);
    QCOMPARE(memo->SelLength(), 0);
    QCOMPARE(Form1->focusWidget(), list);

    // Another category still jumps.
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    ClickRow(row + 1);
    QCOMPARE(QApplication::focusWidget(), memo);
    memo->SetLines(m_verseLines);
}

void WindowTest::noSelectionDoesNothing()
{
    TListBox *list = Form1->ListBox1;
    list->setCurrentRow(-1);
    const QString before = Form1->Memo2->Text();
    const QString text = TextOfModalBox([&] { Form1->ListBox1Click(list); });
    QVERIFY(text.isEmpty());
    QCOMPARE(Form1->Memo2->Text(), before);
}

void WindowTest::exceptionInHandlerIsShown()
{
    const QString text = TextOfModalBox([] {
        Application->HandleEvent([] { throw std::runtime_error("链接表没有第九行"); });
    });
    QCOMPARE(text, QStringLiteral("链接表没有第九行"));
    // The program goes on: the window still answers.
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    ClickRow(2);
    QCOMPARE(Form1->ListBox1->ItemIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), Form1->Memo2);
}

void WindowTest::messageBoxSitsOnItsWindow_data()
{
    QTest::addColumn<bool>("notFound");
    QTest::addColumn<int>("key");
    QTest::newRow("找不到, Enter") << true << int(Qt::Key_Return);
    QTest::newRow("找不到, Esc") << true << int(Qt::Key_Escape);
    QTest::newRow("error text, Enter") << false << int(Qt::Key_Enter);
    QTest::newRow("error text, Esc") << false << int(Qt::Key_Escape);
}

// Whatever window is active, a box belongs to the main window, sits centred on it, shows its
// whole title beside the close button and one plain button in the desktop's words; the key
// closes it.
void WindowTest::messageBoxSitsOnItsWindow()
{
    QFETCH(bool, notFound);
    QFETCH(int, key);
    Form1->move(40, 30);
    QWidget other;
    other.setWindowTitle(QStringLiteral("另一个窗口"));
    other.setGeometry(700, 500, 200, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();

    QPointer<QMessageBox> seen;
    QString failure = QStringLiteral("no box opened");
    bool closed = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (seen == box) // the key was sent and the box is still there
            return;
        seen = box;
        poll.stop();
        const QRect frame = box->frameGeometry(), owner = Form1->frameGeometry();
        const QPoint offset = frame.center() - owner.center();
        const auto buttons = box->buttons();
        auto *caption = skin::CaptionBarOf(box);
        if (box->parentWidget() != Form1)
            failure = QStringLiteral("the box does not belong to the main window");
        else if (qAbs(offset.x()) > 1 || qAbs(offset.y()) > 1)
            failure = QStringLiteral("box centred %1,%2 off the window's centre")
                          .arg(offset.x()).arg(offset.y());
        else if (buttons.size() != 1 || buttons[0]->text() != QStringLiteral("确定") ||
                 !buttons[0]->icon().isNull())
            failure = QStringLiteral("the box's buttons are not one plain 确定");
        else if (box->windowTitle() != Application->Title())
            failure = QStringLiteral("title '%1'").arg(box->windowTitle());
        else if (!caption)
            failure = QStringLiteral("the box has no caption bar of the skin");
        else if (QFontMetricsF(caption->TitleFont()).horizontalAdvance(box->windowTitle()) >
                 caption->TitleRect().width())
            failure = QStringLiteral("the title is cut short: %1 px for it")
                          .arg(caption->TitleRect().width());
        else
            failure.clear();
        QTest::keyClick(box, Qt::Key(key));
        QTimer::singleShot(0, this, [&] { closed = !QApplication::activeModalWidget(); });
    });
    poll.start();
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    guard.start(5000);

    if (notFound) {
        Form1->Memo2->SetLines({QStringLiteral("没有标题的文字")});
        ClickRow(3);
        Form1->Memo2->SetLines(m_verseLines);
    } else {
        Application->HandleEvent([] { throw std::runtime_error("意外的错误"); });
    }
    QTRY_VERIFY(closed || !guard.isActive());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(guard.isActive(), "the key did not close the box");
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void WindowTest::closingEndsTheLoop_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("exit button") << true;
    QTest::newRow("close box") << false;
}

void WindowTest::closingEndsTheLoop()
{
    QFETCH(bool, byButton);
    auto *form = new TForm1;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->FormCreate(form);
    Form1->hide();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTimer::singleShot(0, form, [form, byButton] {
        if (byButton)
            QTest::mouseClick(form->Button1, Qt::LeftButton);
        else
            form->windowHandle()->close();
    });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QApplication::exit(99); });
    guard.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    ::Form1 = qobject_cast<TForm1 *>(Application->MainForm());
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

MORVASTI_WINDOW_TEST_MAIN(WindowTest)

#include "WindowTest.moc"
