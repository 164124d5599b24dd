// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
//
// 注音 in both panes, the tooltip of a character's reading and find by pinyin, driven through
// the real window on Qt's offscreen platform.
#include "WindowTestMain.h"

#include "FindWindow.h"
#include "HitListModel.h"
#include "MarkColours.h"
#include "PaneDocument.h"
#include "PaneReadings.h"
#include "ReadingBoxes.h"

#include "Core.h"

#include <algorithm>
#include <cmath>

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>

using namespace platform;

namespace {

QTextCursor At(const TMemo *pane, int line, int column)
{
    QTextCursor cursor(pane->document()->findBlockByNumber(line));
    cursor.setPosition(cursor.position() + column);
    return cursor;
}

// The pane scrolled so that line is its first visible line, as a jump puts it.
void PutOnTop(TMemo *pane, int line)
{
    pane->ShowAtTop(pane->WholeTextPosition(At(pane, line, 0).position()), 0);
}

// The character cell of line's column as the pane shows it: from its left edge to the next
// character's (the spacing after it included), the line's height.
QRect CellOf(const TMemo *pane, int line, int column)
{
    const QRect left = pane->cursorRect(At(pane, line, column));
    QRect right = pane->cursorRect(At(pane, line, column + 1));
    // The last character of a row that wraps: as wide as it is.
    if (right.top() != left.top())
        right.moveLeft(left.left() + QFontMetrics(pane->font()).horizontalAdvance(
                                         pane->document()->findBlockByNumber(line).text().at(column)));
    return QRect(QPoint(left.left(), left.top()), QPoint(right.left() - 1, left.bottom()));
}

// Pixels of rect that are darker than the paper: ink.
int InkIn(const QImage &image, const QRect &rect)
{
    int ink = 0;
    for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y)
        for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ++ink;
    return ink;
}

// The pane's menu opened from the keyboard, its entry "注音" (with its state before) triggered.
bool TriggerReadingsEntry(TMemo *pane, bool *checkedBefore, const QString &words = QStringLiteral("注音\tCtrl+P"))
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10), pane->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(pane, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction *entry = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == words)
            entry = action;
    if (!entry || !entry->isCheckable()) {
        menu->close();
        return false;
    }
    *checkedBefore = entry->isChecked();
    entry->trigger();
    menu->close();
    return true;
}

// The line spacing of two lines that do not wrap, in the pane as it is.
int Pitch(const TMemo *pane, int line)
{
    return pane->cursorRect(At(pane, line + 1, 0)).top() - pane->cursorRect(At(pane, line, 0)).top();
}

void SetPixels(TMemo *pane, int pixels)
{
    ChangeTextSize(pane, 0);
    for (int i = 0; i < 20 && pane->font().pixelSize() < pixels; ++i)
        ChangeTextSize(pane, 1);
    for (int i = 0; i < 20 && pane->font().pixelSize() > pixels; ++i)
        ChangeTextSize(pane, -1);
}

// The tooltip that hovering line's column gives (empty for none).
QString TipAt(TMemo *pane, int line, int column)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return QStringLiteral("(an older tooltip stays)");
    const QPoint at = CellOf(pane, line, column).center();
    QHelpEvent event(QEvent::ToolTip, at, pane->viewport()->mapToGlobal(at));
    QApplication::sendEvent(pane->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class ReadingsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void offByDefault();
    void switchingChangesNothingInTheText_data();
    void switchingChangesNothingInTheText();
    void readingsStandAboveTheirCharacters();
    void wideReadingsSpaceTheirCharacters_data();
    void wideReadingsSpaceTheirCharacters();
    void jumpsPutTheirLineOnTop_data();
    void jumpsPutTheirLineOnTop();
    void textSizeScalesTheReadings_data();
    void textSizeScalesTheReadings();
    void readingsAreLargeAndDarkEnough();
    void readingsFollowEdits();
    void tooltipGivesWordAndReading_data();
    void tooltipGivesWordAndReading();
    void pinyinFindsTheNames_data();
    void pinyinFindsTheNames();
    void pinyinFindFollowsAnEditOfTheSameLength();
    void badPinyinIsAnsweredInline_data();
    void badPinyinIsAnsweredInline();
    void drugNamesAreUnderlined();
    void cleanup();

private:
    QStringList m_verse;
    QString m_verseWhole;
};

