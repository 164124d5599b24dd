// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitePanels.h"

#include "Annotations.h"
#include "PaneDocument.h"
#include "Platform.h"
#include "Readings.h"
#include "RecitationVoice.h"
#include "Speech.h"

#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform;
using Way = morvasti::RecitationWay;

namespace {

QString Q(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string U(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size()));
}

bool PlainEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier;
}

void Unframed(QLayout *layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
}

// 接句's and 认方's 首字提示: the first character asked, in the note.
void ShowHintCharacter(const morvasti::RecitationSession &session, TLabel *note)
{
    const std::u16string first = session.HintCharacter();
    note->setText(first.empty() ? (session.IsReturn() ? QStringLiteral("再练一次") : QString())
                                : QStringLiteral("首字：%1").arg(Q(first)));
}

} // namespace

TButton *MakeReciteButton(QWidget *parent, const QString &name, const QString &text, const QString &description)
{
    auto *button = new TButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAccessibleDescription(description);
    button->setMinimumSize(75, 25);
    button->setAutoDefault(false);
    return button;
}

// A label is read out by its text; the description says what the text is.
TLabel *MakeReciteLabel(QWidget *parent, const QString &name, const QString &description)
{
    auto *label = new TLabel(parent);
    label->setObjectName(name);
    label->setAccessibleDescription(description);
    return label;
}

VerseReadings ReadingsInFaceOf(const QWidget *verse, const QStringList &parts)
{
    VerseReadings out;
    // The face, size and colour of the panes' readings.
    QFont textFont = verse->font();
    textFont.setPixelSize(QFontInfo(verse->font()).pixelSize());
    const QFont readingFont = platform::AnnotationFont(textFont);
    out.pixelSize = readingFont.pixelSize();
    out.family = readingFont.family();
    out.ink = platform::AnnotationInk(verse->palette().color(QPalette::WindowText),
                                      verse->palette().color(QPalette::Window));
    for (const QString &part : parts) {
        // Positions in code units to code points.
        QList<int> pointAt(part.size() + 1, 0);
        int points = 0;
        for (int i = 0; i < part.size(); ++i) {
            pointAt[i] = points;
            if (!(part.at(i).isHighSurrogate() && i + 1 < part.size() && part.at(i + 1).isLowSurrogate()))
                ++points;
        }
        QStringList readings(points);
        for (const morvasti::CharReading &r : morvasti::ReadingsOf(U(part)))
            readings[pointAt[r.start]] = Q(std::u16string(r.reading));
        out.parts << readings;
    }
    return out;
}

RecitePanel::RecitePanel(const RecitationFace &face, QWidget *parent) : QWidget(parent), m_face(face)
{
}

QStringList RecitePanel::Halves() const
{
    QStringList out;
    for (const std::u16string &half : Session().Item().halves)
        out << Q(half);
    return out;
}

QList<bool> RecitePanel::LineEnds() const
{
    QList<bool> out;
    for (const bool end : Session().Item().lineEnds)
        out << end;
    return out;
}

// 逐句显示

RevealPanel::RevealPanel(const RecitationFace &face, QWidget *parent) : RecitePanel(face, parent)
{
    setObjectName(QStringLiteral("RecitationRevealPanel"));
    auto *help = MakeReciteLabel(this, QStringLiteral("RecitationRevealHelp"), QString());
    help->setText(QStringLiteral("空格：下半句　Enter：全部"));
    m_remembered = MakeReciteButton(this, QStringLiteral("RecitationRemembered"), QStringLiteral("记住了"),
                                    QStringLiteral("背出来了（Y）"));
    m_forgotten = MakeReciteButton(this, QStringLiteral("RecitationForgotten"), QStringLiteral("没记住"),
                                   QStringLiteral("没背出来，稍后再练（N）"));
    auto *row = new QHBoxLayout(this);
    Unframed(row);
    row->addWidget(help, 1);
    row->addWidget(m_remembered);
    row->addWidget(m_forgotten);
    connect(m_remembered, &TButton::Click, this, Guarded([this] { Judge(true); }));
    connect(m_forgotten, &TButton::Click, this, Guarded([this] { Judge(false); }));
}

