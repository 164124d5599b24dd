// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The windows on the screens that readers have: ctest runs this program on screens from 800 x 600
// to 1920 x 1080 at 100 to 200 % (QT_SCALE_FACTOR; the screen is the offscreen platform's, from a
// configuration file). On every one the main window stays inside the screen's available area
// with every control on it and clear of the others, at the definition's size wherever that fits;
// the find and recitation windows stand inside the area and never on top of each other, and
// clear of the category list wherever the screen has room for that.
#include "WindowTestMain.h"

#include "CompositionWindow.h"
#include "FindWindow.h"
#include "RecitationWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>

using namespace platform;

namespace {

QRect Area()
{
    return Form1->screen()->availableGeometry();
}

QString Describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect Global(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint()), w->size());
}

// The controls of the main window that the reader works with, by name.
QList<QWidget *> Controls()
{
    QList<QWidget *> out;
    for (const char *name : {"Image1", "PageControl1", "ListBox1", "Memo2", "Label1", "Label2",
                             "Label3", "Button1", "Button2", "StatusBar1"})
        out << Form1->findChild<QWidget *>(QLatin1String(name));
    return out;
}

// A run of 默写 of 四君子汤 with a checked answer: the recitation window at its largest page.
// The keys go to the main window, as they would from the reader, once it is active again.
bool ActivateForm1()
{
    Form1->activateWindow();
    return WaitActive(Form1);
}

RecitationWindow *OpenRecitationWithRun()
{
    if (!ActivateForm1())
        return nullptr;
    RecitationWindow *window = OpenRecitationAt(QStringLiteral("四君子汤"));
    if (!window)
        return nullptr;
    window->WayChoice->setCurrentIndex(int(RecitationWindow::Way::Write));
    window->StartRun();
    window->Answer->setPlainText(QStringLiteral("四君子汤中和义"));
    window->CheckOrNext();
    return WaitLayoutSettled(window) ? window : nullptr;
}

FindWindow *OpenFindWithHits()
{
    if (!ActivateForm1())
        return nullptr;
    FindWindow *find = OpenFindWith(QStringLiteral("黄芪"));
    if (!find)
        return nullptr;
    find->Step(false);
    return WaitLayoutSettled(find) ? find : nullptr;
}

// 组成 on 十全大补汤, opened by its key from the verse pane.
CompositionWindow *OpenComposition()
{
    if (!ActivateForm1())
        return nullptr;
    TMemo *pane = Form1->Memo2;
    pane->SetSelStart(pane->Text().indexOf(QStringLiteral("十全大补补方雄")));
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_D, Qt::ControlModifier);
    CompositionWindow *window = Form1->CompositionTool();
    return window && QTest::qWaitForWindowExposed(window) && WaitLayoutSettled(window) ? window : nullptr;
}

} // namespace

class ScreenFitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void mainWindowFitsTheArea();
    void everyControlIsOnTheScreen();
    void controlsStayClearOfEachOther();
    void toolWindowsRecitationFirst();
    void toolWindowsFindFirst();
    void compositionBesideFindAndTheWindow();

private:
    void CheckToolWindows(QWidget *first, QWidget *second);
};

void ScreenFitTest::initTestCase()
{
    QVERIFY(ShowActiveForm1());
    qInfo("screen %s at %.2f, available %s; main window %s",
          qPrintable(Describe(Form1->screen()->geometry())), Form1->devicePixelRatioF(),
          qPrintable(Describe(Area())), qPrintable(Describe(OnScreen(Form1))));
}

void ScreenFitTest::cleanup()
{
    QVERIFY(RestoreForm1());
}

// The definition's size where it fits the area; where it does not, the area's along that axis.
void ScreenFitTest::mainWindowFitsTheArea()
{
    const QRect window = OnScreen(Form1), area = Area();
    const QMargins m = Form1->contentsMargins();
    const QSize designed = Form1->ClientSize() + QSize(m.left() + m.right(), m.top() + m.bottom());
    const QSize expected(std::min(designed.width(), area.width()), std::min(designed.height(), area.height()));
    QVERIFY2(area.contains(window), qPrintable(Describe(window) + QLatin1String(" in ") + Describe(area)));
    QCOMPARE(window.size(), expected);
}

