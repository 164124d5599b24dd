// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "CompositionWindow.h"
#include "Core.h"
#include "FindWindow.h"
#include "PaneDocument.h"
#include "PaneReadings.h"
#include "PaneScript.h"
#include "ReadAloud.h"
#include "RecitationWindow.h"
#include "Speech.h"

#include <QMenu>
#include <QShortcut>

using namespace platform;

TForm1 *Form1 = nullptr;

namespace {

// 药名 in the verse pane.
const QKeySequence kDrugNamesKey(Qt::CTRL | Qt::Key_J);

} // namespace
QString ExeFileName;

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    setupUi(this);
    // The hidden field holds the version text of this build (the root CMakeLists).
    Edit_SoftVer->setText(ToQString(morvasti::kVersionText));
    FinishDefinition();
    Memo1->SetLinesText(LinesTextOfUtf8(morvasti::IntroductionText()));
    Memo2->SetLinesText(LinesTextOfUtf8(morvasti::VerseText()));
    QStringList categories;
    for (const auto &category : morvasti::kCategoryTable)
        categories << ToQString(category.name);
    ListBox1->SetItems(categories);
    StatusBar1->AddPanel(StatusBar1->property("PanelWidth").toInt(),
                         ToQString(morvasti::StatusBarText()));
    SkinData1->Load();

    Bind(Button1, &TButton::Click, &TForm1::Button1Click);
    Bind(Button2, &TButton::Click, &TForm1::Button2Click);
    Bind(Label1, &TLabel::Click, &TForm1::Label1Click);
    Bind(Label2, &TLabel::Click, &TForm1::Label2Click);
    Bind(Label3, &TLabel::Click, &TForm1::Label3Click);
    Bind(ListBox1, &TListBox::Click, &TForm1::ListBox1Click);

    ConnectKeys();
    ConnectPanes();
}

// The window's keys: find, 组成, 背诵, 朗读 (and Esc while it reads), 简/繁, 注音 and 药名.
void TForm1::ConnectKeys()
{
    const auto shortcut = [this](const QKeySequence &keys, const std::function<void()> &action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, Guarded(action));
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { OpenFind(); });
    shortcut(QKeySequence(Qt::Key_F3), [this] { FindAgain(false); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FindAgain(true); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_D), [this] { OpenComposition(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_R), [this] { OpenRecitation(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_L), [this] { ToggleReadAloud(); });
    // Esc is the window's only while it reads.
    m_stopReading = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_stopReading->setEnabled(false);
    connect(m_stopReading, &QShortcut::activated, this, Guarded([this] {
        if (m_readAloud)
            m_readAloud->Stop();
    }));
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_T), [this] { ToggleScript(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
        ToggleReadings(PageControl1->ActivePage() == TabSheet1 ? Memo1 : Memo2);
    });
    shortcut(kDrugNamesKey, [this] { ToggleDrugNames(); });
}

// The panes' and the list's context menus, and what the panes show over their text.
void TForm1::ConnectPanes()
{
    // The verse pane's menu has the recitation entries in a group of their own, between the
    // edit's entries and the reader's, which end the menu: connected first, they come first.
    connect(Memo2, &TMemo::ContextMenuOpening, this,
            [this](QMenu *menu, int position) { AddRecitationEntries(menu, position); });

    // The context menus of both panes and of the list end with the reader's entries. A feature
    // that adds entries of its own connects to the same signals after these lines: receivers
    // run in the order connected, so its entries follow these (the position or row tells it
    // where the reader asked).
    for (TMemo *pane : {Memo1, Memo2})
        connect(pane, &TMemo::ContextMenuOpening, this,
                [this, pane](QMenu *menu, int) { AddReaderEntries(menu, pane); });
    connect(ListBox1, &TListBox::ContextMenuOpening, this,
            [this](QMenu *menu, int) { AddReaderEntries(menu, ListBox1); });

    // The readings are made only when a pane first asks for a line's (注音 on, a tooltip, a
    // screen reader at the caret), of the line's simplified form in 繁.
    for (TMemo *pane : {Memo1, Memo2}) {
        pane->SetAnnotationSource(
            [pane](const QString &line) { return ReadingsOfLine(PaneScript::SimplifiedLine(pane, line)); });
        connect(pane, &TMemo::ContextMenuOpening, this,
                [this, pane](QMenu *menu, int) { AddReadingsEntry(menu, pane); });
    }
    // 药名 after 注音, in the verse pane's menu; the hover and the description at the caret name
    // the drug under them, on or off (its mentions are read at the first that asks).
    Memo2->SetNoteSource([this](int position) { return PaneDocument::Of(Memo2)->DrugNoteAt(position); });
    connect(Memo2, &TMemo::ContextMenuOpening, this, [this](QMenu *menu, int) { AddDrugNamesEntry(menu); });
    // 简/繁 after them, in both panes' menus.
    for (TMemo *pane : {Memo1, Memo2})
        connect(pane, &TMemo::ContextMenuOpening, this, [this](QMenu *menu, int) { AddScriptEntry(menu); });
    // 朗读 after 注音.
    for (TMemo *pane : {Memo1, Memo2})
        connect(pane, &TMemo::ContextMenuOpening, this,
                [this, pane](QMenu *menu, int position) { AddSpeechEntry(menu, pane, position); });
}