void RevealPanel::ShowItem()
{
    m_face.prompt->setText(Q(Session().RunEntries().entries[Session().Item().entry].name));
    Reveal(false);
    m_face.verse->setFocus(Qt::OtherFocusReason);
}

void RevealPanel::ShowHint()
{
    m_face.verse->setText(HiddenVerseHtml(Halves(), LineEnds(), Session().Shown(), Session().Hint(),
                                          m_face.readings(Halves())));
}

void RevealPanel::Reveal(bool all)
{
    if (!Session().Running() || Session().RunWay() != Way::Reveal)
        return;
    if (all)
        Session().Reveal(true);
    const QStringList halves = Halves();
    const int shown = Session().Shown();
    ShowHint();
    if (shown == halves.size())
        m_face.verse->setAccessibleDescription(halves.join(QStringLiteral("，")));
    else if (shown == 0)
        m_face.verse->setAccessibleDescription(QStringLiteral("方歌已遮住：空格露出下半句，Enter 露出全部"));
    else
        m_face.verse->setAccessibleDescription(QStringLiteral("已露出 %1 个半句，共 %2 个").arg(shown).arg(halves.size()));
    m_remembered->setEnabled(Session().CanJudge(true));
}

void RevealPanel::RevealFrom(int before)
{
    if (Session().Shown() > before)
        emit Revealed(Halves().mid(before, Session().Shown() - before));
}

morvasti::CheckOutcome RevealPanel::Check()
{
    const int before = Session().Shown();
    Reveal(true);
    RevealFrom(before);
    return morvasti::CheckOutcome::NotNow;
}

void RevealPanel::Judge(bool remembered)
{
    if (Session().Judge(remembered))
        emit Moved();
}

bool RevealPanel::Key(int key)
{
    switch (key) {
    case Qt::Key_Space: {
        const int before = Session().Shown();
        Session().Reveal(false);
        Reveal(false);
        RevealFrom(before);
        return true;
    }
    case Qt::Key_Y:
    case Qt::Key_N:
        Judge(key == Qt::Key_Y);
        return true;
    default:
        return false;
    }
}

// 默写 and 接句

TypePanel::TypePanel(const RecitationFace &face, QWidget *parent) : RecitePanel(face, parent)
{
    setObjectName(QStringLiteral("RecitationTypePanel"));
    m_answer = new QPlainTextEdit(this);
    m_answer->setObjectName(QStringLiteral("RecitationAnswer"));
    m_answer->setAccessibleName(QStringLiteral("默写"));
    m_answer->setAccessibleDescription(QStringLiteral("凭记忆写出方歌，Ctrl+Enter 检查"));
    m_answer->setTabChangesFocus(true);
    m_answer->setFont(face.verse->font());
    m_answer->setMinimumHeight(QFontMetrics(face.verse->font()).lineSpacing() * 3 + 2 * m_answer->frameWidth() + 8);
    m_check = MakeReciteButton(this, QStringLiteral("RecitationCheck"), QStringLiteral("检查"),
                               QStringLiteral("对照原文检查（Ctrl+Enter）"));
    m_showAnswer = MakeReciteButton(this, QStringLiteral("RecitationShowAnswer"), QStringLiteral("看答案"),
                                    QStringLiteral("显示原文并标出写错的字，算作没记住"));
    auto *rows = new QGridLayout(this);
    Unframed(rows);
    rows->addWidget(m_answer, 0, 0, 2, 1);
    rows->addWidget(m_check, 0, 1, Qt::AlignTop);
    rows->addWidget(m_showAnswer, 1, 1, Qt::AlignTop);
    connect(m_check, &TButton::Click, this, Guarded([this] { emit CheckAsked(); }));
    connect(m_showAnswer, &TButton::Click, this, Guarded([this] { emit GiveUpAsked(); }));
    connect(m_answer, &QPlainTextEdit::textChanged, this, Guarded([this] {
        if (m_showing)
            return;
        Session().Type(U(m_answer->toPlainText()));
        emit Edited();
    }));
    m_answer->installEventFilter(this);
}

