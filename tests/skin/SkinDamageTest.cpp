// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// Skin data that cannot be read, and the settings that keep the skin off the application:
// the program starts with the platform's look and works as before. These run in a process of
// their own because a skin that does load stays the application's for the rest of the run.
#include "WindowTestMain.h"

#include "CaptionBar.h"
#include "SkinFrame.h"
#include "SkinStyle.h"

#include <QCryptographicHash>
#include <QFile>

using namespace platform;
using namespace skin;

namespace {

QByteArray ShippedStream()
{
    QFile file(QStringLiteral(":/skin/morvasti.skin"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stream without its checksum line.
QByteArray Body(const QByteArray &stream)
{
    return stream.left(stream.lastIndexOf("sha256 "));
}

// A body with a checksum that matches it: damage that only the contents can reveal.
QByteArray Sealed(const QByteArray &body)
{
    return body + "sha256 " + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + '\n';
}

QByteArray Replaced(const QByteArray &stream, const QByteArray &from, const QByteArray &to)
{
    QByteArray body = Body(stream);
    body.replace(from, to);
    return Sealed(body);
}

QByteArray WithoutLine(const QByteArray &stream, const QByteArray &start)
{
    QList<QByteArray> lines = Body(stream).split('\n');
    lines.removeIf([&](const QByteArray &l) { return l.startsWith(start); });
    return Sealed(lines.join('\n'));
}

QByteArray LineStarting(const QByteArray &stream, const QByteArray &start)
{
    for (const QByteArray &line : stream.split('\n'))
        if (line.startsWith(start))
            return line;
    return {};
}

} // namespace

class SkinDamageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void reader_data();
    void reader();
    void programStartsPlain_data();
    void programStartsPlain();
    void onlyThisFormLeavesOtherWindows();

private:
    QByteArray m_stream;
};

void SkinDamageTest::initTestCase()
{
    m_stream = ShippedStream();
    QVERIFY(!m_stream.isEmpty());
}

void SkinDamageTest::cleanup()
{
    TSkinData::SetSettingsHookForTesting({});
}

void SkinDamageTest::reader_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("accepted");
    const QByteArray &s = m_stream;
    QByteArray flipped = s;
    flipped[flipped.indexOf("picture close 2 ") + 40] ^= 0x20;
    const QByteArray paper1 = LineStarting(s, "picture paper 1 ").mid(16);
    const QByteArray paper2 = LineStarting(s, "picture paper 2 ").mid(16);
    const QByteArray close1 = LineStarting(s, "picture close 1 ").mid(16);

    QTest::newRow("shipped") << s << true;
    QTest::newRow("an unknown colour is ignored") << Replaced(s, "colour ink ", "colour mist #ffffff\ncolour ink ") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("another format") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false;
    QTest::newRow("header only") << QByteArray("Morvasti skin 1\n") << false;
    QTest::newRow("newer version") << Sealed(Body(s).replace("Morvasti skin 1", "Morvasti skin 2")) << false;
    QTest::newRow("truncated") << s.left(s.size() / 2) << false;
    QTest::newRow("last byte missing") << s.chopped(1) << false;
    QTest::newRow("a picture byte flipped") << flipped << false;
    QTest::newRow("no checksum") << Body(s) << false;
    QTest::newRow("bad colour") << Replaced(s, "colour paper #f4eee0", "colour paper #f4eeg0") << false;
    QTest::newRow("short colour") << Replaced(s, "colour paper #f4eee0", "colour paper #fff") << false;
    QTest::newRow("colour missing") << WithoutLine(s, "colour accent ") << false;
    QTest::newRow("metric out of range") << Replaced(s, "metric border 4", "metric border 400") << false;
    QTest::newRow("metric negative") << Replaced(s, "metric captionHeight 30", "metric captionHeight -30") << false;
    QTest::newRow("metric not a number") << Replaced(s, "metric border 4", "metric border 4x") << false;
    QTest::newRow("metric overflows") << Replaced(s, "metric border 4", "metric border 99999999999999999999") << false;
    QTest::newRow("metric missing") << WithoutLine(s, "metric captionHeight ") << false;
    QTest::newRow("2x picture missing") << WithoutLine(s, "picture close 2 ") << false;
    QTest::newRow("2x picture at 1x size") << Replaced(s, paper2, paper1) << false;
    QTest::newRow("picture of the wrong size") << Replaced(s, paper1, close1) << false;
    QTest::newRow("picture not base64") << Replaced(s, paper1, "!!!!" + paper1.mid(4)) << false;
    QTest::newRow("picture not a PNG") << Replaced(s, paper1, QByteArray("not a picture").toBase64()) << false;
    QTest::newRow("picture scale 3") << Replaced(s, "picture paper 1 ", "picture paper 3 ") << false;
    QTest::newRow("unknown line") << Replaced(s, "metric border 4", "metric border 4\nborder 4") << false;
    QTest::newRow("oversized") << Sealed(Body(s) + "# " + QByteArray(5 * 1024 * 1024, 'x') + '\n') << false;
}

void SkinDamageTest::reader()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, accepted);
    QString error;
    const std::optional<SkinTheme> theme = SkinTheme::Read(stream, &error);
    QVERIFY2(theme.has_value() == accepted, qPrintable(error));
    QCOMPARE(error.isEmpty(), accepted);
}

