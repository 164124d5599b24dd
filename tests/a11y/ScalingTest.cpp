// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The window on scaled screens. ctest runs this program once per scale with QT_SCALE_FACTOR set;
// each run starts a copy of itself at 100 % for the reference layout, grabs its own window and
// checks that every control sits at the reference rectangle times the scale (within a pixel),
// that no text is cut off and that pictures come from their 2x files.
#include "WindowTestMain.h"

#include "CaptionBar.h"
#include "ComparisonWindow.h"
#include "CompositionWindow.h"
#include "Core.h"
#include "FindWindow.h"
#include "PaneReadings.h"
#include "RecitationWindow.h"
#include "SkinFrame.h"
#include "ReadingBoxes.h"
#include "TextFit.h"
#include "TextSize.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTest>

#include <cmath>

using namespace platform;
using namespace skin;

namespace {

// Every visible control by its chain of object names, the tabs and the list rows, as rectangles
// in the window's logical coordinates.
QString KeyOf(const QWidget *w)
{
    QString key = w->objectName();
    for (QWidget *p = w->parentWidget(); p && p != Form1; p = p->parentWidget())
        key = p->objectName() + QLatin1Char('/') + key;
    return key;
}

QMap<QString, QRect> Layout()
{
    QMap<QString, QRect> out;
    const auto place = [](QWidget *w, const QRect &r) {
        return QRect(w->mapTo(Form1, r.topLeft()), r.size());
    };
    for (QWidget *w : Form1->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(Form1) || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        out.insert(KeyOf(w), place(w, w->rect()));
    }
    QTabBar *tabs = Form1->PageControl1->TabBar();
    for (int i = 0; i < tabs->count(); ++i)
        out.insert(QStringLiteral("tab %1").arg(i), place(tabs, tabs->tabRect(i)));
    QWidget *rows = Form1->ListBox1->viewport();
    for (int i = 0; i < Form1->ListBox1->count(); ++i) {
        const QRect r = Form1->ListBox1->visualItemRect(Form1->ListBox1->item(i));
        if (rows->rect().intersects(r))
            out.insert(QStringLiteral("row %1").arg(i), place(rows, r));
    }
    return out;
}

// The find window, open with the hits of 黄芪, as rectangles in its own logical coordinates:
// its controls by name and the list rows that show.
FindWindow *OpenFindWindow()
{
    Form1->OpenFind();
    FindWindow *find = Form1->FindTool();
    find->Query->setText(QStringLiteral("黄芪"));
    find->Step(false);
    return find;
}

QMap<QString, QRect> FindLayout(FindWindow *find)
{
    QMap<QString, QRect> out;
    out.insert(QStringLiteral("window"), QRect(QPoint(), find->size()));
    for (QWidget *w : find->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(find) || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        out.insert(w->objectName(), QRect(w->mapTo(find, QPoint()), w->size()));
    }
    QWidget *rows = find->List->viewport();
    for (int i = 0; i < find->List->model()->rowCount(); ++i) {
        const QRect r = find->List->visualRect(find->List->model()->index(i, 0));
        if (rows->rect().intersects(r))
            out.insert(QStringLiteral("row %1").arg(i), QRect(rows->mapTo(find, r.topLeft()), r.size()));
    }
    return out;
}

// The recitation window in 默写 of 四君子汤 with a checked answer (one character wrong, one left
// out), as rectangles in its own logical coordinates.
RecitationWindow *OpenRecitationWindow()
{
    Form1->Memo2->SetSelStart(0);
    Form1->OpenRecitation();
    RecitationWindow *window = Form1->RecitationTool();
    window->Scope->setCurrentIndex(0);
    window->WayChoice->setCurrentIndex(int(RecitationWindow::Way::Write));
    window->StartRun();
    window->Answer->setPlainText(QStringLiteral("四君子汤中和义参木茯苓草比益以夏陈名六君祛痰补气阳虚饵除却半夏名异功或加香砂胃寒使"));
    window->CheckOrNext();
    return window;
}

QMap<QString, QRect> RecitationLayout(RecitationWindow *window)
{
    QMap<QString, QRect> out;
    out.insert(QStringLiteral("window"), QRect(QPoint(), window->size()));
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        out.insert(w->objectName(), QRect(w->mapTo(window, QPoint()), w->size()));
    }
    return out;
}

// 组成 on 人参养营汤 (a derived formula with drugs at decocting) and its 类方比较 with 十全大补汤.
CompositionWindow *OpenCompositionWindows()
{
    TMemo *pane = Form1->Memo2;
    const int line = int(LinesOfUtf8(morvasti::VerseText()).indexOf(QStringLiteral("人参养营即十全　除却川芎五味联")));
    pane->SetSelStart(pane->WholeTextPosition(pane->document()->findBlockByNumber(line).position()));
    Form1->OpenComposition();
    CompositionWindow *window = Form1->CompositionTool();
    window->OpenComparison();
    window->Comparison()->SecondQuery->setText(QStringLiteral("十全大补汤"));
    return window;
}

