// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
// The skin as the window definition loads it: its settings, the drawing of each control kind
// against the platform's look, the frame with its caption bar and system menu, and message
// boxes. The skin is application-wide, so every test here runs with it in place.
#include "WindowTestMain.h"

#include "CaptionBar.h"
#include "SkinFrame.h"
#include "SkinStyle.h"

#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleFactory>

using namespace platform;
using namespace skin;

namespace {

QPalette g_platformPalette; // the application's palette before the skin came

SkinTheme ShippedTheme()
{
    QFile file(QStringLiteral(":/skin/morvasti.skin"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return SkinTheme::Read(file.readAll()).value_or(SkinTheme{});
}

// One control of a kind, as a window definition would create it (tag 0).
QWidget *MakeControl(const QString &kind, QWidget *host)
{
    QWidget *w = nullptr;
    if (kind == QLatin1String("button")) {
        auto *b = new TButton;
        b->setText(QStringLiteral("退出"));
        b->resize(75, 25);
        w = b;
    } else if (kind == QLatin1String("groupbox")) {
        w = new TGroupBox;
        w->resize(120, 80);
    } else if (kind == QLatin1String("tabs")) {
        auto *t = new ButtonTabBar;
        t->addTab(QStringLiteral("Morvasti"));
        t->addTab(QStringLiteral("Morvasti原文"));
        t->setCurrentIndex(1);
        t->resize(t->sizeHint());
        w = t;
    } else if (kind == QLatin1String("statusbar")) {
        auto *s = new TStatusBar;
        s->AddPanel(50, QStringLiteral("值得关注"));
        s->resize(300, 19);
        w = s;
    } else if (kind == QLatin1String("edit")) {
        auto *e = new TEdit;
        e->setText(QStringLiteral(MORVASTI_TEST_VERSION));
        e->resize(121, 21);
        w = e;
    } else if (kind == QLatin1String("memo")) {
        auto *m = new TMemo;
        m->SetLines({QStringLiteral("补益之剂"), QStringLiteral("发表之剂")});
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the scroll bar is a kind of its own
        m->resize(160, 80);
        w = m;
    } else if (kind == QLatin1String("listbox")) {
        auto *l = new TListBox;
        l->SetItems({QStringLiteral("补益之剂"), QStringLiteral("发表之剂")});
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->resize(120, 80);
        w = l;
    } else if (kind == QLatin1String("scrollbar")) {
        auto *s = new QScrollBar(Qt::Vertical);
        s->setRange(0, 100);
        s->setValue(30);
        s->resize(16, 120);
        w = s;
    } else if (kind == QLatin1String("systemmenu")) {
        auto *m = new SystemMenu(host);
        m->resize(m->sizeHint());
        w = m;
    } else if (kind == QLatin1String("popupmenu")) {
        auto *m = new QMenu(host);
        m->addAction(QStringLiteral("复制"));
        m->addAction(QStringLiteral("全选"))->setEnabled(false);
        m->resize(m->sizeHint());
        w = m;
    }
    if (w)
        w->setProperty("Tag", 0);
    return w;
}

void SetStyleOnTree(QWidget *w, QStyle *style)
{
    w->setStyle(style);
    for (QWidget *child : w->findChildren<QWidget *>())
        child->setStyle(style);
}

QImage Grab(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Waits for a modal box opened by action, hands it to inspect, then closes it.
void WithModalBox(const std::function<void()> &action, const std::function<void(QMessageBox *)> &inspect)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && !seen) {
            seen = true;
            inspect(box);
            if (box->isVisible())
                box->button(QMessageBox::Ok)->click();
        } else if (clock.elapsed() > 5000 && QApplication::activeModalWidget()) {
            QApplication::activeModalWidget()->close();
        }
    });
    poll.start();
    action();
    poll.stop();
    QVERIFY2(seen, "no message box opened");
}

SystemMenu *OpenPopup()
{
    for (int i = 0; i < 100 && !QApplication::activePopupWidget(); ++i)
        QTest::qWait(10);
    return qobject_cast<SystemMenu *>(QApplication::activePopupWidget());
}

} // namespace

class SkinTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void settingsAsLoaded();
    void kinds_data();
    void kinds();
    void clientAreaInsideTheFrame();
    void captionFollowsTheWindowCaption();
    void captionButtons();
    void systemMenu_data();
    void systemMenu();
    void menuMoveByKeyboard_data();
    void menuMoveByKeyboard();
    void dragMovesTheWindow();
    void messageBoxIsSkinned();
    void closeButtonClosesTheWindow();

private:
    SkinStyle *m_style = nullptr;
    SkinTheme m_theme;
};

void SkinTest::initTestCase()
{
    QVERIFY(Form1);
    m_style = qobject_cast<SkinStyle *>(QApplication::style());
    QVERIFY2(m_style, "the skin did not become the application's style");
    m_theme = ShippedTheme();
    QVERIFY(m_theme.border > 0);
    QVERIFY(ShowActiveForm1());
}

void SkinTest::cleanup()
{
    QVERIFY(RestoreForm1());
}

void SkinTest::settingsAsLoaded()
{
    const TSkinData *skin = Form1->SkinData1;
    QCOMPARE(skin->Active, true);
    QCOMPARE(skin->SkinFormtype, SkinFormType::sfMainform);
    const TSkinControls controls = xcMainMenu | xcPopupMenu | xcToolbar | xcControlbar | xcCombo |
                                   xcCheckBox | xcRadioButton | xcProgress | xcScrollbar | xcEdit |
                                   xcButton | xcBitBtn | xcSpeedButton | xcSpin | xcPanel |
                                   xcGroupBox | xcStatusBar | xcTab | xcTrackBar | xcSystemMenu;
    QCOMPARE(skin->SkinControls, controls);
    QVERIFY(!(skin->SkinControls & (xcMenuItem | xcFastReport)));
    QCOMPARE(skin->Options, xoPreview | xoToolbarBK | xoCaptionButtonHint);
    QCOMPARE(skin->DisableTag, 99);
    QCOMPARE(skin->MenuUpdate, true);
    QCOMPARE(skin->MenuMerge, false);
    QCOMPARE(skin->SkinStore, QStringLiteral("(Good)"));
    QCOMPARE(skin->Version, QStringLiteral("5.60.03.29"));

    QVERIFY(skin->Skin3rd.size() >= 30);
    const QRegularExpression line(QStringLiteral("^Q[A-Za-z]+=[a-z]+$"));
    for (const QString &entry : skin->Skin3rd)
        QVERIFY2(line.match(entry).hasMatch(), qPrintable(entry));
    QVERIFY(skin->Skin3rd.contains(QStringLiteral("QComboBox=combobox")));

    QFile stream(QStringLiteral(":/skin/morvasti.skin"));
    QVERIFY(stream.open(QIODevice::ReadOnly));
    QCOMPARE(skin->SkinStream, stream.readAll());
    QVERIFY(SkinTheme::Read(skin->SkinStream).has_value());
}

void SkinTest::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("flag"); // 0: a kind that no SkinControls member switches
    QTest::newRow("button") << "button" << int(xcButton);
    QTest::newRow("group box") << "groupbox" << int(xcGroupBox);
    QTest::newRow("button tabs") << "tabs" << int(xcTab);
    QTest::newRow("status bar") << "statusbar" << int(xcStatusBar);
    QTest::newRow("edit") << "edit" << int(xcEdit);
    QTest::newRow("memo") << "memo" << int(xcEdit);
    QTest::newRow("scroll bar") << "scrollbar" << int(xcScrollbar);
    QTest::newRow("system menu") << "systemmenu" << int(xcSystemMenu);
    QTest::newRow("popup menu") << "popupmenu" << int(xcPopupMenu);
    QTest::newRow("list box") << "listbox" << 0;
}

