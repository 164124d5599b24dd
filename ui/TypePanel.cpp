// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "TypePanel.h"

#include "CompositionDrill.h"
#include "Platform.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

using namespace platform;
using Way = morvasti::RecitationWay;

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
    // 组成's answer is a line of names: the room under it goes to their marks.
    const bool composition = Session().RunWay() == Way::Composition;
    m_answer->setMaximumHeight(composition ? m_answer->minimumHeight() : QWIDGETSIZE_MAX);
    if (composition) {
        ShowComposition();
        return;
    }
    const bool write = Session().RunWay() == Way::Write;
    const morvasti::RecitationItem &item = Session().Item();
    const QString name = Q(Session().RunEntries().entries[item.entry].name);
    if (write) {
        m_face.prompt->setText(Shown(name));
    } else {
        const QString prompt = QStringLiteral("%1：%2").arg(name, Q(item.cue));
        const VerseReadings readings = m_face.readings({prompt});
        m_face.prompt->setText(readings.Shown() ? VerseLinesHtml({Shown(prompt)}, readings) : Shown(prompt));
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
    if (Session().RunWay() != Way::Write) {
        ShowHintCharacter();
        return;
    }
    if (ShowBlanks())
        return;
    const std::vector<bool> hinted = Session().HintedHalves();
    if (std::find(hinted.begin(), hinted.end(), true) == hinted.end()) {
        m_face.verse->clear();
        return;
    }
    QList<bool> flags;
    for (const bool h : hinted)
        flags << h;
    m_face.verse->setText(HintedVerseHtml(Shown(Halves()), LineEnds(), flags, m_face.readings(Halves())));
    m_face.verse->setAccessibleDescription(QStringLiteral("首字提示"));
}

void TypePanel::ShowChecked()
{
    if (ShowDrugsChecked())
        return;
    const morvasti::RecitationResult &result = Session().Result();
    const QString score = Q(Session().ScoreText());
    m_face.verse->setText(MarkedVerseHtml(ShownMarks(result), Shown(Halves()), LineEnds(), m_face.readings(Halves())));
    m_face.verse->setAccessibleDescription(QStringLiteral("%1。%2").arg(score, MarkedVerseSentences(result)));
    m_face.score->setText(score);
    m_face.note->setText(Session().GaveUp() ? QStringLiteral("答案如下，稍后再练")
                         : Session().Right() ? QStringLiteral("全对")
                                             : QStringLiteral("有错，稍后再练"));
}

void TypePanel::ShowComposition()
{
    m_face.prompt->setText(Q(Session().Item().cue));
    m_face.verse->clear();
    m_face.verse->setAccessibleDescription(QString());
    m_answer->setAccessibleName(QStringLiteral("组成"));
    m_answer->setAccessibleDescription(
        QStringLiteral("写出这一方的全部药名（全名），次序不拘，用空格或顿号隔开，Enter 检查"));
    m_answer->setFocus(Qt::OtherFocusReason);
}

bool TypePanel::ShowBlanks()
{
    if (!Session().AsksBlanks() || Session().Checked())
        return false;
    m_face.verse->setText(BlanksHtml(Session().Hidden(), Session().Hint(), nullptr));
    m_face.verse->setAccessibleDescription(
        QStringLiteral("方歌里的 %1 处药名已遮住").arg(Session().Hidden().hidden.size()));
    m_answer->setAccessibleName(QStringLiteral("挖空"));
    m_answer->setAccessibleDescription(
        QStringLiteral("依次写出遮住的药名，照方歌的写法，用空格或顿号隔开，Ctrl+Enter 检查"));
    return true;
}

bool TypePanel::ShowDrugsChecked()
{
    const bool composition = Session().RunWay() == Way::Composition;
    if (!composition && !Session().AsksBlanks())
        return false;
    const QString score = Q(Session().ScoreText());
    QString said;
    if (composition) {
        const morvasti::CompositionResult &result = Session().CompositionMarks();
        m_face.verse->setText(MarkedDrugsHtml(result, morvasti::CarriedDrugs()));
        said = MarkedDrugsSentences(result, morvasti::CarriedDrugs());
    } else {
        m_face.verse->setText(BlanksHtml(Session().Hidden(), false, &Session().BlankMarks()));
        said = BlanksSentences(Session().BlankMarks());
    }
    m_face.verse->setAccessibleDescription(QStringLiteral("%1。%2").arg(score, said));
    m_face.score->setText(score);
    QString note = Session().GaveUp() ? QStringLiteral("答案如下，稍后再练")
                   : Session().Right() ? QStringLiteral("全对")
                                       : QStringLiteral("有错，稍后再练");
    // Why a near name is not the drug: the reader learns it where the mark is explained.
    if (composition)
        for (const morvasti::DrugMark &mark : Session().CompositionMarks().marks)
            if (mark.kind == morvasti::DrugMarkKind::Near)
                note += QStringLiteral("。%1").arg(Q(mark.reason));
    m_face.note->setText(note);
    return true;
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
    if (watched == m_answer && IsPlainEnter(event) &&
        (Session().RunWay() != Way::Write || Session().Checked() || !Session().Running())) {
        emit CheckAsked();
        return true;
    }
    return RecitePanel::eventFilter(watched, event);
}