// A tool window's controls by name, in its own logical coordinates.
QMap<QString, QRect> ToolLayout(QWidget *window)
{
    QMap<QString, QRect> out;
    out.insert(QStringLiteral("window"), QRect(QPoint(), window->size()));
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")) || w->window() != window)
            continue;
        out.insert(w->objectName(), QRect(w->mapTo(window, QPoint()), w->size()));
    }
    return out;
}

QString Describe(const QRect &r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every control of the reference layout that is missing, or not at its reference rectangle
// times the scale within a pixel, and every control that the reference does not have.
QStringList LayoutDifferences(const QMap<QString, QRect> &reference,
                              const QMap<QString, QRect> &here, qreal scale)
{
    QStringList wrong;
    for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
        if (!here.contains(it.key())) {
            wrong << it.key() + QLatin1String(": missing");
            continue;
        }
        const QRect r = here.value(it.key());
        const QRectF expected(QPointF(it->topLeft()) * scale, QSizeF(it->size()) * scale);
        const QRectF actual(QPointF(r.topLeft()) * scale, QSizeF(r.size()) * scale);
        if (std::abs(actual.left() - expected.left()) > 1 || std::abs(actual.top() - expected.top()) > 1 ||
            std::abs(actual.right() - expected.right()) > 1 ||
            std::abs(actual.bottom() - expected.bottom()) > 1)
            wrong << QStringLiteral("%1: at %2, expected %3 times %4")
                         .arg(it.key(), Describe(r), Describe(*it)).arg(scale);
    }
    for (const QString &key : here.keys())
        if (!reference.contains(key))
            wrong << key + QLatin1String(": not in the reference layout");
    return wrong;
}

QRect ParseRect(const QString &text)
{
    const QStringList n = text.split(QLatin1Char(' '));
    return n.size() == 4 ? QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) : QRect();
}

QImage Opaque(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Mean difference per channel (0..255) of two images of the same size.
double Difference(const QImage &a, const QImage &b)
{
    const QImage x = Opaque(a), y = Opaque(b);
    if (x.size() != y.size() || x.isNull())
        return 255;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

// Columns of an image that hold ink: pixels clearly darker than the image's background (its
// most common colour), within the rows [top, bottom).
QPair<int, int> InkColumns(const QImage &image, int top = 0, int bottom = -1)
{
    const QImage img = Opaque(image);
    if (bottom < 0)
        bottom = img.height();
    QHash<QRgb, int> counts;
    for (int row = top; row < bottom; ++row)
        for (int col = 0; col < img.width(); ++col)
            ++counts[img.pixel(col, row)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), background = it.key();
    int first = -1, last = -1;
    for (int col = 0; col < img.width(); ++col)
        for (int row = top; row < bottom; ++row)
            if (qGray(background) - qGray(img.pixel(col, row)) > 96) {
                if (first < 0)
                    first = col;
                last = col;
                break;
            }
    return {first, last};
}

// The width in device pixels that a text's ink takes when drawn, unclipped, with a font at a
// device pixel ratio: what the control must leave room for.
int InkWidth(const QString &text, const QFont &font, qreal ratio)
{
    const QFontMetrics metrics(font);
    const QSize logical(metrics.horizontalAdvance(text) * 2 + 40, metrics.height() * 2);
    QImage image(logical * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(20, metrics.ascent() + metrics.height() / 2), text);
    }
    const auto [first, last] = InkColumns(image);
    return first < 0 ? 0 : last - first + 1;
}

// A control's drawn edge: searched for across one side, in the middle of that side.
struct EdgeProbe
{
    const char *side;
    double near;     // where the edge should be, in device pixels
    bool horizontal; // searched along a row (left and right edges) or a column
    int across;      // that row or column
};

QStringList DrawnControls()
{
    return {QStringLiteral("Button1"), QStringLiteral("Button2"), QStringLiteral("ListBox1"),
            QStringLiteral("Memo2"), QStringLiteral("StatusBar1")};
}

QList<EdgeProbe> Probes(const QString &control, const QRect &rect, qreal scale)
{
    const QRectF d(QPointF(rect.topLeft()) * scale, QSizeF(rect.size()) * scale);
    const int midRow = qRound(d.center().y()), midCol = qRound(d.center().x());
    // The status bar spans the window; only its top edge stands out.
    if (control == QLatin1String("StatusBar1"))
        return {{"top", d.top(), false, midCol}};
    return {{"left", d.left(), true, midRow}, {"right", d.left() + d.width(), true, midRow},
            {"top", d.top(), false, midCol}, {"bottom", d.top() + d.height(), false, midCol}};
}

// Where brightness changes most between pixel i - 1 and pixel i, for i within 3 pixels of
// near; returns i and the size of that change.
QPair<int, int> Sharpest(const QImage &image, double near, const EdgeProbe &probe)
{
    const QImage img = Opaque(image);
    int best = -1, bestStep = -1;
    for (int i = qRound(near) - 3; i <= qRound(near) + 3; ++i) {
        const QPoint a = probe.horizontal ? QPoint(i - 1, probe.across) : QPoint(probe.across, i - 1);
        const QPoint b = probe.horizontal ? QPoint(i, probe.across) : QPoint(probe.across, i);
        if (!img.rect().contains(a) || !img.rect().contains(b))
            continue;
        const int step = std::abs(qGray(img.pixel(a)) - qGray(img.pixel(b)));
        if (step > bestStep)
            bestStep = step, best = i;
    }
    return {best, bestStep};
}

QString ReferenceExecutable;

// The verse lines of a pane (two halves, an ideographic space between) that it wraps other than
// once, right after that space.
QStringList VerseLinesBrokenInsideAHalf(const QPlainTextEdit *pane)
{
    QStringList out;
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        const int half = platform::HalfLineBreak(block.text());
        const QTextLayout *layout = block.layout();
        if (half < 0 || !layout || layout->lineCount() <= 1)
            continue;
        if (layout->lineCount() != 2 || layout->lineAt(0).textLength() != half + 1)
            out << QStringLiteral("line %1 in %2 rows, the first of %3 characters: %4")
                       .arg(block.blockNumber() + 1).arg(layout->lineCount())
                       .arg(layout->lineAt(0).textLength()).arg(block.text());
    }
    return out;
}