void TypePanel::ShowTyped()
{
    const QSignalBlocker blocker(m_answer);
    m_showing = true;
    if (m_answer->toPlainText() != Q(Session().Typed()))
        m_answer->setPlainText(Q(Session().Typed()));
    m_showing = false;
    m_answer->moveCursor(QTextCursor::End);
}

void TypePanel::Lock(bool checked)
{
    m_answer->setReadOnly(checked);
    m_showAnswer->setEnabled(!checked);
    m_check->setEnabled(!checked);
}

void TypePanel::ShowItem()
{
    const bool write = Session().RunWay() == Way::Write;
    const morvasti::RecitationItem &item = Session().Item();
    const QString name = Q(Session().RunEntries().entries[item.entry].name);
    if (write) {
        m_face.prompt->setText(name);
    } else {
        const QString prompt = QStringLiteral("%1：%2").arg(name, Q(item.cue));
        const VerseReadings readings = m_face.readings({prompt});
        m_face.prompt->setText(readings.Shown() ? VerseLinesHtml({prompt}, readings) : prompt);
    }
    m_face.verse->clear();
    m_face.verse->setAccessibleDescription(QString());
    m_answer->setAccessibleName(write ? QStringLiteral("默写") : QStringLiteral("下句"));
    m_answer->setAccessibleDescription(write ? QStringLiteral("凭记忆写出方歌，Ctrl+Enter 检查")
                                             : QStringLiteral("写出接着的下句，Enter 检查"));
    m_answer->setFocus(Qt::OtherFocusReason);
}

void TypePanel::ShowHint()
{
    if (Session().RunWay() == Way::NextHalf) {
        ShowHintCharacter(Session(), m_face.note);
        return;
    }
    const std::vector<bool> hinted = Session().HintedHalves();
    if (std::find(hinted.begin(), hinted.end(), true) == hinted.end()) {
        m_face.verse->clear();
        return;
    }
    QList<bool> flags;
    for (const bool h : hinted)
        flags << h;
    m_face.verse->setText(HintedVerseHtml(Halves(), LineEnds(), flags, m_face.readings(Halves())));
    m_face.verse->setAccessibleDescription(QStringLiteral("首字提示"));
}

void TypePanel::ShowChecked()
{
    const morvasti::RecitationResult &result = Session().Result();
    const QString score = Q(Session().ScoreText());
    m_face.verse->setText(MarkedVerseHtml(result, Halves(), LineEnds(), m_face.readings(Halves())));
    m_face.verse->setAccessibleDescription(QStringLiteral("%1。%2").arg(score, MarkedVerseSentences(result)));
    m_face.score->setText(score);
    m_face.note->setText(Session().GaveUp() ? QStringLiteral("答案如下，稍后再练")
                         : Session().Right() ? QStringLiteral("全对")
                                             : QStringLiteral("有错，稍后再练"));
}

void TypePanel::TakeTyped()
{
    Session().Type(U(m_answer->toPlainText()));
}

morvasti::CheckOutcome TypePanel::Check()
{
    TakeTyped();
    return Session().Check();
}

bool TypePanel::eventFilter(QObject *watched, QEvent *event)
{
    // In 默写 Enter starts a new line until the answer is checked; a half line has one.
    if (watched == m_answer && PlainEnter(event) &&
        (Session().RunWay() != Way::Write || Session().Checked() || !Session().Running())) {
        emit CheckAsked();
        return true;
    }
    return RecitePanel::eventFilter(watched, event);
}

// 认方