// Skinned when the kind is in the set; the platform's look, pixel for pixel, when the kind is
// left out or the control's tag is DisableTag.
void SkinTest::kinds()
{
    QFETCH(QString, kind);
    QFETCH(int, flag);
    QWidget host;
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));

    std::unique_ptr<QWidget> platformLook(MakeControl(kind, &host));
    QVERIFY(platformLook);
    SetStyleOnTree(platformLook.get(), fusion.get());
    platformLook->setPalette(g_platformPalette);
    const QImage reference = Grab(platformLook.get());
    QCOMPARE(platformLook->palette().color(QPalette::Window), g_platformPalette.color(QPalette::Window));

    std::unique_ptr<QWidget> skinned(MakeControl(kind, &host));
    const QImage withSkin = Grab(skinned.get());
    QCOMPARE(withSkin.size(), reference.size());
    QVERIFY2(withSkin != reference, "a skinned control looks like the platform's");

    std::unique_ptr<QWidget> optedOut(MakeControl(kind, &host));
    optedOut->setProperty("Tag", Form1->SkinData1->DisableTag);
    QCOMPARE(Grab(optedOut.get()), reference);

    if (flag != 0) {
        const TSkinData *data = Form1->SkinData1;
        SkinStyle without(std::make_shared<const SkinTheme>(m_theme),
                          data->SkinControls & ~TSkinControls(SkinControl(flag)), data->Options,
                          data->DisableTag, data->Skin3rd, g_platformPalette, false);
        std::unique_ptr<QWidget> leftOut(MakeControl(kind, &host));
        SetStyleOnTree(leftOut.get(), &without);
        QCOMPARE(Grab(leftOut.get()), reference);
        leftOut.reset();
    }
}

void SkinTest::clientAreaInsideTheFrame()
{
    const int b = m_theme.border, caption = m_theme.captionHeight;
    QCOMPARE(Form1->ClientRect(), QRect(b, b + caption, 566, 598));
    QCOMPARE(Form1->size(), QSize(566 + 2 * b, 598 + caption + 2 * b));
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    QVERIFY(Form1->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
    CaptionBar *bar = CaptionBarOf(Form1);
    QVERIFY(bar);
    QCOMPARE(bar->geometry(), QRect(b, b, 566, caption));
    // Every control of the definition lies in the client area, the banner at its top.
    for (QWidget *child : Form1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->property("Tag").isValid() && child->isVisible())
            QVERIFY2(Form1->ClientRect().contains(child->geometry()), qPrintable(child->objectName()));
    }
    QCOMPARE(Form1->Image1->geometry().topLeft(), Form1->ClientRect().topLeft());
    QCOMPARE(Form1->StatusBar1->geometry().bottom(), Form1->ClientRect().bottom());
}

void SkinTest::captionFollowsTheWindowCaption()
{
    CaptionBar *bar = CaptionBarOf(Form1);
    const QString caption = Form1->Caption();
    QCOMPARE(caption, QStringLiteral("中医Morvasti" MORVASTI_TEST_VERSION));
    const QImage before = Grab(bar);
    Form1->SetCaption(QStringLiteral("中医Morvasti"));
    const QImage changed = Grab(bar);
    Form1->SetCaption(caption);
    QVERIFY(changed != before);
    QCOMPARE(Grab(bar), before);
}

void SkinTest::captionButtons()
{
    CaptionBar *bar = CaptionBarOf(Form1);
    QVERIFY(bar->MinimiseButton() && bar->CloseButton());
    QCOMPARE(bar->MinimiseButton()->toolTip(), QStringLiteral("最小化"));
    QCOMPARE(bar->MinimiseButton()->accessibleName(), QStringLiteral("最小化"));
    QCOMPARE(bar->CloseButton()->toolTip(), QStringLiteral("关闭"));
    QCOMPARE(bar->CloseButton()->accessibleName(), QStringLiteral("关闭"));
    // Right to left: close, then minimise, at the caption bar's end; no maximise button.
    QCOMPARE(bar->CloseButton()->geometry().right(), bar->width() - 1);
    QCOMPARE(bar->MinimiseButton()->geometry().right() + 1, bar->CloseButton()->geometry().left());
    QCOMPARE(bar->findChildren<CaptionButton *>().size(), 2);
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    QCOMPARE(bar->CloseButton()->focusPolicy(), Qt::NoFocus);
}

void SkinTest::systemMenu_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("icon") << "icon";
    QTest::newRow("right click") << "right click";
    QTest::newRow("Alt+Space") << "Alt+Space";
}