// The entries of a list of controls' faults that are about one control.
QStringList RowsOf(const QStringList &faults, const QString &control)
{
    QStringList out;
    for (const QString &fault : faults)
        if (fault.startsWith(control + QLatin1Char(':')))
            out << fault;
    return out;
}

} // namespace

class ScalingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void windowIsScaled();
    void controlsSitAtTheReferenceTimesTheScale();
    void controlsAreDrawnWhereTheyAre_data();
    void controlsAreDrawnWhereTheyAre();
    void labelsShowTheirWholeText_data();
    void labelsShowTheirWholeText();
    void captionsFit();
    void carriedLinesShowAsTheirLines_data();
    void carriedLinesShowAsTheirLines();
    void readingsNeverTouch_data();
    void readingsNeverTouch();
    void versesKeepTheirColumnsAndWrapAtTheirHalves();
    void jumpsPutTheirHeadingOnTopWithReadings();
    void picturesComeFromTheirTwoTimesFiles();
    void findWindowScales();
    void recitationWindowScales();
    void compositionWindowsScale();

private:
    qreal m_scale = 1;
    QMap<QString, QRect> m_reference;
    QMap<QString, QStringList> m_referenceEdges;
    QMap<QString, QRect> m_findReference;
    QMap<QString, QRect> m_recitationReference;
    QMap<QString, QRect> m_compositionReference;
    QMap<QString, QRect> m_comparisonReference;
    QImage m_grab;
};

void ScalingTest::cleanup()
{
    QVERIFY(RestoreForm1());
}

void ScalingTest::initTestCase()
{
    m_scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    QVERIFY(m_scale >= 1);
    QProcess reference;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    reference.setProcessEnvironment(env);
    reference.start(ReferenceExecutable, {QStringLiteral("--layout")});
    QVERIFY(reference.waitForFinished(60000));
    QCOMPARE(reference.exitCode(), 0);
    for (const QString &line : QString::fromUtf8(reference.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 2)
            m_reference.insert(fields[0], ParseRect(fields[1]));
        else if (fields.size() == 3 && fields[0] == QLatin1String("find"))
            m_findReference.insert(fields[1], ParseRect(fields[2]));
        else if (fields.size() == 3 && fields[0] == QLatin1String("recite"))
            m_recitationReference.insert(fields[1], ParseRect(fields[2]));
        else if (fields.size() == 3 && fields[0] == QLatin1String("compose"))
            m_compositionReference.insert(fields[1], ParseRect(fields[2]));
        else if (fields.size() == 3 && fields[0] == QLatin1String("compare"))
            m_comparisonReference.insert(fields[1], ParseRect(fields[2]));
        else if (fields.size() == 3 && fields[0] == QLatin1String("edges"))
            m_referenceEdges.insert(fields[1], fields[2].split(QLatin1Char(' ')));
    }
    QVERIFY(m_reference.size() > 20);

    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    m_grab = Form1->grab().toImage();
}

void ScalingTest::windowIsScaled()
{
    QCOMPARE(Form1->devicePixelRatio(), m_scale);
    QCOMPARE(m_grab.devicePixelRatio(), m_scale);
    const QSize expected = m_reference.value(QStringLiteral("window")).size() * m_scale;
    QVERIFY2(std::abs(m_grab.width() - expected.width()) <= 1 &&
                 std::abs(m_grab.height() - expected.height()) <= 1,
             qPrintable(QStringLiteral("grab %1 x %2, expected %3 x %4")
                            .arg(m_grab.width()).arg(m_grab.height())
                            .arg(expected.width()).arg(expected.height())));
}