void ReadingsTest::initTestCase()
{
    m_verse = LinesOfUtf8(morvasti::VerseText());
    m_verseWhole = ToQString(morvasti::WholeTextFromLines(morvasti::VerseText()));
    QVERIFY(Form1);
    QVERIFY(ShowActiveForm1());
}

void ReadingsTest::cleanup()
{
    PaneDocument::Of(Form1->Memo2)->SetDrugNamesShown(false);
    for (TMemo *memo : {Form1->Memo1, Form1->Memo2}) {
        memo->SetAnnotationsShown(false);
        memo->SetAnnotationSource(&ReadingsOfLine);
    }
    QVERIFY(RestoreForm1());
    QCOMPARE(Form1->Memo2->Text(), m_verseWhole);
}

void ReadingsTest::offByDefault()
{
    for (TMemo *memo : {Form1->Memo1, Form1->Memo2}) {
        QVERIFY(!memo->AnnotationsShown());
        QCOMPARE(memo->AnnotationBandHeight(), 0);
    }
}

void ReadingsTest::switchingChangesNothingInTheText_data()
{
    QTest::addColumn<bool>("verse");
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("verse pane, Ctrl+P") << true << false;
    QTest::newRow("verse pane, menu") << true << true;
    QTest::newRow("introduction pane, Ctrl+P") << false << false;
    QTest::newRow("introduction pane, menu") << false << true;
}

// On and off again: the same whole text, selection and first line; the lines stand one band
// lower each (a line that wraps for its readings, one band a row); a click finds the characters where they are drawn; typing and undo work as before.
void ReadingsTest::switchingChangesNothingInTheText()
{
    QFETCH(bool, verse);
    QFETCH(bool, byMenu);
    Form1->PageControl1->SetActivePage(verse ? Form1->TabSheet2 : Form1->TabSheet1);
    TMemo *pane = verse ? Form1->Memo2 : Form1->Memo1;
    pane->setFocus();
    const int topLine = verse ? 40 : 2;
    PutOnTop(pane, topLine);
    const int selectionStart = pane->WholeTextPosition(At(pane, topLine + 1, 2).position());
    pane->SetSelStart(selectionStart);
    pane->SetSelLength(5);
    const QString text = pane->Text();
    const int pitch = Pitch(pane, topLine + 1);
    const auto toggle = [&] {
        if (byMenu) {
            bool before = true;
            QVERIFY(TriggerReadingsEntry(pane, &before));
            QCOMPARE(before, !pane->AnnotationsShown());
        } else {
            QTest::keyClick(pane, Qt::Key_P, Qt::ControlModifier);
        }
    };
    const auto same = [&] {
        QCOMPARE(pane->Text(), text);
        QCOMPARE(pane->SelStart(), selectionStart);
        QCOMPARE(pane->SelLength(), 5);
        QCOMPARE(TopVisibleLine(pane), topLine);
        QVERIFY(TopLineShowsFromItsStart(pane));
    };

    toggle();
    QVERIFY(pane->AnnotationsShown());
    const int band = pane->AnnotationBandHeight();
    QVERIFY(band > 0);
    same();
    // A line whose spaced characters no longer fit the pane wraps: every row under its band.
    const int pitchOn = Pitch(pane, topLine + 1);
    const int rows = pane->document()->findBlockByNumber(topLine + 1).layout()->lineCount();
    QCOMPARE(pitchOn, rows * (pitch + band));
    // The readings of the top line are in view, above it.
    QVERIFY(pane->cursorRect(At(pane, topLine, 0)).top() >= band);
    for (const int column : {0, 3, 8}) {
        const QTextCursor at = At(pane, topLine + 2, column);
        const QRect cell = CellOf(pane, topLine + 2, column);
        QCOMPARE(pane->cursorForPosition(QPoint(cell.left() + 1, cell.center().y())).position(), at.position());
    }
    // Typing replaces the selection; undo gives it back.
    Type(pane, QStringLiteral("甲"));
    QCOMPARE(pane->Text(), text.left(selectionStart) + QStringLiteral("甲") + text.mid(selectionStart + 5));
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pane->Text(), text);
    pane->SetSelStart(selectionStart);
    pane->SetSelLength(5);

    toggle();
    QVERIFY(!pane->AnnotationsShown());
    QCOMPARE(pane->AnnotationBandHeight(), 0);
    same();
    QCOMPARE(Pitch(pane, topLine + 1), pitch);
}

