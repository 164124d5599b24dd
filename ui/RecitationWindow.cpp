// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitationWindow.h"

#include "CardsExport.h"
#include "CompositionDrill.h"
#include "PaneDocument.h"
#include "Platform.h"
#include "RecitationChoices.h"
#include "RecitationMarks.h"
#include "RecitationScript.h"
#include "RecitationRun.h"
#include "RecitePanel.h"
#include "SummaryPanel.h"
#include "RecitationVoice.h"
#include "Speech.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform;

namespace {

enum Page { RunPage, SummaryPage, EmptyPage };


} // namespace

RecitationWindow::RecitationWindow(QWidget *owner, TMemo *pane)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_owner(owner), m_pane(pane), m_random(std::random_device{}())
{
    setObjectName(QStringLiteral("RecitationWindow"));
    setWindowTitle(QStringLiteral("背诵"));
    setAccessibleName(QStringLiteral("背诵"));
    setModal(false);
    setFont(owner->font());
    // An answer or a name typed in traditional characters is checked as simplified; 简/繁 as in
    // the main window, on the verse's menu and Ctrl+T.
    m_session.SetTypedReader(RecitationScript::TypedReader());
    m_scriptAction = RecitationScript::MakeAction(this);
    connect(m_scriptAction, &QAction::triggered, this, Guarded([this] { emit ScriptAsked(); }));

    m_voice = new RecitationVoice(this);
    m_choices = new RecitationChoices(this, m_session);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("RecitationPages"));
    m_run = new RecitationRun(m_session, m_choices, m_voice, owner->font(), this);
    m_run->UseScript(&m_script, m_scriptAction);
    m_pages->addWidget(m_run);
    m_summary = new SummaryPanel(m_session, pane, this);
    m_pages->addWidget(m_summary);
    m_empty = MakeReciteLabel(this, QStringLiteral("RecitationEmpty"), QStringLiteral("提示"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_pages->addWidget(m_empty);
    m_editedNote = MakeReciteLabel(this, QStringLiteral("RecitationEditedNote"), QStringLiteral("说明"));
    m_editedNote->setWordWrap(true);

    // The pages scroll when the screen has no room for them; the window never grows past it.
    m_pagesView = new QScrollArea(this);
    m_pagesView->setObjectName(QStringLiteral("RecitationPagesView"));
    m_pagesView->setWidget(m_pages);
    m_pagesView->setWidgetResizable(true);
    m_pagesView->setFrameShape(QFrame::NoFrame);
    // Only what a reader sees takes the focus: the pages' frame is no stop of its own.
    m_pagesView->setFocusPolicy(Qt::NoFocus);
    m_pagesView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(10, 10, 10, 10);
    rows->setSpacing(8);
    rows->addLayout(m_choices->Rows());
    rows->addWidget(m_pagesView, 1);
    rows->addWidget(m_editedNote);

    for (const char *name : {"RecitationVerse", "RecitationAnswer", "RecitationNameAnswer", "RecitationSummaryList",
                             "RecitationPrompt"})
        InstallTextSize(findChild<QWidget *>(QLatin1String(name)));
    Connect();
    ReadPane();
    ShowScopeChoices();
    ShowEmpty(QStringLiteral("选好范围、顺序和方式，按“开始”"));
}

RecitationWindow::~RecitationWindow() = default;

void RecitationWindow::Connect()
{
    connect(m_choices, &RecitationChoices::ReadingsToggled, this, Guarded([this] {
        // The verse shown again with its readings or without; nothing is said.
        if (Running())
            ShowItem();
    }));
    connect(m_choices, &RecitationChoices::HintToggled, this, Guarded([this] { m_run->ShowHint(); }));
    connect(m_choices, &RecitationChoices::StartAsked, this, Guarded([this] { StartRun(); }));
    connect(m_choices, &RecitationChoices::ExportAsked, this, Guarded([this] { ExportCards(); }));
    connect(m_voice, &RecitationVoice::Unavailable, this, Guarded([this] { ShowNoVoice(); }));
    connect(m_run, &RecitationRun::Moved, this, Guarded([this] { ShowItem(); }));
    connect(m_run, &RecitationRun::Shown, this, Guarded([this] { FitScreen(); }));
    connect(m_summary, &SummaryPanel::RetryAsked, this,
            Guarded([this] { ShowStarted(m_session.RetryMissed(m_random())); }));
    connect(m_summary, &SummaryPanel::Missing, this,
            Guarded([this] { m_run->SetNote(QStringLiteral("原文中已找不到这一方")); }));
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, Guarded([this] { CheckOrNext(); }));
    if (m_pane)
        ConnectPane();
}