void ScalingTest::controlsSitAtTheReferenceTimesTheScale()
{
    QMap<QString, QRect> reference = m_reference;
    reference.remove(QStringLiteral("window"));
    const QStringList wrong = LayoutDifferences(reference, Layout(), m_scale);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

void ScalingTest::controlsAreDrawnWhereTheyAre_data()
{
    QTest::addColumn<QString>("control");
    for (const QString &name : DrawnControls())
        QTest::newRow(qPrintable(name)) << name;
}

// The window's own picture shows each control's edges where the 100 % picture shows them,
// times the scale, within a pixel (and a half where the scaled edge falls inside a pixel).
void ScalingTest::controlsAreDrawnWhereTheyAre()
{
    QFETCH(QString, control);
    const QStringList wanted = m_referenceEdges.value(control);
    QVERIFY2(!wanted.isEmpty(), qPrintable(control));
    auto *w = Form1->findChild<QWidget *>(control);
    QVERIFY(w);
    const QRect rect(w->mapTo(Form1, QPoint()), w->size());
    const QList<EdgeProbe> probes = Probes(control, rect, m_scale);
    QCOMPARE(probes.size(), wanted.size());
    QStringList wrong;
    for (int i = 0; i < probes.size(); ++i) {
        const double expected = wanted[i].toDouble() * m_scale;
        const auto [found, step] = Sharpest(m_grab, expected, probes[i]);
        // An edge that falls inside a pixel lies half a pixel from the nearest boundary, and the
        // window's paint rounds a control's clip out to whole pixels: a pixel beyond that half.
        const double play = expected == std::floor(expected) ? 1.0 : 1.5;
        if (step < 8 || std::abs(found - expected) > play)
            wrong << QStringLiteral("%1 edge expected at %2, sharpest change (%3) at %4")
                         .arg(QLatin1String(probes[i].side)).arg(expected).arg(step).arg(found);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(control + QLatin1String(": ") + wrong.join(QLatin1String("; "))));
}

void ScalingTest::labelsShowTheirWholeText_data()
{
    QTest::addColumn<QString>("label");
    for (const char *name : {"Label1", "Label2", "Label3", "Panel0"})
        QTest::newRow(name) << name;
}

// A label's ink, as the window draws it, is as wide as the ink of its text drawn with room to
// spare: nothing is cut off at the right.
void ScalingTest::labelsShowTheirWholeText()
{
    QFETCH(QString, label);
    auto *w = Form1->findChild<QLabel *>(label);
    QVERIFY(w);
    const QImage drawn = w->grab().toImage();
    const auto [first, last] = InkColumns(drawn);
    QVERIFY2(first >= 0, "the label shows no text");
    const int needed = InkWidth(w->text().trimmed(), w->font(), m_scale);
    const int shown = last - first + 1;
    QVERIFY2(shown >= needed - 1 && last < drawn.width() - 1,
             qPrintable(QStringLiteral("%1: ink %2 px wide ending at column %3 of %4; the text needs %5")
                            .arg(label).arg(shown).arg(last).arg(drawn.width()).arg(needed)));
}

// Buttons, tabs and list rows leave room for their text at the scale's own font rendering.
void ScalingTest::carriedLinesShowAsTheirLines_data()
{
    QTest::addColumn<bool>("readings");
    QTest::newRow("注音 off") << false;
    QTest::newRow("注音 on") << true;
}

// With 注音 off no carried line wraps; with it on the characters under wide readings are spaced
// out, and a verse line that no longer fits wraps only between its halves.
void ScalingTest::carriedLinesShowAsTheirLines()
{
    QFETCH(bool, readings);
    for (platform::TMemo *memo : {Form1->Memo1, Form1->Memo2})
        memo->SetAnnotationsShown(readings);
    QCOMPARE(Form1->Memo2->AnnotationBandHeight() > 0, readings);
    QStringList wrapped = CarriedTextThatWraps(Form1);
    if (readings)
        wrapped = VerseLinesBrokenInsideAHalf(Form1->Memo2) + RowsOf(wrapped, QStringLiteral("ListBox1"));
    for (platform::TMemo *memo : {Form1->Memo1, Form1->Memo2})
        memo->SetAnnotationsShown(false);
    QVERIFY2(wrapped.isEmpty(), qPrintable(wrapped.join(QLatin1Char('\n'))));
}

void ScalingTest::readingsNeverTouch_data()
{
    QTest::addColumn<bool>("verse");
    QTest::addColumn<int>("larger"); // Ctrl+= pressed so many times
    for (const bool verse : {true, false})
        for (const int larger : {0, 1, 3})
            QTest::addRow("%s, Ctrl+= %d times", verse ? "verse" : "introduction", larger) << verse << larger;
}

// The readings in view, measured from their drawn glyphs' boxes: never narrowed, and no two
// neighbours nearer than a quarter of the readings' em.
void ScalingTest::readingsNeverTouch()
{
    QFETCH(bool, verse);
    QFETCH(int, larger);
    Form1->PageControl1->SetActivePage(verse ? Form1->TabSheet2 : Form1->TabSheet1);
    platform::TMemo *pane = verse ? Form1->Memo2 : Form1->Memo1;
    pane->setFocus();
    for (int i = 0; i < larger; ++i)
        QTest::keyClick(pane, Qt::Key_Equal, Qt::ControlModifier);
    pane->SetAnnotationsShown(true);
    const QFont readingFont = platform::AnnotationFont(pane->font());
    const qreal quarter = readingFont.pixelSize() / 4.0;
    ReadingGaps gaps;
    // The top of the text, and a page in the middle.
    for (const int at : {0, pane->verticalScrollBar()->maximum() / 2}) {
        pane->verticalScrollBar()->setValue(at);
        // The first paint lays out the lines come into view; the second shows them as laid out.
        pane->viewport()->grab();
        const QImage image = Opaque(pane->viewport()->grab().toImage());
        const QRgb paper = pane->palette().color(QPalette::Base).rgb();
        for (QTextBlock block = pane->cursorForPosition(QPoint(0, 0)).block(); block.isValid(); block = block.next()) {
            const QList<QRectF> boxes = pane->AnnotationInkBoxes(block.blockNumber());
            if (!boxes.isEmpty() && boxes.first().top() > pane->viewport()->height())
                break;
            QStringList texts;
            for (const platform::Annotation &a : pane->AnnotationsOfBlock(block.blockNumber()))
                texts << a.text;
            const QFontMetricsF metrics(readingFont);
            for (qsizetype i = 0; i < boxes.size(); ++i) {
                if (!boxes[i].isNull() && boxes[i].width() + 0.01 < metrics.tightBoundingRect(texts[i]).width())
                    gaps.faults << texts[i] + QStringLiteral(" narrowed");
                if (!boxes[i].isNull() && boxes[i].left() < 0)
                    gaps.faults << texts[i] + QStringLiteral(" cut off at the pane's left edge");
            }
            MeasureReadingGaps(image, paper, boxes, texts, gaps);
        }
    }
    pane->SetAnnotationsShown(false);
    qInfo("%s at %g: readings %d px, smallest gap %.2f px (%.2f em) between %s, over %d pairs",
          verse ? "verse" : "introduction", m_scale, readingFont.pixelSize(), gaps.smallest,
          gaps.smallest / readingFont.pixelSize(), qPrintable(gaps.where), gaps.pairs);
    QVERIFY(gaps.pairs > 20);
    QVERIFY2(gaps.faults.isEmpty(), qPrintable(gaps.faults.mid(0, 10).join(QLatin1Char('\n'))));
    QVERIFY2(gaps.smallest >= quarter, qPrintable(QStringLiteral("%1 px between %2, a quarter em is %3 px")
                                                      .arg(gaps.smallest).arg(gaps.where).arg(quarter)));
}

// With 注音 on, in a pane three times as wide as the verse pane and in one as wide, at the text
// size given and larger: in each run of verse lines the second halves begin in one column; a
// line too wide for the pane wraps between its halves, its second half then beginning in the
// first halves' column.
void ScalingTest::versesKeepTheirColumnsAndWrapAtTheirHalves()
{
    // The verse in a pane of its own, in the verse pane's font: three times as wide as the verse
    // pane (whole verse lines at the first size), then as wide (lines wrap).
    platform::TMemo pane;
    pane.setFont(Form1->Memo2->font());
    pane.SetLinesText(Form1->Memo2->toPlainText());
    pane.SetAnnotationSource(&ReadingsOfLine);
    pane.resize(Form1->Memo2->size());
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.setFocus();
    pane.SetAnnotationsShown(true);
    int wrappedSeen = 0, runsSeen = 0;
    QStringList wrong;
    for (const int times : {3, 1}) {
        pane.resize(Form1->Memo2->width() * times, Form1->Memo2->height());
        ChangeTextSize(&pane, 0);
        for (int larger = 0; larger <= 3; ++larger) {
            if (larger > 0)
                QTest::keyClick(&pane, Qt::Key_Equal, Qt::ControlModifier);
            pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum() / 3);
            pane.viewport()->grab();
            wrong << VerseLinesBrokenInsideAHalf(&pane);
            QList<int> run; // the second halves' columns of the lines of one run that fit
            const auto endRun = [&] {
                if (run.size() > 1) {
                    ++runsSeen;
                    if (*std::max_element(run.begin(), run.end()) - *std::min_element(run.begin(), run.end()) > 1) {
                        QStringList columns;
                        for (const int x : run)
                            columns << QString::number(x);
                        wrong << QStringLiteral("%1 px: second halves at %2").arg(pane.font().pixelSize()).arg(columns.join(QLatin1Char(' ')));
                    }
                }
                run.clear();
            };
            for (QTextBlock block = pane.cursorForPosition(QPoint(0, 0)).block(); block.isValid(); block = block.next()) {
                const QTextCursor start(block);
                if (pane.cursorRect(start).top() > pane.viewport()->height())
                    break;
                const int half = platform::HalfLineBreak(block.text());
                if (half < 0) {
                    endRun();
                    continue;
                }
                QTextCursor second(block);
                second.setPosition(block.position() + half + 1);
                const QRect at = pane.cursorRect(second), begin = pane.cursorRect(start);
                if (block.layout()->lineCount() == 1) {
                    run << at.left();
                    continue;
                }
                ++wrappedSeen;
                if (std::abs(at.left() - begin.left()) > 1)
                    wrong << QStringLiteral("line %1 wrapped, its second half at %2, its first at %3")
                                 .arg(block.blockNumber() + 1).arg(at.left()).arg(begin.left());
            }
            endRun();
        }
    }
    qInfo("at %g: %d runs of verse lines looked at, %d wrapped lines", m_scale, runsSeen, wrappedSeen);
    QVERIFY(runsSeen > 5);
    QVERIFY(wrappedSeen > 10);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QLatin1Char('\n'))));
}