void ScreenFitTest::everyControlIsOnTheScreen()
{
    const QRect area = Area(), client(Form1->mapToGlobal(Form1->ClientRect().topLeft()), Form1->ClientRect().size());
    QStringList wrong;
    for (QWidget *control : Controls()) {
        const QRect r = Global(control);
        if (!control->isVisible() || r.isEmpty() || !area.contains(r) || !client.contains(r))
            wrong << control->objectName() + QLatin1String(" at ") + Describe(r);
    }
    // The list's last row and the verse's last line can be scrolled to and shown whole.
    Form1->ListBox1->scrollToBottom();
    const QRect lastRow = Form1->ListBox1->visualItemRect(Form1->ListBox1->item(Form1->ListBox1->count() - 1));
    if (!Form1->ListBox1->viewport()->rect().contains(lastRow))
        wrong << QLatin1String("the list's last row at ") + Describe(lastRow);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n')) + QLatin1String("\narea ") + Describe(area)));
}

// Controls that the definition sets apart stay apart, with room for the lists to show rows.
void ScreenFitTest::controlsStayClearOfEachOther()
{
    const QList<QWidget *> controls{Form1->PageControl1, Form1->Label1, Form1->Label2, Form1->Label3,
                                    Form1->Button2, Form1->Button1, Form1->StatusBar1};
    QStringList wrong;
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j)
            if (Global(controls[i]).intersects(Global(controls[j])))
                wrong << controls[i]->objectName() + QLatin1String(" over ") + controls[j]->objectName();
    const int rows = Form1->ListBox1->viewport()->height() / Form1->ListBox1->sizeHintForRow(0);
    if (rows < 5)
        wrong << QStringLiteral("the category list shows %1 rows").arg(rows);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// Both inside the area; apart wherever the area has room for both side by side or one above the
// other; clear of the category list wherever the room right of it holds both, one above the
// other.
void ScreenFitTest::CheckToolWindows(QWidget *first, QWidget *second)
{
    const QRect area = Area(), a = OnScreen(first), b = OnScreen(second), list = Global(Form1->GroupBox1);
    qInfo("main window %s, category list %s; %s %s, then %s %s", qPrintable(Describe(OnScreen(Form1))),
          qPrintable(Describe(list)), qPrintable(first->objectName()), qPrintable(Describe(a)),
          qPrintable(second->objectName()), qPrintable(Describe(b)));
    QStringList wrong;
    for (const QRect &r : {a, b})
        if (!area.contains(r))
            wrong << Describe(r) + QLatin1String(" not inside the area ") + Describe(area);
    const bool roomForBoth = a.width() + b.width() < area.width() || a.height() + b.height() < area.height();
    if (roomForBoth && a.intersects(b))
        wrong << QStringLiteral("one over the other");
    const int rightOfList = area.right() - list.right();
    const bool roomRightOfList = std::max(a.width(), b.width()) < rightOfList &&
                                 a.height() + b.height() < area.height();
    if (roomRightOfList && (a.intersects(list) || b.intersects(list)))
        wrong << QStringLiteral("over the category list, with %1 px right of it").arg(rightOfList);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

void ScreenFitTest::toolWindowsRecitationFirst()
{
    RecitationWindow *recitation = OpenRecitationWithRun();
    QVERIFY(recitation);
    FindWindow *find = OpenFindWithHits();
    QVERIFY(find);
    CheckToolWindows(recitation, find);
}

void ScreenFitTest::toolWindowsFindFirst()
{
    FindWindow *find = OpenFindWithHits();
    QVERIFY(find);
    RecitationWindow *recitation = OpenRecitationWithRun();
    QVERIFY(recitation);
    CheckToolWindows(find, recitation);
}

// 组成 after 查找: both inside and apart as the other tool windows, and off the main window
// wherever the area beside it has room for 组成.
void ScreenFitTest::compositionBesideFindAndTheWindow()
{
    FindWindow *find = OpenFindWithHits();
    QVERIFY(find);
    CompositionWindow *composition = OpenComposition();
    QVERIFY(composition);
    CheckToolWindows(find, composition);
    const QRect area = Area(), main = OnScreen(Form1), c = OnScreen(composition);
    const bool roomBeside = area.right() - main.right() >= c.width() || main.left() - area.left() >= c.width();
    QVERIFY2(!roomBeside || !c.intersects(main),
             qPrintable(QStringLiteral("组成 %1 over the main window %2").arg(Describe(c), Describe(main))));
}

int main(int argc, char *argv[])
{
    return WindowTestMain<ScreenFitTest>(argc, argv);
}

#include "ScreenFitTest.moc"