TMemo *TForm1::ShownPane() const
{
    return PageControl1->ActivePage() == TabSheet1 ? Memo1 : Memo2;
}

SpeechReader *TForm1::MakeVoice()
{
    if (!m_voice)
        m_voice = new SpeechReader(this);
    return m_voice;
}

ReadAloud *TForm1::MakeReadAloud()
{
    if (!m_readAloud) {
        m_readAloud = new ReadAloud(this, MakeVoice(), Memo2, StatusBar1);
        connect(m_readAloud, &ReadAloud::ReadingChanged, m_stopReading, &QShortcut::setEnabled);
    }
    return m_readAloud;
}

void TForm1::ReadAloudFrom(TMemo *pane, int position)
{
    MakeReadAloud()->Read(pane, position);
}

void TForm1::ToggleReadAloud()
{
    MakeReadAloud()->Toggle(ShownPane());
}

void TForm1::AddSpeechEntry(QMenu *menu, TMemo *pane, int position)
{
    QAction *item = menu->addAction(QStringLiteral("朗读") + QLatin1Char('\t') +
                                    QKeySequence(Qt::CTRL | Qt::Key_L).toString(QKeySequence::NativeText));
    // After a failure, the panes' or 背诵's, the entry says so and tries again.
    if (m_voice && !m_voice->IsAvailable()) {
        item->setToolTip(platform::kNoChineseVoice);
        menu->setToolTipsVisible(true);
    }
    connect(item, &QAction::triggered, menu, Guarded([this, pane, position] { ReadAloudFrom(pane, position); }));
}

void TForm1::ToggleReadings(TMemo *pane)
{
    pane->SetAnnotationsShown(!pane->AnnotationsShown());
}

void TForm1::AddReadingsEntry(QMenu *menu, TMemo *pane)
{
    QAction *item = menu->addAction(QStringLiteral("注音") + QLatin1Char('\t') +
                                    QKeySequence(Qt::CTRL | Qt::Key_P).toString(QKeySequence::NativeText));
    item->setCheckable(true);
    item->setChecked(pane->AnnotationsShown());
    connect(item, &QAction::triggered, menu, Guarded([this, pane] { ToggleReadings(pane); }));
}

void TForm1::ToggleDrugNames()
{
    PaneDocument *document = PaneDocument::Of(Memo2);
    document->SetDrugNamesShown(!document->DrugNamesShown());
}

void TForm1::AddDrugNamesEntry(QMenu *menu)
{
    QAction *item = menu->addAction(QStringLiteral("药名") + QLatin1Char('\t') +
                                    kDrugNamesKey.toString(QKeySequence::NativeText));
    item->setCheckable(true);
    item->setChecked(PaneDocument::Of(Memo2)->DrugNamesShown());
    connect(item, &QAction::triggered, menu, Guarded([this] { ToggleDrugNames(); }));
}

bool TForm1::ShowsTraditional() const
{
    return PaneScript::ScriptOf(Memo2) == PaneScript::Script::Traditional;
}

void TForm1::ToggleScript()
{
    const auto script = ShowsTraditional() ? PaneScript::Script::Simplified : PaneScript::Script::Traditional;
    for (TMemo *pane : {Memo1, Memo2})
        PaneScript::Of(pane)->Set(script);
    // The category list shows the names as the verse's headings write them.
    const std::u16string verse = morvasti::WholeTextFromLines(morvasti::VerseText());
    const std::u16string shown = morvasti::WholeTextFromLines(
        script == PaneScript::Script::Traditional ? morvasti::VerseTraditionalText() : morvasti::VerseText());
    QStringList names;
    for (const auto &category : morvasti::kCategoryTable) {
        const morvasti::CategorySpan span = morvasti::LocateCategory(verse, category.name);
        names << (span.found ? ToQString(std::u16string_view(shown).substr(span.start, span.length))
                             : ToQString(category.name));
    }
    const int row = ListBox1->ItemIndex();
    ListBox1->SetItems(names);
    ListBox1->SetItemIndex(row);
    emit ScriptChanged(ShowsTraditional());
}

void TForm1::AddScriptEntry(QMenu *menu)
{
    QAction *item = menu->addAction(QStringLiteral("简/繁") + QLatin1Char('\t') +
                                    QKeySequence(Qt::CTRL | Qt::Key_T).toString(QKeySequence::NativeText));
    item->setCheckable(true);
    item->setChecked(ShowsTraditional());
    connect(item, &QAction::triggered, menu, Guarded([this] { ToggleScript(); }));
}