// Ink in the band above every Han character of a verse line, a reading centred over each, none
// over the ideographic space between its halves, and no ink there with 注音 off.
void ReadingsTest::readingsStandAboveTheirCharacters()
{
    TMemo *pane = Form1->Memo2;
    const int line = 2; // 四君子汤中和义　参术茯苓甘草比
    QCOMPARE(m_verse[line].at(7), QChar(0x3000));
    pane->SetAnnotationsShown(true);
    PutOnTop(pane, line);
    const int band = pane->AnnotationBandHeight();
    const QImage on = pane->viewport()->grab().toImage();
    const qreal ratio = on.devicePixelRatio();
    const auto bandAbove = [&](int column) {
        const QRect cell = CellOf(pane, line, column);
        const QRect logical(cell.left() + 1, cell.top() - band, cell.width() - 2, band);
        return QRect(qRound(logical.left() * ratio), qRound(logical.top() * ratio),
                     qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    };
    QStringList bare;
    for (int column = 0; column < m_verse[line].size(); ++column)
        if (column != 7 && InkIn(on, bandAbove(column)) == 0)
            bare << m_verse[line].mid(column, 1);
    QVERIFY2(bare.isEmpty(), qPrintable(QStringLiteral("no reading above ") + bare.join(QString())));
    // One reading for each Han character, none for the space, each centred over its character's
    // glyph (the spacing after it not counted).
    const QList<QRectF> boxes = pane->AnnotationInkBoxes(line);
    QCOMPARE(boxes.size(), 14);
    const Annotations annotations = pane->AnnotationsOfBlock(line);
    const QFontMetricsF readingMetrics(AnnotationFont(pane->font()));
    const qreal glyph = QFontMetricsF(pane->font()).horizontalAdvance(QStringLiteral("参"));
    for (int i = 0; i < boxes.size(); ++i) {
        const int column = annotations[i].position;
        QVERIFY(column != 7);
        const qreal centre = boxes[i].center().x();
        const qreal under = pane->cursorRect(At(pane, line, column)).left() + glyph / 2;
        QVERIFY2(std::abs(centre - under) <= 1.5, qPrintable(QStringLiteral("%1 centred at %2, its character at %3")
                                                              .arg(annotations[i].text).arg(centre).arg(under)));
    }

    pane->SetAnnotationsShown(false);
    PutOnTop(pane, line);
    const QImage off = pane->viewport()->grab().toImage();
    QCOMPARE(InkIn(off, QRect(0, 0, off.width(), qRound(pane->cursorRect(At(pane, line, 0)).top() * ratio))), 0);
}

void ReadingsTest::wideReadingsSpaceTheirCharacters_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("reading");
    QTest::newRow("10 px, zhuàng") << 10 << QStringLiteral("zhuàng");
    QTest::newRow("16 px, chuǎng") << 16 << QStringLiteral("chuǎng");
    QTest::newRow("48 px, shuāng") << 48 << QStringLiteral("shuāng");
    QTest::newRow("16 px, a narrow one") << 16 << QStringLiteral("ē");
}

