// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// A soak of the real window: seeded random events of every kind the reader can make (category
// choices by mouse and keyboard, page switches, typing, pasting up to 1 MB, deleting text and
// headings, link clicks whose hand-off fails, minimise and restore), each checked against what
// the handlers must do, and afterwards every behaviour of the handlers once more.
//
//   soak            50,000 events (MORVASTI_SOAK_EVENTS), seed from MORVASTI_SOAK_SEED or random
//   soak --session  a short fixed session (for memcheck): every category, every link, typing and
//                   deleting in both panes, the "找不到" box opened and closed
//
// The hand-off to a browser must fail in this run: PATH must hold no xdg-open.
#include "Core.h"
#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include <time.h>

using namespace platform;

namespace {

int g_failures = 0;
std::uint64_t g_seed = 0;
long g_event = -1;
const char *g_kind = "start";

void Fail(const QString &what)
{
    ++g_failures;
    std::fprintf(stderr, "FAIL at event %ld (%s), seed %llu: %s\n", g_event, g_kind,
                 static_cast<unsigned long long>(g_seed), qPrintable(what));
}

#define EXPECT(condition, what)                                                                   \
    do {                                                                                          \
        if (!(condition))                                                                         \
            Fail(what);                                                                           \
    } while (0)

// Dismisses every modal message box with its OK button and keeps the texts that they showed.
class BoxWatcher : public QObject
{
public:
    BoxWatcher()
    {
        m_poll.setInterval(2);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        m_poll.start();
    }
    QStringList texts;

private:
    QTimer m_poll;
};

// Receives the addresses that reach the desktop services while it exists.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open");
    }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    QList<QUrl> urls;

public slots:
    void Open(const QUrl &url) { urls << url; }
};

QString Verse()
{
    static const QString verse = ToQString(morvasti::WholeTextFromLines(morvasti::VerseText()));
    return verse;
}

void Settle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EnsureActive()
{
    if (Form1->isMinimized() || !Form1->isVisible())
        Form1->showNormal();
    if (QApplication::activeWindow() != Form1) {
        Form1->activateWindow();
        (void)QTest::qWaitForWindowActive(Form1, 1000);
    }
}

void ShowPage(int index)
{
    TPageControl *pages = Form1->PageControl1;
    if (pages->TabBar()->currentIndex() != index)
        QTest::mouseClick(pages->TabBar(), Qt::LeftButton, {}, pages->TabBar()->tabRect(index).center());
    EXPECT(pages->ActivePage() == pages->Pages().at(index), QStringLiteral("page %1 not shown").arg(index));
}

class Soak
{
public:
    explicit Soak(std::uint64_t seed) : m_rng(seed) {}

    void RandomEvent()
    {
        const int weights[] = {20, 15, 8, 15, 10, 4, 3, 5, 5, 3, 1};
        std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
        switch (pick(m_rng)) {
        case 0: g_kind = "category by mouse"; ChooseByMouse(Below(20)); break;
        case 1: g_kind = "category by keyboard"; ChooseByKeyboard(); break;
        case 2: g_kind = "page switch"; ShowPage(Below(2)); break;
        case 3: g_kind = "typing"; Type(PickPane(), RandomText(1 + Below(20), false)); break;
        case 4: g_kind = "deleting"; DeleteRange(PickPane()); break;
        case 5: g_kind = "deleting a heading"; DeleteHeading(Below(20)); break;
        case 6: g_kind = "typing a category name"; Type(Form1->Memo2, ToQString(morvasti::kCategoryTable[Below(20)].name)); break;
        case 7: g_kind = "pasting"; Paste(PickPane()); break;
        case 8: g_kind = "link click"; ClickLink(Below(4)); break;
        case 9: g_kind = "minimise and restore"; MinimiseAndRestore(); break;
        default: g_kind = "verse pane reset"; Form1->Memo2->SetLines(LinesOfUtf8(morvasti::VerseText())); break;
        }
        Settle();
    }