// A category jump with 注音 on puts its heading on the first line, the heading's readings in view,
// at the text size given and two steps larger.
void ScalingTest::jumpsPutTheirHeadingOnTopWithReadings()
{
    Form1->PageControl1->SetActivePage(Form1->TabSheet2);
    platform::TMemo *pane = Form1->Memo2;
    pane->SetAnnotationsShown(true);
    const QList<int> headings = HeadingLines(pane->toPlainText().split(QLatin1Char('\n')));
    QVERIFY(headings.size() > 19);
    for (const int larger : {0, 2}) {
        for (int i = 0; i < larger; ++i)
            ChangeTextSize(pane, 1);
        for (const int row : {0, 7, 19}) {
            ClickCategory(row);
            QCOMPARE(TopVisibleLine(pane), headings[row]);
            QVERIFY(TopLineShowsFromItsStart(pane));
            QTextCursor heading(pane->document()->findBlockByNumber(headings[row]));
            QVERIFY(pane->cursorRect(heading).top() >= pane->AnnotationBandHeight());
        }
    }
    pane->SetAnnotationsShown(false);
    ChangeTextSize(pane, 0);
}

void ScalingTest::captionsFit()
{
    QStringList tight;
    const auto check = [&](const QString &what, const QString &text, const QFont &font, int room) {
        const int needed = InkWidth(text, font, m_scale);
        if (needed > qFloor(room * m_scale))
            tight << QStringLiteral("%1: text needs %2 px, room %3 px")
                         .arg(what).arg(needed).arg(qFloor(room * m_scale));
    };
    for (QPushButton *b : {static_cast<QPushButton *>(Form1->Button1),
                           static_cast<QPushButton *>(Form1->Button2)})
        check(b->objectName(), b->text(), b->font(), b->width() - 8);
    QTabBar *tabs = Form1->PageControl1->TabBar();
    for (int i = 0; i < tabs->count(); ++i)
        check(QStringLiteral("tab %1").arg(i), tabs->tabText(i), tabs->font(), tabs->tabRect(i).width() - 8);
    const int rowRoom = Form1->ListBox1->viewport()->width() - 4;
    for (int i = 0; i < Form1->ListBox1->count(); ++i)
        check(QStringLiteral("row %1").arg(i), Form1->ListBox1->item(i)->text(), Form1->ListBox1->font(),
              rowRoom);
    QVERIFY2(tight.isEmpty(), qPrintable(tight.join(QLatin1Char('\n'))));
}

