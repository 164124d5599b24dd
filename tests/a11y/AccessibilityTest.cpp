// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// What a screen reader finds in the window: the accessibility tree walked through QAccessible,
// as an assistive technology walks it.
#include "WindowTestMain.h"

#include "ComparisonWindow.h"
#include "CompositionWindow.h"
#include "Core.h"
#include "FindWindow.h"
#include "CompositionDrill.h"
#include "RecitationWindow.h"
#include "HitListModel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

using namespace platform;

namespace {

// Roles that a reader can act on or move the focus into; each needs a name.
bool IsInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::Link:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::ScrollBar:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
        return true;
    default:
        return false;
    }
}

bool HasHan(const QString &text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Han)
            return true;
    return false;
}

struct Node
{
    QAccessibleInterface *iface;
    QString path;
};

// Every visible interface under root, depth first, with a readable path for messages.
QList<Node> Walk(QAccessibleInterface *root)
{
    QList<Node> out;
    QList<Node> stack{{root, QStringLiteral("Form1")}};
    while (!stack.isEmpty()) {
        const Node node = stack.takeLast();
        if (node.iface->state().invisible)
            continue;
        out << node;
        for (int i = node.iface->childCount() - 1; i >= 0; --i) {
            QAccessibleInterface *child = node.iface->child(i);
            if (!child)
                continue;
            const QString what = child->object() && !child->object()->objectName().isEmpty()
                                     ? child->object()->objectName()
                                     : QString::number(child->role(), 16);
            stack << Node{child, node.path + QLatin1Char('/') + what};
        }
    }
    return out;
}

// Interactive elements without a (Chinese) name, as "path role" lines.
QStringList Unnamed(QAccessibleInterface *root)
{
    QStringList out;
    for (const Node &n : Walk(root)) {
        if (!IsInteractive(n.iface->role()))
            continue;
        const QString name = n.iface->text(QAccessible::Name).trimmed();
        if (name.isEmpty() || !HasHan(name))
            out << QStringLiteral("%1 (role 0x%2, name '%3')")
                       .arg(n.path, QString::number(n.iface->role(), 16), name);
    }
    return out;
}

QAccessibleInterface *Of(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void everyInteractiveElementHasAChineseName();
    void anUnnamedControlIsFound();
    void controlsHaveNameAndRole_data();
    void controlsHaveNameAndRole();
    void listItemsAreTheCategories();
    void tabsAreNamedAfterTheirPagesAndSwitchThem();
    void linksOpenThroughTheirAction_data();
    void linksOpenThroughTheirAction();
    void tabOrderIsUnchanged();
    void findWindowIsNamed();
    void recitationWindowIsNamed();
    void compositionWindowsAreNamed();
    void readingAtTheCaretIsDescribed_data();
    void readingAtTheCaretIsDescribed();

private:
    UrlCatcher *m_urls = nullptr;
};

void AccessibilityTest::initTestCase()
{
    m_urls = new UrlCatcher;
    m_urls->setParent(this);
    QVERIFY(Form1);
    QVERIFY(ShowActiveForm1());
}

void AccessibilityTest::cleanup()
{
    QVERIFY(RestoreForm1());
}

void AccessibilityTest::everyInteractiveElementHasAChineseName()
{
    // Both pages in turn: a screen reader reaches only the page in front.
    for (TTabSheet *page : Form1->PageControl1->Pages()) {
        Form1->PageControl1->SetActivePage(page);
        const QStringList unnamed = Unnamed(Of(Form1));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }
    Form1->PageControl1->SetActivePage(Form1->TabSheet2);
}

void AccessibilityTest::anUnnamedControlIsFound()
{
    auto *stray = new QPushButton(Form1->TabSheet2);
    stray->setObjectName(QStringLiteral("Stray"));
    stray->show();
    const QStringList unnamed = Unnamed(Of(Form1));
    delete stray;
    QCOMPARE(unnamed.size(), 1);
    QVERIFY2(unnamed.first().contains(QLatin1String("/Stray")), qPrintable(unnamed.first()));
}