// Three readings over three characters, laid out with the spacing they ask for: each drawn at
// its natural width over its own character, a quarter em at least between neighbours; a reading
// no wider than its character spaces nothing.
void ReadingsTest::wideReadingsSpaceTheirCharacters()
{
    QFETCH(int, pixels);
    QFETCH(QString, reading);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixels);
    // Two spaces first, so that the first reading has room to reach out to the left.
    const QString text = QStringLiteral("　　壮壮壮");
    const Annotations annotations{Annotation{2, 1, 2, 1, reading}, Annotation{3, 1, 3, 1, reading},
                                  Annotation{4, 1, 4, 1, reading}};
    AnnotationPainter readings;
    readings.SetFont(font);
    QTextLayout layout(text, font);
    const QList<QTextLayout::FormatRange> spacing = AnnotationSpacing(text, annotations, font, readings.Font());
    layout.setFormats(spacing);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(10000);
    line.setPosition(QPointF(0, readings.Band()));
    layout.endLayout();
    const QFontMetricsF metrics(readings.Font());
    const bool wide = metrics.tightBoundingRect(reading).width() + AnnotationGap(readings.Font()) > QFontMetricsF(font).horizontalAdvance(text.left(1));
    QCOMPARE(!spacing.isEmpty(), wide);
    // The characters spaced out, the text the same.
    QCOMPARE(layout.text(), text);
    QVERIFY(line.cursorToX(5) - line.cursorToX(2) >= (wide ? 2 * metrics.tightBoundingRect(reading).width() : 0));

    QImage image(qCeil(line.naturalTextWidth()) + 40, readings.Band() + qCeil(line.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    const QPointF origin(20, 0);
    {
        QPainter painter(&image);
        readings.Draw(painter, layout, origin, annotations, Qt::black, QRectF(image.rect()));
    }
    const QList<QRectF> boxes = readings.InkBoxes(layout, origin, annotations);
    QCOMPARE(boxes.size(), 3);
    ReadingGaps gaps;
    MeasureReadingGaps(image, qRgb(255, 255, 255), boxes, {reading, reading, reading}, gaps);
    QVERIFY2(gaps.faults.isEmpty(), qPrintable(gaps.faults.join(QLatin1Char('\n'))));
    QCOMPARE(gaps.pairs, 2);
    QVERIFY2(gaps.smallest >= AnnotationGap(readings.Font()) - 0.01, qPrintable(QString::number(gaps.smallest)));
    for (int i = 0; i < 3; ++i) {
        // Natural width (its glyphs' ink, or its advance where that is wider: never narrowed),
        // centred over its own character (its glyph, not the spacing after it).
        const QRectF ink = metrics.tightBoundingRect(reading);
        const qreal natural = std::max<qreal>(ink.right(), metrics.horizontalAdvance(reading)) - std::min<qreal>(ink.left(), 0);
        QCOMPARE(boxes[i].width(), natural);
        const qreal left = origin.x() + line.cursorToX(2 + i);
        const qreal glyph = QFontMetricsF(font).horizontalAdvance(text.at(2 + i));
        const qreal centre = boxes[i].center().x();
        QVERIFY2(std::abs(centre - (left + glyph / 2)) < 0.5,
                 qPrintable(QStringLiteral("reading %1 centred at %2, its character at %3").arg(i).arg(centre).arg(left + glyph / 2)));
        QVERIFY(boxes[i].bottom() <= readings.Band());
        // Its ink as wide as the reading's glyphs' box (within a tenth or two pixels: the box is
        // the glyphs' outlines, the ink counted only where it is dark), not the character's width.
        int first = -1, last = -1;
        for (int x = qFloor(boxes[i].left()) - 2; x <= qCeil(boxes[i].right()) + 2; ++x)
            if (InkIn(image, QRect(x, 0, 1, readings.Band())) > 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        QVERIFY2(last - first + 1 >= boxes[i].width() - std::max(2.0, boxes[i].width() / 10), qPrintable(QStringLiteral("ink %1 px wide, the glyphs %2").arg(last - first + 1).arg(boxes[i].width())));
    }
    // No ink below the band.
    QCOMPARE(InkIn(image, QRect(0, readings.Band(), image.width(), image.height())), 0);
}

void ReadingsTest::jumpsPutTheirLineOnTop_data()
{
    QTest::addColumn<int>("pixels");
    QTest::newRow("16 px") << 16;
    QTest::newRow("48 px") << 48;
}

// With 注音 on, a category jump and a find jump still put their line on top, its readings in view.
void ReadingsTest::jumpsPutTheirLineOnTop()
{
    QFETCH(int, pixels);
    TMemo *pane = Form1->Memo2;
    TListBox *list = Form1->ListBox1;
    SetPixels(pane, pixels);
    QCOMPARE(pane->font().pixelSize(), pixels);
    pane->SetAnnotationsShown(true);
    const int band = pane->AnnotationBandHeight();
    const QList<int> headings = HeadingLines(m_verse);
    for (const int row : {0, 10, 19}) {
        ClickCategory(row);
        QCOMPARE(TopVisibleLine(pane), headings[row]);
        QVERIFY(TopLineShowsFromItsStart(pane));
        QVERIFY(pane->cursorRect(At(pane, headings[row], 0)).top() >= band);
        QCOMPARE(pane->textCursor().selectedText(), list->item(row)->text());
    }
    FindWindow *find = OpenFindWith(QStringLiteral("黄芪"));
    QVERIFY(find);
    QVERIFY(find->Hits()->Count() > 3);
    // The formula's entry line on top where the hit shows below it, else the hit's own line.
    for (const int k : {0, 3}) {
        pane->verticalScrollBar()->setValue(0);
        find->GoTo(k);
        const morvasti::Occurrence &hit = find->Hits()->Hit(k);
        const int entryLine = find->Hits()->Occurrences().EntryOf(hit)->line;
        const int top = TopVisibleLine(pane);
        QVERIFY2(top == entryLine || (top == hit.line && pixels > 16), qPrintable(QString::number(top)));
        QVERIFY(TopLineShowsFromItsStart(pane));
        QCOMPARE(pane->textCursor().selectedText(), QStringLiteral("黄芪"));
    }
}

void ReadingsTest::textSizeScalesTheReadings_data()
{
    QTest::addColumn<int>("pixels");
    for (const int pixels : {10, 16, 24, 48})
        QTest::addRow("%d px", pixels) << pixels;
}

// The band above each line grows with the text: from half a character to one and a half (the
// smallest readings keep a legible size: at 10 pixels the band is higher than that).
void ReadingsTest::textSizeScalesTheReadings()
{
    QFETCH(int, pixels);
    TMemo *pane = Form1->Memo2;
    pane->setFocus();
    pane->SetAnnotationsShown(true);
    SetPixels(pane, pixels);
    // 1．四君子汤: a line that does not wrap at any size.
    PutOnTop(pane, 1);
    const int on = Pitch(pane, 1);
    const int band = pane->AnnotationBandHeight();
    QTest::keyClick(pane, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(!pane->AnnotationsShown());
    const int off = Pitch(pane, 1);
    QCOMPARE(on - off, band);
    QVERIFY2(band >= pixels / 2 && band <= std::max(pixels * 3 / 2, 20), qPrintable(QString::number(band)));
}

// At every text size the readings are 12 pixels at least (Windows' own interface text at 100 %)
// and stand out from the paper at 7 : 1 or more.
void ReadingsTest::readingsAreLargeAndDarkEnough()
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    for (TMemo *pane : {Form1->Memo1, Form1->Memo2}) {
        for (const int pixels : {10, 16, 48}) {
            SetPixels(pane, pixels);
            const QFont readings = AnnotationFont(pane->font());
            QVERIFY(readings.pixelSize() >= std::max(12, pixels / 2));
        }
        const qreal ink = luminance(pane->AnnotationColour());
        const qreal paper = luminance(pane->palette().color(QPalette::Base));
        const qreal contrast = (std::max(ink, paper) + 0.05) / (std::min(ink, paper) + 0.05);
        qInfo("%s: readings %s on %s, contrast %.1f : 1", qPrintable(pane->objectName()),
              qPrintable(pane->AnnotationColour().name()), qPrintable(pane->palette().color(QPalette::Base).name()), contrast);
        QVERIFY2(contrast >= 7, qPrintable(QString::number(contrast)));
    }
}

// Readings are asked for the lines shown, once; an edit asks again for its line only; the
// readings are those of the edited line.
void ReadingsTest::readingsFollowEdits()
{
    TMemo *pane = Form1->Memo2;
    QStringList asked;
    pane->SetAnnotationSource([&asked](const QString &line) {
        asked << line;
        return ReadingsOfLine(line);
    });
    pane->SetAnnotationsShown(true);
    PutOnTop(pane, 2);
    pane->viewport()->repaint();
    const qsizetype shown = asked.size();
    QVERIFY(shown > 10);
    QVERIFY(asked.contains(m_verse[2]));
    pane->viewport()->repaint();
    QCOMPARE(asked.size(), shown);

    // Only the edited line is read again, once for each state it passes through (the caret's
    // description reads it after every keystroke).
    const auto onlyLine3Since = [&](qsizetype from, qsizetype most) {
        const QStringList since = asked.mid(from);
        return !since.isEmpty() && since.size() <= most &&
               std::all_of(since.begin(), since.end(),
                           [&](const QString &line) { return line.endsWith(m_verse[3]); });
    };
    pane->setFocus();
    pane->setTextCursor(At(pane, 3, 0));
    qsizetype before = asked.size();
    Type(pane, QStringLiteral("人参"));
    pane->viewport()->repaint();
    QVERIFY2(onlyLine3Since(before, 2), qPrintable(asked.mid(before).join(QLatin1Char('|'))));
    QCOMPARE(asked.last(), QStringLiteral("人参") + m_verse[3]);
    const Annotations edited = pane->AnnotationsOfBlock(3);
    QCOMPARE(edited.size(), ReadingsOfLine(asked.last()).size());
    QCOMPARE(edited.at(1).text, QStringLiteral("shēn"));
    QCOMPARE(edited.at(1).wordPosition, 0);
    QCOMPARE(edited.at(1).wordLength, 2);

    // Undo gives the line and its readings back, and no other line is asked for again.
    before = asked.size();
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pane->document()->findBlockByNumber(3).text(), m_verse[3]);
    pane->viewport()->repaint();
    QVERIFY2(onlyLine3Since(before, 1), qPrintable(asked.mid(before).join(QLatin1Char('|'))));
    QCOMPARE(asked.last(), m_verse[3]);
    // A new line made by Enter is asked for as the two lines it makes.
    pane->setTextCursor(At(pane, 4, 7));
    QTest::keyClick(pane, Qt::Key_Return);
    pane->viewport()->repaint();
    QVERIFY(asked.contains(m_verse[4].left(7)));
    QVERIFY(asked.contains(m_verse[4].mid(7)));
    QCOMPARE(pane->AnnotationsOfBlock(5).size(), ReadingsOfLine(m_verse[4].mid(7)).size());
}

void ReadingsTest::tooltipGivesWordAndReading_data()
{
    QTest::addColumn<bool>("readingsShown");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("selected"); // characters selected from the column, 0 for none
    QTest::addColumn<QString>("tip");
    const QString baizhu = QStringLiteral("更有芪防同白术　别名止汗玉屏风");
    for (const bool shown : {false, true}) {
        const char *state = shown ? "注音 on" : "注音 off";
        QTest::addRow("%s: 术 of 白术", state) << shown << baizhu << 6 << 0 << QStringLiteral("白术 bái zhú");
        QTest::addRow("%s: 白 of 白术", state) << shown << baizhu << 5 << 0 << QStringLiteral("白术 bái zhú");
        QTest::addRow("%s: 芪 for 黄芪", state) << shown << baizhu << 2 << 0 << QStringLiteral("芪 → 黄芪 huáng qí");
        QTest::addRow("%s: 二地黄 for two drugs", state)
            << shown << QStringLiteral("百合固金二地黄　玄参贝母桔甘藏") << 5 << 0
            << QStringLiteral("二地黄 → 生地黄 shēng dì huáng、熟地黄 shú dì huáng");
        QTest::addRow("%s: 防 for 防风", state) << shown << baizhu << 3 << 0 << QStringLiteral("防 → 防风 fáng fēng");
        QTest::addRow("%s: the space between the halves", state) << shown << baizhu << 7 << 0 << QString();
        QTest::addRow("%s: a selection", state) << shown << QStringLiteral("1．四君子汤") << 2 << 4
                                                << QStringLiteral("四君子汤 sì jūn zǐ tāng");
        QTest::addRow("%s: the entry number", state) << shown << QStringLiteral("1．四君子汤") << 0 << 0 << QString();
    }
}

void ReadingsTest::tooltipGivesWordAndReading()
{
    QFETCH(bool, readingsShown);
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(int, selected);
    QFETCH(QString, tip);
    TMemo *pane = Form1->Memo2;
    const int number = int(m_verse.indexOf(line));
    QVERIFY(number >= 0);
    pane->SetAnnotationsShown(readingsShown);
    PutOnTop(pane, number);
    if (selected > 0) {
        QTextCursor selection = At(pane, number, column);
        selection.setPosition(selection.position() + selected, QTextCursor::KeepAnchor);
        pane->setTextCursor(selection);
    }
    QCOMPARE(TipAt(pane, number, column + selected / 2), tip);
}

void ReadingsTest::pinyinFindsTheNames_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("name");
    for (const char *query : {"huangqi", "huang qi", "huáng qí", "huang2qi2", "HuangQi"})
        QTest::newRow(query) << QString::fromUtf8(query) << QStringLiteral("黄芪");
    QTest::newRow("sjz") << QStringLiteral("sjz") << QStringLiteral("四君子");
    QTest::newRow("bai zhu") << QStringLiteral("bai zhu") << QStringLiteral("白术");
}

