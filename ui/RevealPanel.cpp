// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RevealPanel.h"

#include "Platform.h"

#include <QHBoxLayout>

using namespace platform;
using Way = morvasti::RecitationWay;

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
    m_face.prompt->setText(Shown(Q(Session().RunEntries().entries[Session().Item().entry].name)));
    Reveal(false);
    m_face.verse->setFocus(Qt::OtherFocusReason);
}

void RevealPanel::ShowHint()
{
    m_face.verse->setText(HiddenVerseHtml(Shown(Halves()), LineEnds(), Session().Shown(), Session().Hint(),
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
