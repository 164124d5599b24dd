// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "RecitationScript.h"

#include "PaneScript.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <utility>

QString RecitationScript::Shown(const QString &text) const
{
    return m_traditional ? PaneScript::AsTraditional(text) : text;
}

QStringList RecitationScript::Shown(const QStringList &texts) const
{
    if (!m_traditional)
        return texts;
    QStringList out;
    out.reserve(texts.size());
    for (const QString &text : texts)
        out << PaneScript::AsTraditional(text);
    return out;
}

morvasti::RecitationResult RecitationScript::Shown(const morvasti::RecitationResult &result,
                                                   const QStringList &halves) const
{
    if (!m_traditional)
        return result;
    QList<std::pair<char32_t, char32_t>> pairs;
    const QStringList shown = Shown(halves);
    for (qsizetype h = 0; h < halves.size(); ++h) {
        const QList<uint> from = halves[h].toUcs4();
        const QList<uint> to = shown[h].toUcs4();
        for (qsizetype i = 0; i < from.size() && i < to.size(); ++i)
            pairs.append({char32_t(from[i]), char32_t(to[i])});
    }
    morvasti::RecitationResult out = result;
    qsizetype at = 0;
    for (morvasti::CharMark &mark : out.marks) {
        if (mark.kind == morvasti::MarkKind::Extra)
            continue;
        qsizetype look = at;
        while (look < pairs.size() && pairs[look].first != mark.expected)
            ++look;
        if (look == pairs.size())
            continue;
        mark.expected = pairs[look].second;
        at = look + 1;
    }
    return out;
}

std::string RecitationScript::Cards(const std::string &cards) const
{
    return m_traditional ? PaneScript::AsTraditional(QString::fromStdString(cards)).toStdString() : cards;
}

std::function<std::u16string(std::u16string_view)> RecitationScript::TypedReader()
{
    return [](std::u16string_view typed) {
        const QString simplified = PaneScript::AsSimplified(
            QString(reinterpret_cast<const QChar *>(typed.data()), static_cast<qsizetype>(typed.size())));
        return std::u16string(reinterpret_cast<const char16_t *>(simplified.utf16()),
                              static_cast<std::size_t>(simplified.size()));
    };
}

QAction *RecitationScript::MakeAction(QWidget *window)
{
    auto *action = new QAction(QStringLiteral("简/繁"), window);
    action->setObjectName(QStringLiteral("RecitationScript"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    action->setCheckable(true);
    window->addAction(action);
    return action;
}