void ScalingTest::picturesComeFromTheirTwoTimesFiles()
{
    if (m_scale <= 1)
        QSKIP("at 100 % the 1x pictures are the right ones");
    // The banner: what the window shows is the 2x file brought to the screen's size, not the 1x
    // file enlarged.
    const QRect banner = m_reference.value(KeyOf(Form1->Image1));
    const QSize device(qRound(banner.width() * m_scale), qRound(banner.height() * m_scale));
    const QImage shown = Opaque(Form1->Image1->grab().toImage()).scaled(device);
    const QImage fromLarge = QImage(QStringLiteral(":/images/banner@2x.png"))
                                 .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage fromSmall = QImage(QStringLiteral(":/images/banner.png"))
                                 .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double dLarge = Difference(shown, fromLarge), dSmall = Difference(shown, fromSmall);
    qInfo("banner: mean difference %.2f from the 2x file, %.2f from the 1x file", dLarge, dSmall);
    QVERIFY2(dLarge < dSmall, qPrintable(QStringLiteral("banner: %1 from the 2x file, %2 from the 1x one")
                                             .arg(dLarge).arg(dSmall)));
    if (m_scale == 2)
        QVERIFY2(dLarge < 1.0, qPrintable(QString::number(dLarge)));

    // The window icon in the caption bar, where the window draws one: there the 32-pixel
    // picture is the 2x version of the 16-pixel caption icon. Only the icon's opaque pixels are
    // compared; the caption bar shows through the rest.
    auto *caption = Form1->findChild<CaptionBar *>();
    if (!caption)
        return;
    const QRect icon = caption->IconRect();
    const QPoint at = caption->mapTo(Form1, icon.topLeft()) * m_scale;
    const QSize size = icon.size() * m_scale;
    const QImage drawn = Opaque(m_grab.copy(QRect(at, size)));
    const QImage picture(QStringLiteral(":/images/icon32.png"));
    const QImage large = picture.convertToFormat(QImage::Format_ARGB32)
                             .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage small = picture.convertToFormat(QImage::Format_ARGB32)
                             .scaled(icon.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto opaqueDifference = [&](const QImage &reference) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb r = large.pixel(x, y);
                if (qAlpha(r) < 255)
                    continue;
                const QRgb p = reference.pixel(x, y), d = drawn.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(d)) + std::abs(qGreen(p) - qGreen(d)) +
                       std::abs(qBlue(p) - qBlue(d));
                ++n;
            }
        return n ? sum / (3.0 * n) : 255.0;
    };
    const double iconLarge = opaqueDifference(large), iconSmall = opaqueDifference(small);
    qInfo("caption icon: mean difference %.2f from the 32-pixel picture, %.2f from a 16-pixel one",
          iconLarge, iconSmall);
    QVERIFY2(iconLarge < iconSmall, qPrintable(QStringLiteral("icon: %1 from the 32-pixel picture, %2 from a 16-pixel one")
                                                   .arg(iconLarge).arg(iconSmall)));
}