// A pinyin query finds the name in every place it stands: counted, listed with the name marked
// in its row, and marked in the pane.
void ReadingsTest::pinyinFindsTheNames()
{
    QFETCH(QString, query);
    QFETCH(QString, name);
    FindWindow *find = OpenFindWith(query);
    QVERIFY(find);
    const HitListModel *hits = find->Hits();
    QSet<int> found;
    for (int row = 0; row < hits->Count(); ++row)
        if (m_verseWhole.mid(hits->Hit(row).start, hits->Hit(row).length) == name)
            found << hits->Hit(row).start;
    QSet<int> expected;
    for (qsizetype at = m_verseWhole.indexOf(name); at >= 0; at = m_verseWhole.indexOf(name, at + 1))
        expected << int(at);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(found, expected);
    QCOMPARE(find->Counter->text(), QStringLiteral("共 %1 处").arg(hits->Count()));
    QVERIFY(find->Note->text().isEmpty());

    int row = 0;
    while (m_verseWhole.mid(hits->Hit(row).start, hits->Hit(row).length) != name)
        ++row;
    const HitListModel::Row shown = hits->RowAt(row);
    QCOMPARE(shown.text.mid(shown.markStart, shown.markLength), name);
    find->GoTo(row);
    QCOMPARE(Form1->Memo2->textCursor().selectedText(), name);
    QCOMPARE(find->Counter->text(), QStringLiteral("第 %1 处，共 %2 处").arg(row + 1).arg(hits->Count()));
    QVERIFY(!Form1->Memo2->extraSelections().isEmpty());
}

