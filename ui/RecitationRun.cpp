// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitationRun.h"

#include "Platform.h"
#include "RecitationChoices.h"
#include "RecitationScript.h"
#include "RecitationVoice.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace platform;
using Way = morvasti::RecitationWay;

RecitationRun::RecitationRun(morvasti::RecitationSession &session, const RecitationChoices *choices,
                             RecitationVoice *voice, const QFont &font, QWidget *parent)
    : QWidget(parent), m_session(session), m_choices(choices), m_voice(voice)
{
    m_face.session = &m_session;
    m_face.readings = [this](const QStringList &parts) { return ReadingsFor(parts); };
    BuildRows(font);
    BuildPanels(voice);
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    m_rows->addWidget(m_progress);
    m_rows->addWidget(m_face.prompt);
    m_rows->addWidget(m_face.verse, 1);
    auto *resultRow = new QHBoxLayout;
    resultRow->addWidget(m_face.score);
    resultRow->addWidget(m_face.note, 1);
    resultRow->addWidget(m_next);
    m_rows->addLayout(resultRow);
    m_rows->addWidget(m_actions);
    Connect();
}

void RecitationRun::BuildRows(const QFont &font)
{
    m_progress = MakeReciteLabel(this, QStringLiteral("RecitationProgress"), QStringLiteral("进度"));
    m_face.prompt = MakeReciteLabel(this, QStringLiteral("RecitationPrompt"), QStringLiteral("题目"));
    m_face.prompt->setWordWrap(true);
    TLabel *verse = m_face.verse = MakeReciteLabel(this, QStringLiteral("RecitationVerse"), QString());
    // Its text is the verse with marks that only show to the eye: the name says what it is,
    // the description what the marks say.
    verse->setAccessibleName(QStringLiteral("方歌"));
    verse->setTextFormat(Qt::RichText);
    verse->setFocusPolicy(Qt::StrongFocus);
    verse->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont verseFont = font;
    verseFont.setFamilies({QStringLiteral("宋体")});
    verseFont.setPixelSize(20);
    verse->setFont(verseFont);
    QFont promptFont = verseFont;
    promptFont.setBold(true);
    m_face.prompt->setFont(promptFont);
    // Room for eight lines of two seven-character halves, so that the window keeps its size.
    const QFontMetrics verseMetrics(verseFont);
    verse->setMinimumSize(verseMetrics.horizontalAdvance(QStringLiteral("四君子汤中和义　参术茯苓甘草比")) + 8,
                          verseMetrics.lineSpacing() * 8 + 4);
    m_face.score = MakeReciteLabel(this, QStringLiteral("RecitationScore"), QStringLiteral("得分"));
    m_face.note = MakeReciteLabel(this, QStringLiteral("RecitationNote"), QStringLiteral("提示"));
    m_face.note->setWordWrap(true);
    m_next = MakeReciteButton(this, QStringLiteral("RecitationNext"), QStringLiteral("下一首"),
                              QStringLiteral("下一题（Enter）"));
}

// The panels in the order of the ways' pages: reveal, type, choose, follow.
void RecitationRun::BuildPanels(RecitationVoice *voice)
{
    m_actions = new QStackedWidget(this);
    m_actions->setObjectName(QStringLiteral("RecitationActions"));
    m_reveal = new RevealPanel(m_face, m_actions);
    m_type = new TypePanel(m_face, m_actions);
    m_choose = new ChoosePanel(m_face, m_actions);
    m_follow = new FollowPanel(m_face, voice, m_actions);
    for (QWidget *panel : std::initializer_list<QWidget *>{m_reveal, m_type, m_choose, m_follow})
        m_actions->addWidget(panel);
}