// The find window keeps the promise of the main window: its controls and rows at the
// reference times the scale, and every caption, the counter and the rows shown whole.
void ScalingTest::findWindowScales()
{
    QVERIFY(m_findReference.size() > 8);
    FindWindow *find = OpenFindWindow();
    QVERIFY(QTest::qWaitForWindowExposed(find));
    QVERIFY(WaitLayoutSettled(find));
    QStringList wrong = LayoutDifferences(m_findReference, FindLayout(find), m_scale);

    const auto fits = [&](const QString &what, const QString &text, const QFont &font, int room) {
        const int needed = InkWidth(text, font, m_scale);
        if (needed > qFloor(room * m_scale))
            wrong << QStringLiteral("%1: text needs %2 px, room %3 px").arg(what).arg(needed).arg(qFloor(room * m_scale));
    };
    for (QPushButton *b : {static_cast<QPushButton *>(find->Previous), static_cast<QPushButton *>(find->Next)})
        fits(b->objectName(), b->text(), b->font(), b->width() - 8);
    for (QLabel *l : find->findChildren<QLabel *>())
        if (!l->text().isEmpty() && l->isVisible())
            fits(l->objectName(), l->text(), l->font(), l->contentsRect().width());
    const int rowRoom = find->List->viewport()->width() - 8;
    for (int i = 0; i < find->List->model()->rowCount(); ++i)
        fits(QStringLiteral("row %1").arg(i), find->List->model()->index(i, 0).data().toString(),
             find->List->font(), rowRoom);
    if (auto *caption = CaptionBarOf(find))
        if (QFontMetricsF(caption->TitleFont()).horizontalAdvance(find->windowTitle()) > caption->TitleRect().width())
            wrong << QStringLiteral("the caption is cut short");
    find->close();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// The recitation window likewise: its controls at the reference times the scale, and every
// caption, choice, button and line of the marked verse shown whole.
void ScalingTest::recitationWindowScales()
{
    QVERIFY(m_recitationReference.size() > 15);
    RecitationWindow *window = OpenRecitationWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(WaitLayoutSettled(window));
    QStringList wrong = LayoutDifferences(m_recitationReference, RecitationLayout(window), m_scale);
    const auto fits = [&](const QString &what, const QString &text, const QFont &font, int room) {
        const int needed = InkWidth(text, font, m_scale);
        if (needed > qFloor(room * m_scale))
            wrong << QStringLiteral("%1: '%2' needs %3 px, room %4 px").arg(what, text).arg(needed).arg(qFloor(room * m_scale));
    };
    // A control's text as drawn: an accelerator's '&' marks the letter under it and takes no room.
    const auto drawn = [](const QString &text) {
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i)
            out += text[i] == QLatin1Char('&') && i + 1 < text.size() ? text[++i] : text[i];
        return out;
    };
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->isVisible() && !b->text().isEmpty())
            fits(b->objectName(), b->text(), b->font(), b->width() - 8);
    for (QComboBox *c : window->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            fits(c->objectName(), c->itemText(i), c->font(), c->width() - 28);
    for (QCheckBox *c : window->findChildren<QCheckBox *>())
        fits(c->objectName(), drawn(c->text()), c->font(), c->width() - 22);
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (l->text().isEmpty() || !l->isVisible())
            continue;
        const QString plain = l->textFormat() == Qt::RichText
                                  ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                                  : l->buddy() ? drawn(l->text()) : l->text();
        for (const QString &line : plain.split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]"))))
            if (!line.isEmpty())
                fits(l->objectName(), line, l->font(), l->contentsRect().width());
    }
    if (auto *caption = CaptionBarOf(window))
        if (QFontMetricsF(caption->TitleFont()).horizontalAdvance(window->windowTitle()) > caption->TitleRect().width())
            wrong << QStringLiteral("the caption is cut short");
    window->close();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// 组成 and 类方比较 likewise: controls at the reference times the scale, every caption, row and