    // The category at row, clicked with the mouse; the click fires even on the selected row.
    void ChooseByMouse(int row)
    {
        EnsureActive();
        ShowPage(1);
        TListBox *list = Form1->ListBox1;
        list->scrollToItem(list->item(row));
        Expect expect(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        expect.Check();
    }

    void ChooseByKeyboard()
    {
        EnsureActive();
        ShowPage(1);
        TListBox *list = Form1->ListBox1;
        list->setFocus();
        const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_PageUp};
        const Qt::Key key = keys[Below(6)];
        const int before = list->ItemIndex();
        // Whatever row the key leads to: a change fires the handler, no change does nothing.
        Expect expect(-1);
        QTest::keyClick(list, key);
        if (list->ItemIndex() != before)
            expect.row = list->ItemIndex();
        expect.Check();
    }

    TMemo *PickPane()
    {
        const int page = Below(2);
        EnsureActive();
        ShowPage(page);
        return page == 0 ? Form1->Memo1 : Form1->Memo2;
    }

    void PlaceCaret(TMemo *pane)
    {
        QTextCursor cursor = pane->textCursor();
        cursor.setPosition(Below(pane->document()->characterCount()));
        pane->setTextCursor(cursor);
        pane->setFocus();
    }

    void Type(TMemo *pane, const QString &text)
    {
        EnsureActive();
        ShowPage(pane == Form1->Memo1 ? 0 : 1);
        PlaceCaret(pane);
        const int before = pane->document()->characterCount();
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(pane, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, pane, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        EXPECT(pane->document()->characterCount() == before + text.size(),
               QStringLiteral("typing %1 characters added %2").arg(text.size()).arg(pane->document()->characterCount() - before));
    }

    void DeleteRange(TMemo *pane)
    {
        PlaceCaret(pane);
        QTextCursor cursor = pane->textCursor();
        const int end = std::min(cursor.position() + Below(200), pane->document()->characterCount() - 1);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
        const int removed = cursor.selectionEnd() - cursor.selectionStart();
        const int before = pane->document()->characterCount();
        QTest::keyClick(pane, Below(2) ? Qt::Key_Delete : Qt::Key_Backspace);
        const int after = pane->document()->characterCount();
        EXPECT(removed > 0 ? after == before - removed : (after == before || after == before - 1),
               QStringLiteral("deleting %1 characters left %2 of %3").arg(removed).arg(after).arg(before));
    }

    // Selects a category's name in the verse pane, wherever it first stands, and deletes it.
    void DeleteHeading(int row)
    {
        EnsureActive();
        ShowPage(1);
        TMemo *pane = Form1->Memo2;
        const auto name = morvasti::kCategoryTable[row].name;
        const morvasti::CategorySpan span = morvasti::LocateCategory(View(pane->Text()), name);
        if (!span.found)
            return;
        pane->setFocus();
        pane->SetSelStart(span.start);
        pane->SetSelLength(span.length);
        QTest::keyClick(pane, Qt::Key_Delete);
    }

    void Paste(TMemo *pane)
    {
        // Mostly short; one paste in a hundred is between 64 kB and 1 MB.
        const int roll = Below(100);
        const int size = roll < 90 ? 1 + Below(1024) : roll < 99 ? 1024 + Below(64 * 1024) : 64 * 1024 + Below(1024 * 1024 - 64 * 1024);
        // Keep the panes from growing without bound over a long run.
        if (pane->document()->characterCount() > 3 * 1024 * 1024)
            pane->SetLines(LinesOfUtf8(pane == Form1->Memo1 ? morvasti::IntroductionText() : morvasti::VerseText()));
        QApplication::clipboard()->setText(RandomText(size, true));
        PlaceCaret(pane);
        const int before = pane->document()->characterCount();
        QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
        EXPECT(pane->document()->characterCount() > before, QStringLiteral("paste of %1 did not arrive").arg(size));
    }

    void ClickLink(int which)
    {
        EnsureActive();
        const QString verse = Form1->Memo2->Text();
        switch (which) {
        case 0: QTest::mouseClick(Form1->Label1, Qt::LeftButton, {}, Form1->Label1->rect().center()); break;
        case 1: QTest::mouseClick(Form1->Label2, Qt::LeftButton, {}, Form1->Label2->rect().center()); break;
        case 2: QTest::mouseClick(Form1->Label3, Qt::LeftButton, {}, Form1->Label3->rect().center()); break;
        default: QTest::mouseClick(Form1->Button2, Qt::LeftButton); break;
        }
        Settle();
        EXPECT(Form1->isVisible(), QStringLiteral("the window went away after a link"));
        EXPECT(m_boxes.texts.isEmpty(), QStringLiteral("a failed hand-off showed: %1").arg(m_boxes.texts.join(u'|')));
        m_boxes.texts.clear();
    }

    void MinimiseAndRestore()
    {
        const QSize size = Form1->size();
        Form1->showMinimized();
        Settle();
        Form1->showNormal();
        Settle();
        EnsureActive();
        EXPECT(Form1->size() == size, QStringLiteral("restore changed the size"));
    }

    std::mt19937_64 &Rng() { return m_rng; }
    BoxWatcher &Boxes() { return m_boxes; }

    // What must follow a choice in the list: row is the item the reader chose, or -1 when the
    // list reports no change and nothing may happen.
    struct Expect
    {
        explicit Expect(int chosen) : row(chosen)
        {
            whole = Form1->Memo2->Text();
            selStart = Form1->Memo2->SelStart();
            selLength = Form1->Memo2->SelLength();
            boxesBefore = Soak::Current->m_boxes.texts.size();
        }
        void Check()
        {
            Settle();
            QStringList &texts = Soak::Current->m_boxes.texts;
            const QStringList shown = texts.mid(boxesBefore);
            texts.clear();
            TMemo *pane = Form1->Memo2;
            if (row < 0) {
                EXPECT(shown.isEmpty(), QStringLiteral("a box without a selection change"));
                return;
            }
            EXPECT(Form1->ListBox1->ItemIndex() == row, QStringLiteral("list at %1, chose %2").arg(Form1->ListBox1->ItemIndex()).arg(row));
            const auto span = morvasti::LocateCategory(View(whole), morvasti::kCategoryTable[row].name);
            if (!span.found) {
                EXPECT(shown == QStringList{QStringLiteral("找不到")}, QStringLiteral("expected one 找不到, saw [%1]").arg(shown.join(u'|')));
                EXPECT(pane->SelStart() == selStart && pane->SelLength() == selLength, QStringLiteral("not found moved the selection"));
                return;
            }
            EXPECT(shown.isEmpty(), QStringLiteral("a box after a found category: %1").arg(shown.join(u'|')));
            EXPECT(pane->SelStart() == span.start && pane->SelLength() == span.length,
                   QStringLiteral("selection %1+%2, expected %3+%4").arg(pane->SelStart()).arg(pane->SelLength()).arg(span.start).arg(span.length));
            EXPECT(QApplication::focusWidget() == pane, QStringLiteral("focus not in the verse pane"));
        }
        int row;
        QString whole;
        int selStart = 0;
        int selLength = 0;
        qsizetype boxesBefore = 0;
    };

    static Soak *Current;

private:
    int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    QString RandomText(int size, bool forPaste)
    {
        static const QStringList lines = LinesOfUtf8(morvasti::VerseText());
        static const QString cjk = QStringLiteral("补益之剂汤散丸君臣佐使寒热温凉　、，。");
        QString text;
        text.reserve(size + 64);
        while (text.size() < size) {
            const int kind = Below(10);
            if (forPaste && kind < 5)
                text += lines.at(Below(lines.size())) + QLatin1Char('\n');
            else if (kind < 7)
                text += cjk.at(Below(cjk.size()));
            else if (kind < 9)
                text += QChar(u'a' + Below(26));
            else if (forPaste && Below(20) == 0)
                text += QString::fromUtf16(u"\U0001F33F");
            else
                text += QLatin1Char(Below(3) ? ' ' : '\n');
        }
        text.truncate(size);
        // A lone high surrogate at the cut would make the clipboard text invalid: a letter takes
        // its place, so that the text keeps its size (a paste of one unit is never empty).
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.back() = QLatin1Char('a');
        return text;
    }

    std::mt19937_64 m_rng;
    BoxWatcher m_boxes;
};

Soak *Soak::Current = nullptr;

// Every behaviour of the handlers, on the carried texts: the caption, each link's address,
// each category's jump with its heading as the top line, "找不到" for a deleted heading, and
// the exit button.
void CheckEveryBehaviour(Soak &soak)
{
    g_kind = "final check";
    Form1->Memo1->SetLines(LinesOfUtf8(morvasti::IntroductionText()));
    Form1->Memo2->SetLines(LinesOfUtf8(morvasti::VerseText()));
    EnsureActive();
    const QString version = Form1->Edit_SoftVer->Text();
    EXPECT(Form1->Caption() == ToQString(morvasti::ComposeCaption(View(version))), QStringLiteral("caption"));
    {
        UrlCatcher catcher;
        soak.ClickLink(0);
        soak.ClickLink(1);
        soak.ClickLink(2);
        soak.ClickLink(3);
        const int rows[] = {2, 3, 4, 1};
        EXPECT(catcher.urls.size() == 4, QStringLiteral("%1 addresses reached the browser").arg(catcher.urls.size()));
        for (int i = 0; i < 4 && i < catcher.urls.size(); ++i) {
            const QString expected = ToQString(morvasti::ComposeLinkAddress(
                morvasti::LinkTargetRow(rows[i]), View(ExeFileName), View(version)));
            EXPECT(catcher.urls[i].toString() == expected, QStringLiteral("address %1 is %2").arg(i).arg(catcher.urls[i].toString()));
        }
    }
    const QStringList lines = LinesOfUtf8(morvasti::VerseText());
    for (int row = 0; row < 20; ++row) {
        soak.ChooseByMouse(row);
        Settle();
        const int top = Form1->Memo2->cursorForPosition(QPoint(0, 0)).blockNumber();
        EXPECT(lines.value(top).endsWith(ToQString(morvasti::kCategoryTable[row].name)),
               QStringLiteral("row %1: top line is %2").arg(row).arg(lines.value(top)));
    }
    soak.DeleteHeading(5);
    soak.ChooseByMouse(5);
    Form1->Memo2->SetLines(lines);
    soak.ChooseByMouse(5);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    Settle();
    EXPECT(!Form1->isVisible(), QStringLiteral("the exit button left the window open"));
}

void ScriptedSession(Soak &soak)
{
    g_kind = "session";
    soak.Type(Form1->Memo1, QStringLiteral("读书笔记\n补益之剂"));
    soak.DeleteRange(Form1->Memo1);
    soak.Type(Form1->Memo2, QStringLiteral("方歌abc\n"));
    soak.DeleteRange(Form1->Memo2);
    for (int row = 0; row < 20; ++row)
        soak.ChooseByMouse(row);
    soak.ChooseByKeyboard();
    for (int link = 0; link < 4; ++link)
        soak.ClickLink(link);
    soak.DeleteHeading(19);
    soak.ChooseByMouse(19);
    soak.MinimiseAndRestore();
    CheckEveryBehaviour(soak);
}

std::uint64_t SeedFromEnvironment()
{
    if (const QByteArray given = qgetenv("MORVASTI_SOAK_SEED"); !given.isEmpty())
        return given.toULongLong();
    return (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();
}

} // namespace

int main(int argc, char *argv[])
{
    const bool session = argc > 1 && qstrcmp(argv[1], "--session") == 0;
    TApplication application(argc, argv);
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->CreateForm(Form1);
    QApplication::setQuitOnLastWindowClosed(false);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return 2;
    EnsureActive();
    // The hand-off must fail here, or the soak would start browsers.
    if (ShellExecuteW(Form1, QString(), QStringLiteral("http://a.example/"), QString(), QString(), SW_SHOWNORMAL) > 32) {
        std::fprintf(stderr, "the hand-off to a browser works here; run with no xdg-open on PATH\n");
        return 2;
    }

    g_seed = SeedFromEnvironment();
    Soak soak(g_seed);
    Soak::Current = &soak;
    if (session) {
        ScriptedSession(soak);
        std::printf("session: %d failures\n", g_failures);
        return g_failures == 0 ? 0 : 1;
    }

    const long events = qEnvironmentVariableIntValue("MORVASTI_SOAK_EVENTS") > 0
                            ? qEnvironmentVariableIntValue("MORVASTI_SOAK_EVENTS") : 50000;
    std::printf("soak: %ld events, seed %llu (replay with MORVASTI_SOAK_SEED=%llu)\n", events,
                static_cast<unsigned long long>(g_seed), static_cast<unsigned long long>(g_seed));
    std::fflush(stdout);

    // A hang shows as an event that does not end: the watchdog names it and stops the run.
    std::atomic<long> current{-1};
    std::atomic<std::int64_t> startedAt{0};
    std::atomic<bool> done{false};
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    std::thread watchdog([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (current >= 0 && now() - startedAt > 30000) {
                std::fprintf(stderr, "HANG at event %ld, seed %llu\n", current.load(),
                             static_cast<unsigned long long>(g_seed));
                std::_Exit(3);
            }
        }
    });