void RecitationRun::Connect()
{
    connect(m_next, &TButton::Click, this, Guarded([this] { CheckOrNext(); }));
    for (RecitePanel *panel : std::initializer_list<RecitePanel *>{m_reveal, m_type, m_choose, m_follow}) {
        connect(panel, &RecitePanel::Moved, this, Guarded([this] { emit Moved(); }));
        connect(panel, &RecitePanel::CheckAsked, this, Guarded([this] { CheckOrNext(); }));
    }
    connect(m_reveal, &RevealPanel::Revealed, this, Guarded([this](const QStringList &halves) {
        // 逐句显示 with 朗读 ticked: the halves just revealed are read.
        if (m_choices->Speak())
            m_voice->Say(halves);
    }));
    connect(m_type, &TypePanel::GiveUpAsked, this, Guarded([this] { GiveUp(); }));
    connect(m_type, &TypePanel::Edited, this, Guarded([this] { ShowHint(); }));
    connect(m_choose, &ChoosePanel::Chosen, this, Guarded([this] { ShowChecked(morvasti::CheckOutcome::Checked); }));
    m_face.verse->installEventFilter(this);
}

RecitePanel *RecitationRun::Panel() const
{
    switch (m_session.RunWay()) {
    case Way::Reveal:
        return m_reveal;
    case Way::Write:
    case Way::NextHalf:
    case Way::Composition:
        return m_type;
    case Way::Name:
        return m_choose;
    case Way::Follow:
        return m_follow;
    }
    return m_reveal;
}

QWidget *RecitationRun::Verse() const
{
    return m_face.verse;
}

void RecitationRun::UseScript(const RecitationScript *script, QAction *entry)
{
    m_face.script = script;
    m_face.verse->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_face.verse->addAction(entry);
}

void RecitationRun::SetNote(const QString &text)
{
    m_face.note->setText(text);
}

bool RecitationRun::MayReplace()
{
    if (!m_session.HasProgress())
        return true;
    QMessageBox ask(QMessageBox::Question, QStringLiteral("背诵"),
                    QStringLiteral("这一轮还没有练完（%1）。").arg(m_progress->text()), QMessageBox::NoButton, window());
    ask.setObjectName(QStringLiteral("RecitationReplaceRun"));
    QPushButton *keep = ask.addButton(QStringLiteral("继续这一轮"), QMessageBox::RejectRole);
    ask.addButton(QStringLiteral("重新开始"), QMessageBox::AcceptRole);
    ask.setDefaultButton(keep);
    ask.setEscapeButton(keep);
    ask.exec();
    window()->activateWindow();
    return ask.clickedButton() != keep && ask.clickedButton();
}

void RecitationRun::ShowItem()
{
    const Way way = m_session.RunWay();
    // 挖空's verse is the question: it stands above the answer.
    PlaceVerse((way == Way::Write && !m_session.AsksBlanks()) || way == Way::NextHalf || way == Way::Composition);
    m_face.verse->setAccessibleName(way == Way::Composition ? QStringLiteral("药味") : QStringLiteral("方歌"));
    ShowProgress();
    const bool checked = m_session.Checked();
    for (RecitePanel *panel : std::initializer_list<RecitePanel *>{m_type, m_choose}) {
        panel->ShowTyped();
        panel->Lock(checked);
    }
    m_actions->setCurrentWidget(Panel());
    Panel()->ShowItem();
    if (checked)
        ShowChecked(morvasti::CheckOutcome::Checked);
    else if (way != Way::Follow)
        ShowHint();
    VerseShown();
    emit Shown();
}

void RecitationRun::ShowProgress()
{
    const Way way = m_session.RunWay();
    const QString unit = Q(morvasti::WayInfo(way).unit);
    m_progress->setText(QStringLiteral("第 %1 %4，共 %2 %4 · 记住 %3 %4")
                            .arg(m_session.Ordinal())
                            .arg(m_session.Total())
                            .arg(m_session.Remembered())
                            .arg(unit));
    m_next->setText(way == Way::NextHalf      ? QStringLiteral("下一句")
                    : way == Way::Composition ? QStringLiteral("下一方")
                                              : QStringLiteral("下一首"));
    m_face.score->clear();
    m_face.note->setText(m_session.IsReturn() ? QStringLiteral("再练一次") : QString());
    m_next->setEnabled(false);
    // 跟读 goes on by itself.
    m_next->setVisible(way != Way::Follow);
}