// button shown whole.
void ScalingTest::compositionWindowsScale()
{
    QVERIFY(m_compositionReference.size() > 8);
    QVERIFY(m_comparisonReference.size() > 12);
    CompositionWindow *window = OpenCompositionWindows();
    ComparisonWindow *compare = window->Comparison();
    QStringList wrong;
    const auto fits = [&](const QString &what, const QString &text, const QFont &font, int room) {
        const int needed = InkWidth(text, font, m_scale);
        if (needed > qFloor(room * m_scale))
            wrong << QStringLiteral("%1: '%2' needs %3 px, room %4 px").arg(what, text).arg(needed).arg(qFloor(room * m_scale));
    };
    for (auto [tool, reference] : {std::pair<QWidget *, const QMap<QString, QRect> *>{window, &m_compositionReference},
                                   std::pair<QWidget *, const QMap<QString, QRect> *>{compare, &m_comparisonReference}}) {
        QVERIFY(QTest::qWaitForWindowExposed(tool));
        QVERIFY(WaitLayoutSettled(tool));
        wrong << LayoutDifferences(*reference, ToolLayout(tool), m_scale);
        for (QPushButton *b : tool->findChildren<QPushButton *>())
            if (b->isVisible() && b->window() == tool)
                fits(b->objectName(), b->text(), b->font(), b->width() - 8);
        for (QComboBox *c : tool->findChildren<QComboBox *>())
            for (int i = 0; i < c->count(); ++i)
                fits(c->objectName(), c->itemText(i), c->font(), c->width() - 28);
        for (QLabel *l : tool->findChildren<QLabel *>())
            if (!l->text().isEmpty() && l->isVisible() && l->window() == tool && !l->wordWrap())
                fits(l->objectName(), l->text(), l->font(), l->contentsRect().width());
        for (QListWidget *list : tool->findChildren<QListWidget *>())
            for (int i = 0; i < list->count(); ++i)
                fits(list->objectName(), list->item(i)->text(), list->font(), list->viewport()->width() - 8);
        if (auto *caption = CaptionBarOf(tool))
            if (QFontMetricsF(caption->TitleFont()).horizontalAdvance(tool->windowTitle()) > caption->TitleRect().width())
                wrong << QStringLiteral("the caption of %1 is cut short").arg(tool->objectName());
    }
    // A wrapped label keeps its text inside its height.
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->wordWrap() && l->isVisible() && l->heightForWidth(l->width()) > l->height())
            wrong << QStringLiteral("%1: the wrapped text needs %2 px, room %3 px").arg(l->objectName()).arg(l->heightForWidth(l->width())).arg(l->height());
    compare->close();
    window->close();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// The reference run (--layout): the window's layout and drawn edges at this process's scale,
// printed for the run at a larger scale to compare with.
int PrintLayout()
{
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return 1;
    QTextStream out(stdout);
    out << "window\t" << Describe(QRect(QPoint(), Form1->size())) << '\n';
    const QMap<QString, QRect> layout = Layout();
    for (auto it = layout.cbegin(); it != layout.cend(); ++it)
        out << it.key() << '\t' << Describe(*it) << '\n';
    const QImage grab = Form1->grab().toImage();
    for (const QString &control : DrawnControls()) {
        auto *w = Form1->findChild<QWidget *>(control);
        QStringList found;
        for (const EdgeProbe &probe : Probes(control, QRect(w->mapTo(Form1, QPoint()), w->size()), 1))
            found << QString::number(Sharpest(grab, probe.near, probe).first);
        out << "edges\t" << control << '\t' << found.join(QLatin1Char(' ')) << '\n';
    }
    FindWindow *find = OpenFindWindow();
    if (!QTest::qWaitForWindowExposed(find) || !WaitLayoutSettled(find))
        return 1;
    const QMap<QString, QRect> findLayout = FindLayout(find);
    for (auto it = findLayout.cbegin(); it != findLayout.cend(); ++it)
        out << "find\t" << it.key() << '\t' << Describe(*it) << '\n';
    find->close();
    RecitationWindow *recite = OpenRecitationWindow();
    if (!QTest::qWaitForWindowExposed(recite) || !WaitLayoutSettled(recite))
        return 1;
    const QMap<QString, QRect> reciteLayout = RecitationLayout(recite);
    for (auto it = reciteLayout.cbegin(); it != reciteLayout.cend(); ++it)
        out << "recite\t" << it.key() << '\t' << Describe(*it) << '\n';
    recite->close();
    CompositionWindow *compose = OpenCompositionWindows();
    for (auto [tool, tag] : {std::pair<QWidget *, const char *>{compose, "compose"},
                             std::pair<QWidget *, const char *>{compose->Comparison(), "compare"}}) {
        if (!QTest::qWaitForWindowExposed(tool) || !WaitLayoutSettled(tool))
            return 1;
        const QMap<QString, QRect> layout = ToolLayout(tool);
        for (auto it = layout.cbegin(); it != layout.cend(); ++it)
            out << tag << '\t' << it.key() << '\t' << Describe(*it) << '\n';
    }
    return 0;
}

int main(int argc, char *argv[])
{
    WindowTestOptions options;
    options.instead = []() -> std::optional<int> {
        ReferenceExecutable = QCoreApplication::applicationFilePath();
        if (QCoreApplication::arguments().contains(QLatin1String("--layout")))
            return PrintLayout();
        return std::nullopt;
    };
    return WindowTestMain<ScalingTest>(argc, argv, options);
}

#include "ScalingTest.moc"