ChoosePanel::ChoosePanel(const RecitationFace &face, QWidget *parent) : RecitePanel(face, parent)
{
    setObjectName(QStringLiteral("RecitationChoosePanel"));
    for (int i = 0; i < 4; ++i)
        m_choices << MakeReciteButton(this, QStringLiteral("RecitationChoice%1").arg(i + 1), QString(),
                                      QStringLiteral("选这一方（%1）").arg(i + 1));
    m_name = new TEdit(this);
    m_name->setObjectName(QStringLiteral("RecitationNameAnswer"));
    m_name->setAccessibleName(QStringLiteral("方名"));
    m_name->setAccessibleDescription(QStringLiteral("或者写出方名，Enter 检查"));
    m_name->setPlaceholderText(QStringLiteral("或写出方名"));
    auto *rows = new QGridLayout(this);
    Unframed(rows);
    for (int i = 0; i < 4; ++i) {
        rows->addWidget(m_choices[i], i / 2, i % 2);
        connect(m_choices[i], &TButton::Click, this, Guarded([this, i] { Choose(i); }));
    }
    rows->addWidget(m_name, 2, 0, 1, 2);
    connect(m_name, &QLineEdit::textEdited, this, Guarded([this](const QString &text) { Session().Type(U(text)); }));
    m_name->installEventFilter(this);
}

void ChoosePanel::ShowTyped()
{
    m_name->setText(Q(Session().Typed()));
}

void ChoosePanel::Lock(bool checked)
{
    m_name->setReadOnly(checked);
}

void ChoosePanel::ShowItem()
{
    m_face.prompt->setText(QStringLiteral("这是哪一方？"));
    QStringList hidden;
    for (const std::u16string &line : morvasti::VerseWithNameHidden(Session().RunEntries().entries[Session().Item().entry]))
        hidden << Q(line);
    m_face.verse->setText(VerseLinesHtml(hidden, m_face.readings(hidden)));
    m_face.verse->setAccessibleDescription(QStringLiteral("方名已遮住；按 1 到 4 选出方名，或写出方名"));
    ShowChoices(Session().Checked());
    m_face.verse->setFocus(Qt::OtherFocusReason);
}

void ChoosePanel::ShowChoices(bool checked)
{
    const std::vector<std::int32_t> &choices = Session().Choices();
    for (int i = 0; i < 4; ++i) {
        const bool has = i < int(choices.size());
        m_choices[i]->setVisible(has);
        m_choices[i]->setEnabled(has && !checked);
        if (has) {
            const QString name = Q(Session().RunEntries().entries[choices[i]].name);
            m_choices[i]->setText(QStringLiteral("%1  %2").arg(i + 1).arg(name));
            m_choices[i]->setAccessibleName(name);
        }
    }
}

void ChoosePanel::ShowHint()
{
    ShowHintCharacter(Session(), m_face.note);
}

void ChoosePanel::ShowChecked()
{
    const QString name = Q(Session().NameShown());
    // The verse as written, the name in it, once answered.
    QStringList lines;
    for (const morvasti::VerseLine &line : Session().RunEntries().entries[Session().Item().entry].verse)
        lines << Q(line.first) + (line.second.empty() ? QString() : QStringLiteral("　") + Q(line.second));
    m_face.verse->setText(VerseLinesHtml(lines, m_face.readings(lines)));
    m_face.prompt->setText(QStringLiteral("这是哪一方？%1").arg(name));
    m_face.note->setText(Session().GaveUp() ? QStringLiteral("答案：%1，稍后再练").arg(name)
                         : Session().Right() ? QStringLiteral("对：%1").arg(name)
                                             : QStringLiteral("不对，应为 %1").arg(name));
    m_face.verse->setAccessibleDescription(m_face.note->text());
    for (TButton *choice : std::as_const(m_choices))
        choice->setEnabled(false);
}

void ChoosePanel::TakeTyped()
{
    Session().Type(U(m_name->text()));
}

morvasti::CheckOutcome ChoosePanel::Check()
{
    TakeTyped();
    return Session().Check();
}