void SkinDamageTest::programStartsPlain_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("active");
    QTest::newRow("empty stream") << QByteArray() << true;
    QTest::newRow("truncated stream") << m_stream.left(m_stream.size() / 3) << true;
    QTest::newRow("checksum off") << QByteArray(m_stream).replace("colour ink #2a2521", "colour ink #2a2522") << true;
    QTest::newRow("garbage") << QByteArray(4096, '\xff') << true;
    QTest::newRow("Active false") << m_stream << false;
}

// The window as the program starts it, with skin data that cannot be read (or the skin off):
// the platform's frame and look, the client area unchanged, and the window works.
void SkinDamageTest::programStartsPlain()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, active);
    TSkinData::SetSettingsHookForTesting([&](TSkinData &skin) {
        skin.SkinStream = stream;
        skin.Active = active;
    });
    auto *form = new TForm1;
    ::Form1 = form;
    form->FormCreate(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));

    QVERIFY(!qobject_cast<SkinStyle *>(QApplication::style()));
    QVERIFY(!qobject_cast<SkinStyle *>(form->style()));
    QVERIFY(!CaptionBarOf(form));
    QVERIFY(!(form->windowFlags() & Qt::FramelessWindowHint));
    QCOMPARE(form->ClientRect(), QRect(0, 0, 566, 598));
    QCOMPARE(form->size(), QSize(566, 598));
    QCOMPARE(form->windowTitle(), QStringLiteral("中医Morvasti" MORVASTI_TEST_VERSION));
    QCOMPARE(QApplication::focusWidget(), form->Button1);

    // A category jump and the exit button still do their work.
    TListBox *list = form->ListBox1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    QCOMPARE(QApplication::focusWidget(), form->Memo2);
    QCOMPARE(form->Memo2->textCursor().selectedText(), list->Items().at(3));
    QPointer<TForm1> alive(form);
    form->setAttribute(Qt::WA_DeleteOnClose);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QTRY_VERIFY(!alive);
    ::Form1 = nullptr;
}

// A holder that is not the main skin holder skins its own window only: a message box keeps the
// platform's look.
void SkinDamageTest::onlyThisFormLeavesOtherWindows()
{
    TSkinData::SetSettingsHookForTesting(
        [](TSkinData &skin) { skin.SkinFormtype = SkinFormType::sfOnlyThisForm; });
    std::unique_ptr<TForm1> form(new TForm1);
    ::Form1 = form.get();
    form->FormCreate(form.get());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(CaptionBarOf(form.get()));
    QVERIFY(qobject_cast<SkinStyle *>(form->style()));
    QVERIFY(qobject_cast<SkinStyle *>(form->Button1->style()));
    QVERIFY(!qobject_cast<SkinStyle *>(QApplication::style()));

    std::optional<bool> framed;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            framed = CaptionBarOf(box) != nullptr;
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start();
    ShowMessage(QStringLiteral("找不到"));
    poll.stop();
    QVERIFY(framed.has_value());
    QVERIFY(!*framed);
    ::Form1 = nullptr;
}

int main(int argc, char *argv[])
{
    WindowTestOptions options;
    options.createForm = false; // each test makes the window it damages
    return WindowTestMain<SkinDamageTest>(argc, argv, options);
}

#include "SkinDamageTest.moc"