void AccessibilityTest::controlsHaveNameAndRole_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("Label1") << "Label1" << int(QAccessible::Link) << "Quenlora网站";
    QTest::newRow("Label2") << "Label2" << int(QAccessible::Link) << "Vintresk网站";
    QTest::newRow("Label3") << "Label3" << int(QAccessible::Link) << "更多的中医软件";
    QTest::newRow("Button1") << "Button1" << int(QAccessible::PushButton) << "退出";
    QTest::newRow("Button2") << "Button2" << int(QAccessible::PushButton) << "软件更新";
    QTest::newRow("Image1") << "Image1" << int(QAccessible::Graphic) << "中医Morvasti横幅";
    QTest::newRow("StatusBar1") << "StatusBar1" << int(QAccessible::StatusBar) << "状态栏";
    QTest::newRow("tabs") << "PageControlTabs" << int(QAccessible::PageTabList) << "Morvasti原文";
    QTest::newRow("Memo1") << "Memo1" << int(QAccessible::EditableText) << "简介";
    QTest::newRow("GroupBox1") << "GroupBox1" << int(QAccessible::Grouping) << "分类栏";
    QTest::newRow("ListBox1") << "ListBox1" << int(QAccessible::List) << "方剂分类";
    QTest::newRow("GroupBox2") << "GroupBox2" << int(QAccessible::Grouping) << "原文栏";
    QTest::newRow("Memo2") << "Memo2" << int(QAccessible::EditableText) << "原文";
    QTest::newRow("caption minimise") << "MinimiseButton" << int(QAccessible::PushButton) << "最小化";
    QTest::newRow("caption close") << "CloseButton" << int(QAccessible::PushButton) << "关闭";
}

void AccessibilityTest::controlsHaveNameAndRole()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    auto *widget = Form1->findChild<QWidget *>(control);
    if (!widget && control.endsWith(QLatin1String("Button")) && control != QLatin1String("Button"))
        QSKIP("the window has no caption bar of its own here");
    QVERIFY2(widget, qPrintable(control));
    QAccessibleInterface *iface = Of(widget);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    if (role == QAccessible::Link) {
        QVERIFY(iface->state().linked);
        QVERIFY(!iface->state().focusable);
        QAccessibleActionInterface *actions = iface->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QCOMPARE(actions->localizedActionName(QAccessibleActionInterface::pressAction()),
                 QStringLiteral("打开"));
        QVERIFY(HasHan(iface->text(QAccessible::Description)));
    }
}

void AccessibilityTest::listItemsAreTheCategories()
{
    QAccessibleInterface *list = Of(Form1->ListBox1);
    const QStringList items = Form1->ListBox1->Items();
    QCOMPARE(items.size(), 20);
    QCOMPARE(list->childCount(), items.size());
    Form1->ListBox1->SetItemIndex(3);
    for (int i = 0; i < items.size(); ++i) {
        QAccessibleInterface *item = list->child(i);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), items[i]);
        QCOMPARE(bool(item->state().selected), i == 3);
    }
}

void AccessibilityTest::tabsAreNamedAfterTheirPagesAndSwitchThem()
{
    QAccessibleInterface *bar = Of(Form1->PageControl1->TabBar());
    // Besides the tabs the bar holds its scroll buttons, hidden while every tab fits.
    QList<QAccessibleInterface *> tabs;
    for (int i = 0; i < bar->childCount(); ++i)
        if (bar->child(i)->role() == QAccessible::PageTab)
            tabs << bar->child(i);
    QCOMPARE(tabs.size(), 2);
    QCOMPARE(tabs[0]->text(QAccessible::Name), QStringLiteral("Morvasti简介"));
    QCOMPARE(tabs[1]->text(QAccessible::Name), QStringLiteral("Morvasti原文"));
    QCOMPARE(Form1->PageControl1->ActivePage(), Form1->TabSheet2);
    tabs[0]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(Form1->PageControl1->ActivePage(), Form1->TabSheet1);
    QVERIFY(Form1->Memo1->isVisible());
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Morvasti简介"));
    tabs[1]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(Form1->PageControl1->ActivePage(), Form1->TabSheet2);
}

void AccessibilityTest::linksOpenThroughTheirAction_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("Label1") << "Label1";
    QTest::newRow("Label2") << "Label2";
    QTest::newRow("Label3") << "Label3";
}

