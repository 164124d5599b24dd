// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitePanel.h"

#include "Annotations.h"
#include "Platform.h"
#include "Readings.h"
#include "RecitationScript.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QLayout>

using namespace platform;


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

QString RecitePanel::Shown(const QString &text) const
{
    return m_face.script ? m_face.script->Shown(text) : text;
}

QStringList RecitePanel::Shown(const QStringList &texts) const
{
    return m_face.script ? m_face.script->Shown(texts) : texts;
}

morvasti::RecitationResult RecitePanel::ShownMarks(const morvasti::RecitationResult &result) const
{
    return m_face.script ? m_face.script->Shown(result, Halves()) : result;
}

QList<bool> RecitePanel::LineEnds() const
{
    QList<bool> out;
    for (const bool end : Session().Item().lineEnds)
        out << end;
    return out;
}

bool RecitePanel::IsPlainEnter(const QEvent *event, bool keypad)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = keypad ? key->modifiers() & ~Qt::KeypadModifier : key->modifiers();
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

void RecitePanel::Unframed(QLayout *layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
}

void RecitePanel::ShowHintCharacter() const
{
    const std::u16string first = Session().HintCharacter();
    m_face.note->setText(first.empty() ? (Session().IsReturn() ? QStringLiteral("再练一次") : QString())
                                       : QStringLiteral("首字：%1").arg(Q(first)));
}