void RecitationRun::ShowHint()
{
    if (!m_session.Running() || m_session.Checked())
        return;
    Panel()->ShowHint();
    VerseShown();
}

// The verse takes the focus (for the run's keys) only while it shows something.
void RecitationRun::VerseShown()
{
    m_face.verse->setFocusPolicy(m_face.verse->text().isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
}

void RecitationRun::PlaceVerse(bool underTheAnswer)
{
    // Typed answers have the verse checked against them below them; a verse to reveal or to
    // name stands above what is done with it.
    QWidget *verse = m_face.verse;
    const int verseAt = m_rows->indexOf(verse), actionsAt = m_rows->indexOf(m_actions);
    if ((verseAt > actionsAt) == underTheAnswer)
        return;
    m_rows->removeWidget(verse);
    m_rows->removeWidget(m_actions);
    if (underTheAnswer) {
        m_rows->insertWidget(2, m_actions);
        m_rows->addWidget(verse, 1);
    } else {
        m_rows->insertWidget(2, verse, 1);
        m_rows->addWidget(m_actions);
    }
}

void RecitationRun::ShowChecked(morvasti::CheckOutcome outcome)
{
    switch (outcome) {
    case morvasti::CheckOutcome::NotNow:
        return;
    case morvasti::CheckOutcome::TooLong:
        m_face.note->setText(QStringLiteral("输入超过 %1 字，没有检查").arg(morvasti::kRecitationLimit));
        return;
    case morvasti::CheckOutcome::NothingTyped:
        m_face.note->setText(m_session.RunWay() == Way::Name ? QStringLiteral("请先选出或写出方名")
                                                             : QStringLiteral("还没有写字，请先写出再检查"));
        return;
    case morvasti::CheckOutcome::Checked:
        break;
    }
    Panel()->ShowChecked();
    m_type->Lock(true);
    m_choose->Lock(true);
    m_next->setEnabled(true);
    m_next->setFocus(Qt::OtherFocusReason);
    VerseShown();
    emit Shown();
}

void RecitationRun::CheckOrNext()
{
    if (!m_session.Running())
        return;
    if (m_session.Checked()) {
        m_session.Next();
        emit Moved();
        return;
    }
    ShowChecked(Panel()->Check());
}

void RecitationRun::GiveUp()
{
    if (!m_session.Running())
        return;
    Panel()->TakeTyped();
    if (m_session.GiveUp())
        ShowChecked(morvasti::CheckOutcome::Checked);
}

void RecitationRun::Reveal(bool all)
{
    m_reveal->Reveal(all);
}

void RecitationRun::Judge(bool remembered)
{
    m_reveal->Judge(remembered);
}

void RecitationRun::Choose(int choice)
{
    m_choose->Choose(choice);
}

void RecitationRun::Read()
{
    m_follow->Read();
}

void RecitationRun::PauseOrContinue()
{
    m_follow->PauseOrContinue();
}

// The run's keys: Enter checks or goes on in every way; the rest are the way's own.
bool RecitationRun::Key(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CheckOrNext();
        return true;
    }
    return Panel()->Key(key);
}

void RecitationRun::ShowNoVoice(const QString &why)
{
    if (!m_follow->ShowNoVoice(why))
        m_face.note->setText(why);
}

VerseReadings RecitationRun::ReadingsFor(const QStringList &parts) const
{
    VerseReadings out = m_choices->Readings() ? ReadingsInFaceOf(m_face.verse, parts) : VerseReadings();
    // The lines that differ from the book, where the verse is shown by its lines (接句 shows a half).
    if (m_session.Running() && m_session.RunWay() != Way::NextHalf)
        for (const std::int32_t line : m_session.ItemDifference().lines)
            out.editedLines << line;
    return out;
}

bool RecitationRun::eventFilter(QObject *watched, QEvent *event)
{
    // The text size keys change the verse's face: its readings follow it.
    if (watched == m_face.verse && event->type() == QEvent::FontChange && m_choices->Readings())
        QTimer::singleShot(0, this, Guarded([this] {
            if (m_session.Running())
                ShowItem();
        }));
    return QWidget::eventFilter(watched, event);
}