void ChoosePanel::Choose(int choice)
{
    if (Session().Choose(choice)) {
        m_name->setText(Q(Session().Typed()));
        emit Chosen();
    }
}

bool ChoosePanel::Key(int key)
{
    if (key < Qt::Key_1 || key > Qt::Key_4)
        return false;
    Choose(key - Qt::Key_1);
    return true;
}

bool ChoosePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name && PlainEnter(event)) {
        emit CheckAsked();
        return true;
    }
    return RecitePanel::eventFilter(watched, event);
}

// 跟读

FollowPanel::FollowPanel(const RecitationFace &face, RecitationVoice *voice, QWidget *parent)
    : RecitePanel(face, parent), m_voice(voice)
{
    setObjectName(QStringLiteral("RecitationFollowPanel"));
    m_state = MakeReciteLabel(this, QStringLiteral("RecitationFollowState"), QStringLiteral("跟读"));
    m_state->setWordWrap(true);
    m_pause = MakeReciteButton(this, QStringLiteral("RecitationPause"), QStringLiteral("暂停"),
                               QStringLiteral("暂停或继续跟读（空格）"));
    auto *row = new QHBoxLayout(this);
    Unframed(row);
    row->addWidget(m_state, 1);
    row->addWidget(m_pause);
    connect(m_pause, &QAbstractButton::clicked, this, Guarded([this] { PauseOrContinue(); }));
    connect(m_voice, &RecitationVoice::BeatChanged, this, Guarded([this] { ShowBeat(); }));
    connect(m_voice, &RecitationVoice::BeatOver, this, Guarded([this] { GoOn(); }));
}

bool FollowPanel::Following() const
{
    return Session().Running() && Session().RunWay() == Way::Follow;
}

void FollowPanel::ShowItem()
{
    const QStringList halves = Halves();
    m_face.prompt->setText(Q(Session().RunEntries().entries[Session().Item().entry].name));
    m_face.verse->setText(HiddenVerseHtml(halves, LineEnds(), Session().Shown(), false, m_face.readings(halves)));
    m_face.verse->setAccessibleDescription(halves.mid(0, Session().Shown()).join(QStringLiteral("，")));
    m_pause->setText(QStringLiteral("暂停"));
    m_pause->setEnabled(true);
    m_face.verse->setFocus(Qt::OtherFocusReason);
}

bool FollowPanel::Key(int key)
{
    if (key != Qt::Key_Space)
        return false;
    PauseOrContinue();
    return true;
}

void FollowPanel::Read()
{
    if (!Following())
        return;
    const QStringList halves = Halves();
    const int half = Session().FollowHalf();
    if (half < halves.size())
        m_voice->Follow(halves.at(half));
}

void FollowPanel::PauseOrContinue()
{
    if (Following())
        m_voice->PauseOrContinue();
}

// What 跟读 does now, in words.
void FollowPanel::ShowBeat()
{
    switch (m_voice->State()) {
    case RecitationVoice::Beat::Reading:
        m_pause->setText(QStringLiteral("暂停"));
        m_state->setText(Session().Repeats() > 1
                             ? QStringLiteral("正在读第 %1 遍，听……").arg(Session().FollowRepetition() + 1)
                             : QStringLiteral("正在读，听……"));
        break;
    case RecitationVoice::Beat::Repeating:
        m_pause->setText(QStringLiteral("暂停"));
        m_state->setText(QStringLiteral("请跟读"));
        break;
    case RecitationVoice::Beat::Paused:
        m_pause->setText(QStringLiteral("继续"));
        m_state->setText(QStringLiteral("已暂停，按空格继续"));
        break;
    case RecitationVoice::Beat::Idle:
        break;
    }
}

// A beat is over: the next reading, half or formula.
void FollowPanel::GoOn()
{
    if (!Session().FollowNext())
        return;
    emit Moved();
    Read();
}