// The find keeps the readings of the text it last read for the next keys; an edit that keeps
// the text's length (芪 typed over as 芩) is read again, not taken for the old text.
void ReadingsTest::pinyinFindFollowsAnEditOfTheSameLength()
{
    FindWindow *find = OpenFindWith(QStringLiteral("huangqi"));
    QVERIFY(find);
    const int before = find->Hits()->Count();
    const qsizetype at = m_verseWhole.indexOf(QStringLiteral("黄芪"));
    QVERIFY(before > 1 && at >= 0);
    TMemo *pane = Form1->Memo2;
    QTextCursor cursor(pane->document());
    cursor.setPosition(pane->DocumentPosition(int(at) + 1));
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("芩"));
    QCOMPARE(pane->Text().size(), m_verseWhole.size());
    QCOMPARE(find->Hits()->Count(), before - 1);
    pane->document()->undo();
    QCOMPARE(find->Hits()->Count(), before);
}

void ReadingsTest::badPinyinIsAnsweredInline_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("note");
    QTest::newRow("apostrophes") << QStringLiteral("''") << QStringLiteral("找不到") << QStringLiteral("没有可查的拼音");
    QTest::newRow("tone digits") << QStringLiteral("3 4") << QStringLiteral("找不到") << QStringLiteral("没有可查的拼音");
    QTest::newRow("10,000 letters") << QStringLiteral("huangqi").repeated(1429).left(10000) << QStringLiteral("找不到")
                                    << QStringLiteral("太长，未按拼音查找");
    // Digits that are in the text are found as text, with nothing to say.
    QTest::newRow("an entry number") << QStringLiteral("12") << QString() << QString();
}