void RecitationWindow::ConnectPane()
{
    connect(m_pane, &QPlainTextEdit::textChanged, this, Guarded([this] {
        if (Running()) {
            m_paneChanged = true;
            ShowDifference();
        }
        // 本方 names what the text holds now: an entry line deleted leaves its verse to the
        // formula before it.
        if (isVisible()) {
            ReadPane();
            ShowScopeChoices();
        }
    }));
    // 本方 follows the caret: a jump from the summary, a find or a category click.
    connect(m_pane, &QPlainTextEdit::cursorPositionChanged, this, Guarded([this] {
        if (isVisible()) {
            m_session.SetCaret(m_pane->SelStart());
            ShowScopeChoices();
        }
    }));
}

void RecitationWindow::ReadPane()
{
    m_session.SetEntries(m_pane ? PaneDocument::Of(m_pane)->Current()->SharedEntries() : nullptr);
    if (m_pane)
        m_session.SetCaret(m_pane->SelStart());
}

void RecitationWindow::ShowScopeChoices()
{
    m_choices->ShowScopes();
    if (isVisible())
        FitScreen();
}

void RecitationWindow::Open()
{
    ReadPane();
    ShowScopeChoices();
    show();
    raise();
    activateWindow();
    if (Running())
        ShowItem();
    else if (m_pages->currentIndex() != SummaryPage)
        m_choices->FocusWay();
    else if (!m_summary->TakeFocus())
        m_choices->FocusStart();
}

void RecitationWindow::OpenScope(int position, morvasti::RecitationScope scope)
{
    Open();
    if (!MayReplaceRun())
        return;
    m_session.SetCaret(position);
    ShowScopeChoices();
    m_choices->ChooseScope(scope);
    BeginRun();
}

// A run with something done in it is replaced only when the reader says so; kept, it is shown
// as it was.
bool RecitationWindow::MayReplaceRun()
{
    if (m_run->MayReplace())
        return true;
    ShowItem();
    return false;
}

void RecitationWindow::StartRun()
{
    if (MayReplaceRun())
        BeginRun();
}

void RecitationWindow::BeginRun()
{
    m_voice->Stop();
    // The pane as it is now; 本方 is where the caret was last seen outside a run.
    m_session.SetEntries(m_pane ? PaneDocument::Of(m_pane)->Current()->SharedEntries() : nullptr);
    m_session.SetScope(m_choices->Scope());
    m_session.SetWay(m_choices->Way());
    m_session.SetHint(m_choices->Hint());
    m_paneChanged = false;
    ShowStarted(m_session.Start(m_random()));
}

void RecitationWindow::ShowStarted(morvasti::StartOutcome outcome)
{
    if (outcome != morvasti::StartOutcome::Started) {
        ShowEmpty(StartOutcomeText(outcome));
        return;
    }
    ShowItem();
    m_run->Read();
}

void RecitationWindow::SetTraditional(bool traditional)
{
    m_scriptAction->setChecked(traditional);
    if (m_script.Traditional() == traditional)
        return;
    m_script.SetTraditional(traditional);
    ShowItem();
}

// Shows the session's item in hand as it stands, or the summary at the run's end.
void RecitationWindow::ShowItem()
{
    if (!m_session.HasRun())
        return;
    if (m_session.Finished()) {
        ShowSummary();
        return;
    }
    m_pages->setCurrentIndex(RunPage);
    ShowDifference();
    m_run->ShowItem();
}

// The status line: the pane changed during the run, and how the verse recited differs from the
// book's.
void RecitationWindow::ShowDifference()
{
    m_editedNote->setText(StatusLineText(m_paneChanged, m_session.ItemDifference()));
}

void RecitationWindow::CheckOrNext()
{
    m_run->CheckOrNext();
}