void TForm1::AddReaderEntries(QMenu *menu, QWidget *control)
{
    // The key is shown as Qt shows the edit's own keys (after a tab, in the key column); the
    // keys themselves stay with the window and the control, which handle them as before.
    const auto entry = [menu](const QString &text, const QKeySequence &keys,
                              const std::function<void()> &action) {
        QAction *item =
            menu->addAction(text + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText));
        connect(item, &QAction::triggered, menu, Guarded(action));
    };
    entry(QStringLiteral("查找…"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { OpenFind(); });
    if (control != ListBox1)
        entry(QStringLiteral("组成…"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { OpenComposition(); });
    entry(QStringLiteral("放大"), QKeySequence(Qt::CTRL | Qt::Key_Equal),
          [control] { ChangeTextSize(control, 1); });
    entry(QStringLiteral("缩小"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
          [control] { ChangeTextSize(control, -1); });
    entry(QStringLiteral("原始大小"), QKeySequence(Qt::CTRL | Qt::Key_0),
          [control] { ChangeTextSize(control, 0); });
}

void TForm1::FormCreate(TObject *)
{
    ExeFileName = ToQString(morvasti::kProductIdentifier);
    const QString version = Edit_SoftVer->Text();
    ::Form1->SetCaption(ToQString(morvasti::ComposeCaption(View(version))));
}

void TForm1::Button1Click(TObject *)
{
    Close();
}

void TForm1::Button2Click(TObject *)
{
    OpenLinkTarget(1);
}

void TForm1::Label1Click(TObject *)
{
    OpenLinkTarget(2);
}

void TForm1::Label2Click(TObject *)
{
    OpenLinkTarget(3);
}

void TForm1::Label3Click(TObject *)
{
    OpenLinkTarget(4);
}

void TForm1::OpenLinkTarget(int row)
{
    const QString version = Edit_SoftVer->Text();
    const QString address = ToQString(
        morvasti::ComposeLinkAddress(morvasti::LinkTargetRow(row), View(ExeFileName), View(version)));
    ShellExecuteW(this, QString(), address, QString(), QString(), SW_SHOWNORMAL);
}

void TForm1::ListBox1Click(TObject *)
{
    const int index = ListBox1->ItemIndex();
    // Nothing selected (the list can report a change to no item): nothing to jump to.
    if (index < 0 || index >= ListBox1->count())
        return;
    // In 繁 the list shows the names in traditional characters; the verse is read simplified.
    const QString name = ShowsTraditional() && index < int(std::size(morvasti::kCategoryTable))
                             ? ToQString(morvasti::kCategoryTable[std::size_t(index)].name)
                             : ListBox1->Items().at(index);
    const std::shared_ptr<const PaneText> whole = PaneDocument::Of(Memo2)->Current();
    const morvasti::CategorySpan span = morvasti::LocateCategory(whole->View(), View(name));
    if (!span.found) {
        ShowMessage(QStringLiteral("找不到"));
        return;
    }
    Memo2->ShowAtTop(span.start, span.length);
    Memo2->setFocus();
}

void TForm1::OpenFind()
{
    if (!m_findWindow)
        m_findWindow = new FindWindow(this, PageControl1, [this] { return ShownPane(); });
    m_findWindow->Open();
}

void TForm1::FindAgain(bool backwards)
{
    if (!m_findWindow || m_findWindow->Query->text().isEmpty()) {
        OpenFind();
        return;
    }
    m_findWindow->Step(backwards);
    if (m_findWindow->isVisible())
        return;
    // With the find window closed the pane shows the hit as its selection; what the window
    // has to say (no hit, or going on from the other end) needs the window.
    if (m_findWindow->CurrentHit() < 0 || !m_findWindow->Note->text().isEmpty())
        m_findWindow->show();
    else
        m_findWindow->Pane()->setFocus();
}

void TForm1::OpenComposition()
{
    if (!m_compositionWindow)
        m_compositionWindow = new CompositionWindow(this, PageControl1, Memo2, [this] { return ShownPane(); });
    m_compositionWindow->Open();
}

void TForm1::OpenRecitation()
{
    if (!m_recitationWindow) {
        m_recitationWindow = new RecitationWindow(this, Memo2);
        m_recitationWindow->UseSpeech([this] { return MakeVoice(); });
        m_recitationWindow->SetTraditional(ShowsTraditional());
        connect(m_recitationWindow, &RecitationWindow::ScriptAsked, this, Guarded([this] { ToggleScript(); }));
        connect(this, &TForm1::ScriptChanged, m_recitationWindow, &RecitationWindow::SetTraditional);
    }
    m_recitationWindow->Open();
}

void TForm1::AddRecitationEntries(QMenu *menu, int position)
{
    const auto entry = [menu](const QString &text, const std::function<void()> &action) {
        connect(menu->addAction(text), &QAction::triggered, menu, Guarded(action));
    };
    entry(QStringLiteral("背诵本方…"), [this, position] {
        OpenRecitation();
        m_recitationWindow->OpenFormula(position);
    });
    entry(QStringLiteral("背诵本类…"), [this, position] {
        OpenRecitation();
        m_recitationWindow->OpenCategory(position);
    });
    menu->addSeparator();
}
