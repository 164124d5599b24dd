// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "ChoosePanel.h"

#include "Platform.h"

#include <QGridLayout>

using namespace platform;
using Way = morvasti::RecitationWay;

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
    m_face.verse->setText(VerseLinesHtml(Shown(hidden), m_face.readings(hidden)));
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
            const QString name = Shown(Q(Session().RunEntries().entries[choices[i]].name));
            m_choices[i]->setText(QStringLiteral("%1  %2").arg(i + 1).arg(name));
            m_choices[i]->setAccessibleName(name);
        }
    }
}

void ChoosePanel::ShowHint()
{
    ShowHintCharacter();
}

void ChoosePanel::ShowChecked()
{
    const QString name = Shown(Q(Session().NameShown()));
    // The verse as written, the name in it, once answered.
    QStringList lines;
    for (const morvasti::VerseLine &line : Session().RunEntries().entries[Session().Item().entry].verse)
        lines << Q(line.first) + (line.second.empty() ? QString() : QStringLiteral("　") + Q(line.second));
    m_face.verse->setText(VerseLinesHtml(Shown(lines), m_face.readings(lines)));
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
    // The keypad's Enter too, as everywhere in the window but in the typed verse.
    if (watched == m_name && IsPlainEnter(event, true)) {
        emit CheckAsked();
        return true;
    }
    return RecitePanel::eventFilter(watched, event);
}