void RecitationWindow::ShowSummary()
{
    m_pages->setCurrentIndex(SummaryPage);
    m_editedNote->clear();
    if (!m_summary->Show())
        m_choices->FocusStart();
    // The caret may have moved during the run: 本方 says where it is now.
    ReadPane();
    ShowScopeChoices();
    FitScreen();
}

void RecitationWindow::ShowEmpty(const QString &text)
{
    m_pages->setCurrentIndex(EmptyPage);
    m_editedNote->clear();
    m_empty->setText(text);
}

void RecitationWindow::ExportCards()
{
    // The scope as the pane's text is now; a run that is open is left as it is.
    ReadPane();
    m_session.SetScope(m_choices->Scope());
    const std::vector<std::int32_t> entries = m_session.EntriesOfScope();
    const morvasti::VerseEntries &now = m_session.TextEntries();
    if (entries.empty()) {
        m_editedNote->setText(now.entries.empty() ? QStringLiteral("没有可背诵的方歌")
                                                  : QStringLiteral("这个范围没有方歌可导出"));
        return;
    }
    const CompositionDrill &drill = m_choices->Drill();
    QString error;
    int cards = 0;
    const std::string text = m_script.Cards(drill.CardsText(now, entries, &cards));
    const QString path = cards_export::Save(
        this, cards_export::SuggestedName(drill.CardsName(Q(m_session.ScopeName()))), text, &error);
    if (path.isEmpty()) {
        if (!error.isEmpty()) {
            m_run->SetNote(error);
            m_editedNote->setText(error);
        }
        return;
    }
    m_editedNote->setText(drill.ExportedNote(now, entries, cards, path));
}

// The window's size follows its content up to the screen's available area; past that the pages
// scroll.
void RecitationWindow::FitScreen()
{
    const QScreen *where = screen() ? screen() : (m_owner ? m_owner->screen() : nullptr);
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    const QMargins frame = FrameMargins(this);
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    setMaximumSize(room);
    m_pages->adjustSize();
    const QSize pages = m_pages->sizeHint();
    const QSize wanted = sizeHint() - m_pagesView->sizeHint() + pages +
                         QSize(m_pagesView->verticalScrollBar()->sizeHint().width(), 2);
    const QSize size = wanted.boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room));
    if (size != this->size())
        resize(size);
    KeepInArea(this, area);
}

void RecitationWindow::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget *focus = focusWidget();
    // Enter and Space on a focused control do what that control does: a button is pressed, a
    // choice box of the run starts a run with what it holds.
    if (plain && enter) {
        if (auto *button = qobject_cast<QAbstractButton *>(focus); button && !qobject_cast<QCheckBox *>(focus)) {
            button->click();
            return;
        }
        if (qobject_cast<QComboBox *>(focus) || qobject_cast<QCheckBox *>(focus)) {
            StartRun();
            return;
        }
    }
    const bool onTheRun = focus == m_run->Verse() || focus == this || !focus;
    if (plain && m_pages->currentIndex() == RunPage && Running() && onTheRun && m_run->Key(event->key()))
        return;
    if (plain && enter) {
        // Elsewhere Enter starts a run (a dialog would close), except on the summary page.
        if (m_pages->currentIndex() == EmptyPage)
            StartRun();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RecitationWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        FitScreen();
        PlaceBeside(this, m_owner);
    }
}

void RecitationWindow::hideEvent(QHideEvent *event)
{
    // Closed (Esc, the caption's button, the program ending): nothing goes on being said.
    m_voice->Stop();
    QDialog::hideEvent(event);
}

bool RecitationWindow::FollowPaused() const
{
    return m_voice->State() == RecitationVoice::Beat::Paused;
}

SpeechReader *RecitationWindow::Reader() const
{
    return m_voice->Reader();
}

void RecitationWindow::UseSpeech(std::function<SpeechReader *()> source)
{
    m_voice->UseReader(std::move(source));
}

// No voice for Chinese, or the engine failed: said where the reader looks, and 朗读 off with
// the reason in its tip. The next 朗读 or 跟读 tries a voice again.
void RecitationWindow::ShowNoVoice()
{
    m_choices->ShowNoVoice(kNoChineseVoice);
    m_run->ShowNoVoice(kNoChineseVoice);
}