void AccessibilityTest::linksOpenThroughTheirAction()
{
    QFETCH(QString, label);
    auto *widget = Form1->findChild<TLabel *>(label);
    QVERIFY(widget);
    // The action opens what a click opens.
    m_urls->urls.clear();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, widget->height() / 2));
    QCOMPARE(m_urls->urls.size(), 1);
    const QUrl clicked = m_urls->urls.first();
    m_urls->urls.clear();
    Of(widget)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_urls->urls, QList<QUrl>{clicked});
}

void AccessibilityTest::tabOrderIsUnchanged()
{
    Form1->Button1->setFocus(Qt::OtherFocusReason);
    QList<QWidget *> visited{QApplication::focusWidget()};
    // The verse pane keeps the Tab key for its text, so the walk ends there.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    const QList<QWidget *> expected{Form1->Button1, Form1->Button2,
                                    Form1->PageControl1->TabBar(), Form1->ListBox1, Form1->Memo2};
    QCOMPARE(visited, expected);
    for (TLabel *label : {Form1->Label1, Form1->Label2, Form1->Label3})
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}
// The find window: every control named in Chinese with its role, the counter read out by its
// text, and one list item per hit named by its row.
void AccessibilityTest::findWindowIsNamed()
{
    Form1->OpenFind();
    FindWindow *find = Form1->FindTool();
    QVERIFY(find);
    find->Query->setText(QStringLiteral("黄芪"));
    find->Step(false);
    const QStringList unnamed = Unnamed(Of(find));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));

    const int hits = find->Hits()->Count();
    QVERIFY(hits > 0);
    const struct
    {
        QWidget *widget;
        QAccessible::Role role;
        QString name;
    } controls[] = {
        {find, QAccessible::Dialog, QStringLiteral("查找")},
        {find->Query, QAccessible::EditableText, QStringLiteral("查找内容")},
        {find->Previous, QAccessible::PushButton, QStringLiteral("上一处")},
        {find->Next, QAccessible::PushButton, QStringLiteral("下一处")},
        {find->Counter, QAccessible::StaticText, QStringLiteral("第 1 处，共 %1 处").arg(hits)},
        {find->List, QAccessible::List, QStringLiteral("全部列出")},
    };
    for (const auto &c : controls) {
        QAccessibleInterface *iface = Of(c.widget);
        QVERIFY2(iface, qPrintable(c.widget->objectName()));
        QCOMPARE(iface->role(), c.role);
        QCOMPARE(iface->text(QAccessible::Name), c.name);
    }
    QAccessibleInterface *list = Of(find->List);
    QCOMPARE(list->childCount(), hits);
    for (int i = 0; i < hits; ++i) {
        QAccessibleInterface *item = list->child(i);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), find->Hits()->RowAt(i).text);
        QVERIFY(item->text(QAccessible::Name).contains(QStringLiteral("黄芪")));
        QCOMPARE(bool(item->state().selected), i == 0);
    }
    find->close();
}

