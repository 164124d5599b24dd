// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The fixture itself: whatever a test leaves of the main window, RestoreForm1 gives the next
// test the window as the program made it.
#include "WindowTestMain.h"

#include "FindWindow.h"
#include "RecitationWindow.h"

#include <QMenu>

using namespace platform;

class FixtureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void restoresWhatATestLeft_data();
    void restoresWhatATestLeft();
    void cleanup();

private:
    struct Seen
    {
        QString introduction, verse;
        int introductionPixels = 0, versePixels = 0, listPixels = 0;
        TTabSheet *page = nullptr;
        int caret = 0;
    };
    static Seen Look();
    Seen m_start;
};

FixtureTest::Seen FixtureTest::Look()
{
    return {Form1->Memo1->toPlainText(), Form1->Memo2->toPlainText(),
            QFontInfo(Form1->Memo1->font()).pixelSize(), QFontInfo(Form1->Memo2->font()).pixelSize(),
            QFontInfo(Form1->ListBox1->font()).pixelSize(), Form1->PageControl1->ActivePage(),
            Form1->Memo2->SelStart()};
}

void FixtureTest::initTestCase()
{
    QVERIFY(ShowActiveForm1());
    m_start = Look();
    QVERIFY(!m_start.verse.isEmpty());
}

void FixtureTest::cleanup()
{
    QVERIFY(RestoreForm1());
}

void FixtureTest::restoresWhatATestLeft_data()
{
    QTest::addColumn<QString>("left");
    for (const char *left : {"text edited", "text sizes changed", "other page", "caret moved",
                             "find window open", "recitation window open", "menu open",
                             "all of it"})
        QTest::newRow(left) << QString::fromLatin1(left);
}

void FixtureTest::restoresWhatATestLeft()
{
    QFETCH(QString, left);
    const bool all = left == QLatin1String("all of it");
    if (all || left == QLatin1String("text edited")) {
        Form1->Memo1->SetLinesText(QStringLiteral("改过的简介"));
        Form1->Memo2->SetLinesText(QStringLiteral("改过的原文"));
    }
    if (all || left == QLatin1String("text sizes changed")) {
        ChangeTextSize(Form1->Memo1, 1);
        ChangeTextSize(Form1->Memo2, 1);
        ChangeTextSize(Form1->ListBox1, -1);
    }
    if (all || left == QLatin1String("other page"))
        Form1->PageControl1->SetActivePage(Form1->TabSheet1);
    if (all || left == QLatin1String("caret moved"))
        Form1->Memo2->SetSelStart(5);
    if (all || left == QLatin1String("find window open")) {
        Form1->OpenFind();
        QVERIFY(QTest::qWaitForWindowExposed(Form1->FindTool()));
    }
    if (all || left == QLatin1String("recitation window open")) {
        Form1->OpenRecitation();
        QVERIFY(QTest::qWaitForWindowExposed(Form1->RecitationTool()));
    }
    QMenu *menu = nullptr;
    if (all || left == QLatin1String("menu open")) {
        menu = new QMenu(Form1);
        menu->addAction(QStringLiteral("查找…"));
        menu->popup(Form1->mapToGlobal(QPoint(40, 40)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
    }
    const Seen changed = Look();
    QVERIFY(changed.introduction != m_start.introduction || changed.verse != m_start.verse ||
            changed.introductionPixels != m_start.introductionPixels ||
            changed.versePixels != m_start.versePixels || changed.listPixels != m_start.listPixels ||
            changed.page != m_start.page || changed.caret != m_start.caret ||
            QApplication::activeWindow() != Form1 || (menu && menu->isVisible()));

    QVERIFY(RestoreForm1());
    const Seen now = Look();
    QCOMPARE(now.introduction, m_start.introduction);
    QCOMPARE(now.verse, m_start.verse);
    QCOMPARE(now.introductionPixels, m_start.introductionPixels);
    QCOMPARE(now.versePixels, m_start.versePixels);
    QCOMPARE(now.listPixels, m_start.listPixels);
    QCOMPARE(now.page, m_start.page);
    QCOMPARE(now.caret, 0);
    QVERIFY(!Form1->FindTool() || !Form1->FindTool()->isVisible());
    QVERIFY(!Form1->RecitationTool() || !Form1->RecitationTool()->isVisible());
    QVERIFY(!menu || !menu->isVisible());
    QCOMPARE(QApplication::activeWindow(), Form1);
    delete menu;
}

MORVASTI_WINDOW_TEST_MAIN(FixtureTest)

#include "FixtureTest.moc"