void ReadingsTest::badPinyinIsAnsweredInline()
{
    QFETCH(QString, query);
    QFETCH(QString, counter);
    QFETCH(QString, note);
    FindWindow *find = OpenFindWith(QStringLiteral("x"));
    QVERIFY(find);
    find->Query->setText(query);
    QCOMPARE(find->Note->text(), note);
    if (counter.isEmpty()) {
        QVERIFY(find->Hits()->Count() > 0);
    } else {
        QCOMPARE(find->Counter->text(), counter);
        QCOMPARE(find->Hits()->Count(), 0);
        QVERIFY(Form1->Memo2->extraSelections().isEmpty());
    }
    // The window stays as it was.
    QVERIFY(find->isVisible());
}

MORVASTI_WINDOW_TEST_MAIN(ReadingsTest)

#include "ReadingsTest.moc"

// 药名, from the verse pane's menu and Ctrl+J: a line in one colour under each drug name the
// verse writes (二地黄 once for its two drugs), under its characters and nothing else, the text
// as it was; an edited line loses its lines, the others keep theirs; off again, none.
void ReadingsTest::drugNamesAreUnderlined()
{
    TMemo *pane = Form1->Memo2;
    QVERIFY(pane->Underlines().isEmpty());
    bool before = true;
    QVERIFY(TriggerReadingsEntry(pane, &before, QStringLiteral("药名\tCtrl+J")));
    QVERIFY(!before);
    QCOMPARE(pane->Text(), m_verseWhole);
    const auto mentions = morvasti::DrugMentionsOf(platform::View(m_verseWhole));
    QSet<int> starts;
    for (const auto &mention : mentions)
        starts.insert(mention.start);
    QCOMPARE(pane->Underlines().size(), starts.size());
    const QString baizhu = QStringLiteral("更有芪防同白术　别名止汗玉屏风");
    const int number = int(m_verse.indexOf(baizhu));
    PutOnTop(pane, number);
    const QList<QLineF> lines = pane->UnderlinesDrawn(pane->document()->findBlockByNumber(number));
    QCOMPARE(lines.size(), 3); // 芪, 防, 白术
    const QList<QPair<int, int>> columns{{2, 3}, {3, 4}, {5, 7}};
    for (int i = 0; i < lines.size(); ++i) {
        const QRect first = CellOf(pane, number, columns[i].first);
        const QRect last = CellOf(pane, number, columns[i].second - 1);
        QCOMPARE(qRound(lines[i].x1()), first.left());
        QCOMPARE(qRound(lines[i].x2()), last.right() + 1);
        QVERIFY(lines[i].y1() > first.center().y() && lines[i].y1() <= first.bottom());
    }
    // Drawn in its colour under 白术, nowhere under 同.
    QTest::qWait(0);
    const QImage shot = pane->viewport()->grab().toImage();
    // The line's colour in a pixel of the column x, a pixel either side of the line's height.
    const auto lineColourAt = [&](int x, qreal y) {
        for (int row = qFloor(y) - 1; row <= qFloor(y) + 1; ++row)
            if ((shot.pixel(x, row) & 0xffffff) == (kDrugNameLineRgb & 0xffffff))
                return true;
        return false;
    };
    QVERIFY(lineColourAt(CellOf(pane, number, 5).center().x(), lines[2].y1()));
    QVERIFY(lineColourAt(CellOf(pane, number, 6).center().x(), lines[2].y1()));
    QVERIFY(!lineColourAt(CellOf(pane, number, 4).center().x(), lines[2].y1()));

    // An edit of the line: its names are no longer the verse's; the line above keeps its own.
    QTextCursor edit = At(pane, number, 0);
    edit.insertText(QStringLiteral("又"));
    QVERIFY(pane->UnderlinesDrawn(pane->document()->findBlockByNumber(number)).isEmpty());
    QCOMPARE(pane->UnderlinesDrawn(pane->document()->findBlockByNumber(number - 1)).size(),
             int(std::count_if(mentions.begin(), mentions.end(), [&](const auto &m) { return m.line == number - 1; })));
    edit.deletePreviousChar();
    QCOMPARE(pane->UnderlinesDrawn(pane->document()->findBlockByNumber(number)).size(), 3);

    // Ctrl+J: off. (A closed menu gives the window back late on the offscreen platform.)
    if (!WaitActive(Form1)) {
        Form1->activateWindow();
        QVERIFY(WaitActive(Form1));
    }
    QTest::keyClick(pane, Qt::Key_J, Qt::ControlModifier);
    QVERIFY(pane->Underlines().isEmpty());
    QVERIFY(TriggerReadingsEntry(pane, &before, QStringLiteral("药名\tCtrl+J")));
    QVERIFY(!before);
    QVERIFY(!pane->Underlines().isEmpty());
}