// The recitation window, in each way to recite and at its summary: every control named in
// Chinese, and the marked comparison read out as sentences.
void AccessibilityTest::recitationWindowIsNamed()
{
    Form1->Memo2->SetSelStart(0);
    Form1->OpenRecitation();
    RecitationWindow *window = Form1->RecitationTool();
    QVERIFY(window);
    QCOMPARE(Of(window)->role(), QAccessible::Dialog);
    QCOMPARE(Of(window)->text(QAccessible::Name), QStringLiteral("背诵"));
    window->Scope->setCurrentIndex(int(morvasti::RecitationScope::Formula));
    for (const auto way : {RecitationWindow::Way::Reveal, RecitationWindow::Way::Write,
                           RecitationWindow::Way::NextHalf, RecitationWindow::Way::Name,
                           RecitationWindow::Way::Composition}) {
        window->WayChoice->setCurrentIndex(int(way));
        window->StartRun();
        QCOMPARE(window->Pages->currentIndex(), 0);
        const QStringList unnamed = Unnamed(Of(window));
        QVERIFY2(unnamed.isEmpty(), qPrintable(window->WayChoice->currentText() + QLatin1Char('\n') +
                                               unnamed.join(QLatin1Char('\n'))));
    }
    // 组成: the answer named for what it asks, the marks' label for what it shows (their
    // sentences: RecitationTest).
    QCOMPARE(Of(window->Answer)->text(QAccessible::Name), QStringLiteral("组成"));
    QCOMPARE(Of(window->Verse)->text(QAccessible::Name), QStringLiteral("药味"));
    // 挖空 in 默写: its switch named, the blanks counted for the ear.
    QCOMPARE(Of(window->Drill->Blanks)->role(), QAccessible::CheckBox);
    QCOMPARE(Of(window->Drill->Blanks)->text(QAccessible::Name), QStringLiteral("挖空"));
    QCOMPARE(Of(window->Drill->CardContent)->text(QAccessible::Name), QStringLiteral("卡片内容"));
    window->WayChoice->setCurrentIndex(int(RecitationWindow::Way::Write));
    window->Drill->Blanks->setChecked(true);
    window->StartRun();
    QCOMPARE(Of(window->Answer)->text(QAccessible::Name), QStringLiteral("挖空"));
    QCOMPARE(Of(window->Verse)->text(QAccessible::Description), QStringLiteral("方歌里的 9 处药名已遮住"));
    QVERIFY2(Unnamed(Of(window)).isEmpty(), qPrintable(Unnamed(Of(window)).join(QLatin1Char('\n'))));
    window->Drill->Blanks->setChecked(false);
    window->StartRun();
    QCOMPARE(Of(window->Verse)->text(QAccessible::Name), QStringLiteral("方歌"));
    // 默写 with 术 typed as 木 and 甘 left out: the marks said in words, the score read by its text.
    window->WayChoice->setCurrentIndex(int(RecitationWindow::Way::Write));
    window->StartRun();
    window->Answer->setPlainText(QStringLiteral("四君子汤中和义参木茯苓草比益以夏陈名六君祛痰补气阳虚饵除却半夏名异功或加香砂胃寒使"));
    window->CheckOrNext();
    QCOMPARE(Of(window->Verse)->role(), QAccessible::StaticText);
    QCOMPARE(Of(window->Verse)->text(QAccessible::Name), QStringLiteral("方歌"));
    QCOMPARE(Of(window->Verse)->text(QAccessible::Description),
             QStringLiteral("40 / 42 字。第 9 字错，应为 术；第 12 字漏了，应为 甘"));
    QCOMPARE(Of(window->Score)->text(QAccessible::Name), QStringLiteral("40 / 42 字"));
    QCOMPARE(Of(window->Answer)->role(), QAccessible::EditableText);
    QCOMPARE(Of(window->Answer)->text(QAccessible::Name), QStringLiteral("默写"));
    // The summary, with its list of what needed more.
    window->CheckOrNext();
    window->Answer->setPlainText(QStringLiteral("四君子汤中和义参术茯苓甘草比益以夏陈名六君祛痰补气阳虚饵除却半夏名异功或加香砂胃寒使"));
    window->CheckOrNext();
    window->CheckOrNext();
    QCOMPARE(window->Pages->currentIndex(), 1);
    QCOMPARE(Of(window->SummaryList)->role(), QAccessible::List);
    QCOMPARE(Of(window->SummaryList)->childCount(), 1);
    QCOMPARE(Of(window->SummaryList)->child(0)->text(QAccessible::Name), QStringLiteral("四君子汤（错 1 次）"));
    const QStringList unnamed = Unnamed(Of(window));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    window->close();
}

