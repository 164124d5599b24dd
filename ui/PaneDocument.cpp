// SPDX-FileCopyrightText: 2026 The Morvasti developers
// SPDX-License-Identifier: MIT
#include "PaneDocument.h"

#include "MarkColours.h"
#include "Memo.h"
#include "PaneScript.h"
#include "Strings.h"

#include <QColor>
#include <QStringList>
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

const std::vector<morvasti::DrugMention> &PaneText::DrugMentions() const
{
    if (!m_drugs)
        m_drugs = morvasti::DrugMentionsOf(View());
    return *m_drugs;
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
    // The drug names of the text as it now stands: none on a line the reader changed.
    connect(pane, &QPlainTextEdit::textChanged, this, [this] {
        if (m_drugNamesShown)
            ShowDrugNames();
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

void PaneDocument::SetDrugNamesShown(bool shown)
{
    if (shown == m_drugNamesShown)
        return;
    m_drugNamesShown = shown;
    if (shown)
        ShowDrugNames();
    else
        m_pane->SetUnderlines({}, QColor());
}

void PaneDocument::ShowDrugNames()
{
    const std::shared_ptr<const PaneText> text = Current();
    QList<TMemo::Underline> lines;
    lines.reserve(static_cast<qsizetype>(text->DrugMentions().size()));
    for (const morvasti::DrugMention &mention : text->DrugMentions()) {
        // A span that names two drugs (二地) is one line.
        if (!lines.isEmpty() && lines.last().start == mention.start)
            continue;
        lines.push_back({mention.start, mention.length});
    }
    m_pane->SetUnderlines(std::move(lines), QColor::fromRgb(kDrugNameLineRgb));
}

QString PaneDocument::DrugNoteAt(int position) const
{
    const std::shared_ptr<const PaneText> text = Current();
    const std::vector<morvasti::DrugMention> &mentions = text->DrugMentions();
    auto at = std::lower_bound(mentions.cbegin(), mentions.cend(), position,
                               [](const morvasti::DrugMention &m, int p) { return m.start + m.length <= p; });
    if (at == mentions.cend() || at->start > position)
        return {};
    const morvasti::DrugLayer &layer = morvasti::CarriedDrugs();
    QStringList drugs;
    for (auto it = at; it != mentions.cend() && it->start == at->start; ++it) {
        const std::u16string_view name = layer.DrugName(it->drug);
        QStringList readings;
        for (const morvasti::CharReading &reading : morvasti::ReadingsOf(name))
            readings << platform::ToQString(reading.reading);
        drugs << platform::ToQString(name) + QLatin1Char(' ') + readings.join(QLatin1Char(' '));
    }
    const QString written = text->Text().mid(at->start, at->length);
    // Written in full (白术): the name and its readings, as the readings' own tip gives them.
    if (drugs.size() == 1 && drugs.first().section(QLatin1Char(' '), 0, 0) == written)
        return drugs.first();
    return written + QStringLiteral(" → ") + drugs.join(QStringLiteral("、"));
}