    // An event must be answered within 1 s of the window's own work: the time that the event
    // thread spent on it. Wall time, which on a shared machine also holds other programs' turns,
    // is reported beside it. Under the sanitizers every allocation, Qt's included, goes through
    // their allocator, which makes Qt's own text layout about four times slower (a 1 MB paste:
    // 0.3 s plain, 1.2 s sanitized); there an event counts as hung only after 3 s, and events
    // over 1 s are listed.
#ifdef MORVASTI_SANITIZED
    constexpr std::int64_t kHungMs = 3000;
#else
    constexpr std::int64_t kHungMs = 1000;
#endif
    const auto busy = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
    };
    std::int64_t slowest = 0;
    std::int64_t slowestWall = 0;
    long slowestEvent = -1;
    const char *slowestKind = "";
    int late = 0;
    int lateWall = 0;
    for (g_event = 0; g_event < events; ++g_event) {
        startedAt = now();
        const std::int64_t busyAt = busy();
        current = g_event;
        soak.RandomEvent();
        const std::int64_t took = busy() - busyAt;
        const std::int64_t wall = now() - startedAt;
        slowestWall = std::max(slowestWall, wall);
        if (wall > 1000)
            ++lateWall;
        if (took > slowest)
            slowest = took, slowestEvent = g_event, slowestKind = g_kind;
        if (took > 1000) {
            ++late;
            if (took > kHungMs)
                Fail(QStringLiteral("no answer within %1 ms (%2 ms of work, %3 ms wall)").arg(kHungMs).arg(took).arg(wall));
            else
                std::printf("soak: event %ld (%s) took %lld ms of work, %lld ms wall\n", g_event, g_kind,
                            static_cast<long long>(took), static_cast<long long>(wall));
        }
        if (g_failures > 20)
            break;
        if ((g_event + 1) % 5000 == 0) {
            std::printf("soak: %ld events, slowest so far %lld ms\n", g_event + 1, static_cast<long long>(slowest));
            std::fflush(stdout);
        }
    }
    current = -1;
    g_event = events;
    CheckEveryBehaviour(soak);
    done = true;
    watchdog.join();
    std::printf("soak: slowest event %lld ms of work (%ld, %s), %d over 1 s; slowest wall %lld ms, "
                "%d over 1 s; %d failures, seed %llu\n",
                static_cast<long long>(slowest), slowestEvent, slowestKind, late,
                static_cast<long long>(slowestWall), lateWall, g_failures,
                static_cast<unsigned long long>(g_seed));
    return g_failures == 0 ? 0 : 1;
}

#include "Soak.moc"