// 组成 and 类方比较: every control named in Chinese with its role, a drug's row read out with
// its reading and its mark.
void AccessibilityTest::compositionWindowsAreNamed()
{
    TMemo *pane = Form1->Memo2;
    const int line = int(LinesOfUtf8(morvasti::VerseText()).indexOf(QStringLiteral("人参养营即十全　除却川芎五味联")));
    QVERIFY(line > 0);
    pane->SetSelStart(pane->WholeTextPosition(pane->document()->findBlockByNumber(line).position()));
    Form1->OpenComposition();
    CompositionWindow *window = Form1->CompositionTool();
    QVERIFY(window);
    window->OpenComparison();
    ComparisonWindow *compare = window->Comparison();
    compare->SecondQuery->setText(QStringLiteral("十全大补汤"));
    for (QWidget *w : {static_cast<QWidget *>(window), static_cast<QWidget *>(compare)}) {
        const QStringList unnamed = Unnamed(Of(w));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }
    const struct
    {
        QWidget *widget;
        QAccessible::Role role;
        QString name;
    } controls[] = {
        {window, QAccessible::Dialog, QStringLiteral("组成")},
        {window->Title, QAccessible::StaticText, QStringLiteral("人参养营汤")},
        {window->FormulaChoice, QAccessible::ComboBox, QStringLiteral("本条诸方")},
        {window->Drugs, QAccessible::List, QStringLiteral("药物")},
        {window->CompareButton, QAccessible::PushButton, QStringLiteral("类方比较…")},
        {compare, QAccessible::Dialog, QStringLiteral("类方比较")},
        {compare->FirstQuery, QAccessible::EditableText, QStringLiteral("甲方")},
        {compare->SecondQuery, QAccessible::EditableText, QStringLiteral("乙方")},
        {compare->FirstList, QAccessible::List, QStringLiteral("甲方候选")},
        {compare->SecondList, QAccessible::List, QStringLiteral("乙方候选")},
        {compare->Both, QAccessible::List, QStringLiteral("两方共有")},
        {compare->OnlyFirst, QAccessible::List, QStringLiteral("仅甲方有")},
        {compare->OnlySecond, QAccessible::List, QStringLiteral("仅乙方有")},
    };
    for (const auto &c : controls) {
        QAccessibleInterface *iface = Of(c.widget);
        QVERIFY2(iface, qPrintable(c.widget->objectName()));
        QCOMPARE(iface->role(), c.role);
        QCOMPARE(iface->text(QAccessible::Name), c.name);
    }
    QAccessibleInterface *drugs = Of(window->Drugs);
    QCOMPARE(drugs->childCount(), window->Drugs->count());
    QStringList rows;
    for (int i = 0; i < drugs->childCount(); ++i)
        rows << drugs->child(i)->text(QAccessible::Name);
    QVERIFY2(rows.contains(QStringLiteral("生姜　shēng jiāng　（煎加）")), qPrintable(rows.join(QLatin1Char('\n'))));
    QCOMPARE(Of(compare->OnlySecond)->childCount(), compare->OnlySecond->count());
    compare->close();
    window->close();
}

void AccessibilityTest::readingAtTheCaretIsDescribed_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("word"); // empty: the description as the definition gives it
    const QString baizhu = QStringLiteral("更有芪防同白术　别名止汗玉屏风");
    QTest::newRow("before 术 of 白术") << baizhu << 6 << QStringLiteral("白术 bái zhú");
    QTest::newRow("after 白术, before a space") << baizhu << 7 << QStringLiteral("白术 bái zhú");
    QTest::newRow("before 芪, for 黄芪") << baizhu << 2 << QStringLiteral("芪 → 黄芪 huáng qí");
    QTest::newRow("after 芪, before 防") << baizhu << 3 << QStringLiteral("防 → 防风 fáng fēng");
    QTest::newRow("after 参, before 术") << QStringLiteral("四君子汤中和义　参术茯苓甘草比") << 9
                                     << QStringLiteral("术 → 白术 bái zhú");
    QTest::newRow("before an entry number") << QStringLiteral("1．四君子汤") << 0 << QString();
}

// The verse pane's description ends with the word at the caret and its reading. (Qt raises
// DescriptionChanged with each new description; the offscreen platform's accessibility is never
// active, so no event reaches a handler here.)
void AccessibilityTest::readingAtTheCaretIsDescribed()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, word);
    TMemo *pane = Form1->Memo2;
    const QString defined = QStringLiteral("Morvasti全文；可以编辑，编辑的内容不保存");
    const int number = int(LinesOfUtf8(morvasti::VerseText()).indexOf(line));
    QVERIFY(number >= 0);
    pane->SetSelStart(pane->WholeTextPosition(pane->document()->findBlockByNumber(number).position()) + column);
    const QString description = Of(pane)->text(QAccessible::Description);
    pane->SetSelStart(0);
    QCOMPARE(description, word.isEmpty() ? defined : defined + QStringLiteral("；光标处：") + word);
}

MORVASTI_WINDOW_TEST_MAIN(AccessibilityTest)

#include "AccessibilityTest.moc"