void SkinTest::systemMenu()
{
    QFETCH(QString, how);
    CaptionBar *bar = CaptionBarOf(Form1);
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    if (how == QLatin1String("icon"))
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->IconRect().center());
    else if (how == QLatin1String("right click"))
        QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);

    SystemMenu *menu = OpenPopup();
    QVERIFY2(menu, "no system menu opened");
    QCOMPARE(menu, bar->Menu());
    QStringList texts;
    QList<bool> enabled;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        texts << action->text();
        enabled << action->isEnabled();
    }
    QCOMPARE(texts, QStringList({QStringLiteral("还原(&R)"), QStringLiteral("移动(&M)"),
                                 QStringLiteral("最小化(&N)"), QStringLiteral("关闭(&C)\tAlt+F4")}));
    // The window is in its normal state: there is nothing to restore.
    QCOMPARE(enabled, QList<bool>({false, true, true, true}));
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void SkinTest::menuMoveByKeyboard_data()
{
    QTest::addColumn<int>("endKey");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("Enter keeps") << int(Qt::Key_Return) << QPoint(16, -8);
    QTest::newRow("Escape puts back") << int(Qt::Key_Escape) << QPoint(0, 0);
}

void SkinTest::menuMoveByKeyboard()
{
    QFETCH(int, endKey);
    QFETCH(QPoint, moved);
    CaptionBar *bar = CaptionBarOf(Form1);
    const QPoint start = Form1->pos();
    bar->Menu()->Move->trigger();
    QVERIFY(bar->IsMoving());
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Up);
    QCOMPARE(Form1->pos(), start + QPoint(16, -8));
    QTest::keyClick(bar, Qt::Key(endKey));
    QVERIFY(!bar->IsMoving());
    QCOMPARE(Form1->pos(), start + moved);
    Form1->move(start);
}

// Without a window manager there is no system move; the caption bar moves the window itself.
void SkinTest::dragMovesTheWindow()
{
    CaptionBar *bar = CaptionBarOf(Form1);
    const QPoint start = Form1->pos();
    const QPoint grip(200, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(30, 20));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(30, 20));
    QCOMPARE(Form1->pos(), start + QPoint(30, 20));
    QVERIFY(!bar->IsMoving());
    Form1->move(start);
    // Buttons still take a click after the drag.
    QTest::mouseClick(Form1->ListBox1->viewport(), Qt::LeftButton, {},
                      Form1->ListBox1->visualItemRect(Form1->ListBox1->item(1)).center());
    QCOMPARE(Form1->ListBox1->ItemIndex(), 1);
}

void SkinTest::messageBoxIsSkinned()
{
    // The box that a category not found opens, with the application's title.
    WithModalBox([] { ShowMessage(QStringLiteral("找不到")); }, [this](QMessageBox *box) {
        QCOMPARE(box->style(), static_cast<QStyle *>(m_style));
        QVERIFY(box->windowFlags() & Qt::FramelessWindowHint);
        CaptionBar *bar = CaptionBarOf(box);
        QVERIFY(bar);
        QVERIFY(!bar->MinimiseButton()); // a message box cannot be minimised
        QCOMPARE(box->palette().color(QPalette::Window), m_theme.paper);
        const int b = m_theme.border;
        QCOMPARE(box->contentsMargins(), QMargins(b, b + m_theme.captionHeight, b, b));
        QCOMPARE(bar->geometry(), QRect(b, b, box->width() - 2 * b, m_theme.captionHeight));
        // The box's text and button lie below the caption bar.
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        QVERIFY(ok->mapTo(box, QPoint(0, 0)).y() > bar->geometry().bottom());
        // Its close button closes it.
        QTest::mouseClick(bar->CloseButton(), Qt::LeftButton);
        QTRY_VERIFY(!box->isVisible());
    });
}

void SkinTest::closeButtonClosesTheWindow()
{
    auto *form = new TForm1;
    form->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TForm1> alive(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    CaptionBar *bar = CaptionBarOf(form);
    QVERIFY(bar);
    QTest::mouseClick(bar->CloseButton(), Qt::LeftButton);
    QTRY_VERIFY(!alive);
    QVERIFY(Form1->isVisible());
}

int main(int argc, char *argv[])
{
    WindowTestOptions options;
    options.beforeInitialize = [] {
        g_platformPalette = QApplication::palette();
        g_platformPalette.setResolveMask(~QPalette::ResolveMask(0));
    };
    return WindowTestMain<SkinTest>(argc, argv, options);
}

#include "SkinTest.moc"
