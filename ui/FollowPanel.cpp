// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "FollowPanel.h"

#include "Platform.h"
#include "RecitationVoice.h"

#include <QHBoxLayout>

using namespace platform;
using Way = morvasti::RecitationWay;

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
    m_face.prompt->setText(Shown(Q(Session().RunEntries().entries[Session().Item().entry].name)));
    m_face.verse->setText(HiddenVerseHtml(Shown(halves), LineEnds(), Session().Shown(), false, m_face.readings(halves)));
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
