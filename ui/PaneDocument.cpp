// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "PaneDocument.h"

#include "Memo.h"
#include "PaneScript.h"
#include "Strings.h"

#include <QColor>
#include <QTextDocument>

using platform::TMemo;

PaneText::PaneText(QString text, std::uint64_t revision, QString shown)
    : m_text(std::move(text)), m_shown(std::move(shown)), m_revision(revision)
{
}

std::u16string_view PaneText::View() const
{
    return platform::View(m_text);
}

const morvasti::VerseEntries &PaneText::Entries() const
{
    if (!m_entries)
        m_entries = morvasti::ReadVerseEntries(View());
    return *m_entries;
}

std::shared_ptr<const morvasti::VerseEntries> PaneText::SharedEntries() const
{
    return std::shared_ptr<const morvasti::VerseEntries>(shared_from_this(), &Entries());
}

const morvasti::TextReadings &PaneText::Readings() const
{
    if (!m_readings)
        m_readings.emplace(View());
    return *m_readings;
}

namespace {

// Revisions are numbered across all panes, so that a text kept from one pane is never taken for
// the current text of another.
std::uint64_t NextRevision()
{
    static std::uint64_t last = 0;
    return ++last;
}

} // namespace

PaneDocument::PaneDocument(TMemo *pane) : QObject(pane), m_pane(pane), m_revision(NextRevision())
{
    setObjectName(QStringLiteral("PaneDocument"));
    // Any change of the characters, before the pane reports it (textChanged), so that whoever
    // answers that report finds a new revision.
    connect(pane->document(), &QTextDocument::contentsChange, this, [this] {
        m_revision = NextRevision();
        m_current.reset();
    });
}

PaneDocument *PaneDocument::Of(TMemo *pane)
{
    if (!pane)
        return nullptr;
    if (auto *made = pane->findChild<PaneDocument *>(QString(), Qt::FindDirectChildrenOnly))
        return made;
    return new PaneDocument(pane);
}

std::shared_ptr<const PaneText> PaneDocument::Current() const
{
    if (!m_current) {
        QString shown = m_pane->Text();
        if (PaneScript::ScriptOf(m_pane) == PaneScript::Script::Simplified)
            m_current = std::make_shared<const PaneText>(std::move(shown), m_revision);
        else
            m_current = std::make_shared<const PaneText>(PaneScript::SimplifiedOf(m_pane, shown), m_revision, shown);
    }
    return m_current;
}

QTextEdit::ExtraSelection PaneDocument::Mark(int start, int length, const QColor &background) const
{
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(m_pane->document());
    mark.cursor.setPosition(m_pane->DocumentPosition(start));
    mark.cursor.setPosition(m_pane->DocumentPosition(start + length), QTextCursor::KeepAnchor);
    mark.format.setBackground(background);
    mark.format.setForeground(m_pane->palette().color(QPalette::Active, QPalette::Text));
    return mark;
}

void PaneDocument::SetMarks(Layer layer, QList<QTextEdit::ExtraSelection> marks)
{
    QList<QTextEdit::ExtraSelection> &kept = m_layers[static_cast<std::size_t>(layer)];
    if (kept.isEmpty() && marks.isEmpty())
        return;
    kept = std::move(marks);
    ShowMarks();
}

const QList<QTextEdit::ExtraSelection> &PaneDocument::Marks(Layer layer) const
{
    return m_layers[static_cast<std::size_t>(layer)];
}

void PaneDocument::ShowMarks()
{
    // Setting the marks can lay out lines not laid out yet; a wrapped one changes the pane's
    // scroll range, and a layer that follows the part shown (find's) sets its marks again from
    // inside: the pane is given them all once more after.
    if (m_showing) {
        m_showAgain = true;
        return;
    }
    m_showing = true;
    do {
        m_showAgain = false;
        qsizetype count = 0;
        for (const auto &layer : m_layers)
            count += layer.size();
        QList<QTextEdit::ExtraSelection> all;
        all.reserve(count);
        for (const auto &layer : m_layers)
            all += layer;
        m_pane->setExtraSelections(all);
    } while (m_showAgain);
    m_showing = false;
}