bool FollowPanel::ShowNoVoice(const QString &why)
{
    if (!Following())
        return false;
    m_state->setText(why);
    m_pause->setEnabled(false);
    return true;
}

// The summary

SummaryPanel::SummaryPanel(const morvasti::RecitationSession &session, TMemo *pane, QWidget *parent)
    : QWidget(parent), m_session(session), m_pane(pane)
{
    m_text = MakeReciteLabel(this, QStringLiteral("RecitationSummary"), QStringLiteral("小结"));
    m_text->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("RecitationSummaryList"));
    m_list->setAccessibleName(QStringLiteral("练了不止一次的方歌"));
    m_list->setAccessibleDescription(QStringLiteral("每方一行；回车或单击即在原文中打开"));
    m_retry = MakeReciteButton(this, QStringLiteral("RecitationRetry"), QStringLiteral("再练错题"),
                               QStringLiteral("把这一轮练了不止一次的再练一轮"));
    auto *rows = new QVBoxLayout(this);
    Unframed(rows);
    rows->addWidget(m_text);
    rows->addWidget(m_list, 1);
    rows->addWidget(m_retry, 0, Qt::AlignRight);
    rows->addStretch();
    connect(m_retry, &TButton::Click, this, Guarded([this] { emit RetryAsked(); }));
    const auto open = [this](QListWidgetItem *item) { Open(m_list->row(item)); };
    connect(m_list, &QListWidget::itemActivated, this, Guarded(open));
    connect(m_list, &QListWidget::itemClicked, this, Guarded(open));
}

bool SummaryPanel::Show()
{
    const morvasti::RecitationSession &session = m_session;
    const QString unit = Q(morvasti::WayInfo(session.RunWay()).unit);
    m_list->clear();
    const std::vector<morvasti::SummaryRow> rows = session.Summary();
    for (const morvasti::SummaryRow &row : rows)
        m_list->addItem(QStringLiteral("%1（错 %2 次）").arg(Q(row.what)).arg(row.misses));
    QString text = session.RunWay() == Way::Follow
                       ? QStringLiteral("跟读完了：共 %1 %2。").arg(session.Total()).arg(unit)
                       : QStringLiteral("练完了：共 %1 %3，第一次就对的 %2 %3。")
                             .arg(session.Total())
                             .arg(session.RightAtFirstTry())
                             .arg(unit);
    if (!rows.empty())
        text += QStringLiteral("下面这些练了不止一次：");
    m_text->setText(text);
    // No list and no retry when nothing was missed.
    m_list->setVisible(!rows.empty());
    m_retry->setVisible(!rows.empty());
    m_retry->setEnabled(!rows.empty());
    if (rows.empty())
        return false;
    m_list->setCurrentRow(0);
    return TakeFocus();
}

bool SummaryPanel::TakeFocus()
{
    if (m_list->count() == 0)
        return false;
    m_list->setFocus(Qt::OtherFocusReason);
    return true;
}

void SummaryPanel::Open(int row)
{
    const std::vector<morvasti::SummaryRow> rows = m_session.Summary();
    if (!m_pane || row < 0 || row >= int(rows.size()))
        return;
    const std::shared_ptr<const PaneText> text = PaneDocument::Of(m_pane)->Current();
    const std::u16string_view now = text->View();
    const morvasti::VerseEntries &current = text->Entries();
    const std::u16string key = morvasti::EntryKey(m_session.RunEntries().entries[rows[std::size_t(row)].entry]);
    const auto found = std::find_if(current.entries.begin(), current.entries.end(),
                                    [&](const morvasti::VerseEntry &e) { return morvasti::EntryKey(e) == key; });
    if (found == current.entries.end()) {
        emit Missing();
        return;
    }
    // As find does: the entry's line on top, its number and name selected.
    const int nameEnd = static_cast<int>(found->name.data() + found->name.size() - now.data());
    m_pane->ShowAtTop(found->lineStart, nameEnd - found->lineStart);
}
